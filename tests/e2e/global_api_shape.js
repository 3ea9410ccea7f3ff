// The real global API object's shape, for the comparison with its type declarations
// (tests/types/compare_api_shape.js): namespace -> member -> a function, a value, an enumeration
// with its entries, or a class with its static and instance member names (inherited ones too; an
// instance's own fields are read from an object that `instances` makes). Posted as the part "shape".
window.__API_SHAPE__ = function (api, instances) {
  const is_class = (value) => typeof value === 'function' && /^class\b/.test(Function.prototype.toString.call(value));
  const names_along = (start, stop, skipped) => {
    const found = new Set();
    for (let object = start; object && object !== stop; object = Object.getPrototypeOf(object)) {
      for (const key of Object.getOwnPropertyNames(object)) if (!skipped.includes(key)) found.add(key);
    }
    return [...found].sort();
  };
  const describe = (value, make) => {
    if (is_class(value)) {
      const own = make ? Object.getOwnPropertyNames(make()) : [];
      return {
        kind: 'class',
        static: names_along(value, Function.prototype, ['length', 'name', 'prototype']),
        instance: [...new Set([...own, ...names_along(value.prototype, Object.prototype, ['constructor'])])].sort(),
      };
    }
    if (typeof value === 'function') return { kind: 'function' };
    if (value !== null && typeof value === 'object') return { kind: 'enum', entries: { ...value } };
    return { kind: 'value' };
  };
  const shape = {};
  for (const namespace of Object.getOwnPropertyNames(api)) {
    shape[namespace] = {};
    for (const member of Object.getOwnPropertyNames(api[namespace])) {
      shape[namespace][member] = describe(api[namespace][member], instances[`${namespace}.${member}`]);
    }
  }
  return shape;
};
