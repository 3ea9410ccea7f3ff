// The bridge pattern record, frozen all the way down so that no page can switch the routing later.
(function () {
  function deep_freeze(object) {
    for (const name of Reflect.ownKeys(object)) {
      const value = object[name];
      if (value !== null && typeof value === 'object') deep_freeze(value);
    }
    return Object.freeze(object);
  }
  Object.defineProperty(window[$$internals_object$$], 'pattern', {
    value: deep_freeze($$pattern_record$$),
  });
})();
