// Compares the global API object's declared shape (global_api.d.ts, read with the TypeScript
// compiler) with its real shape (written as JSON by the browser test that walks the real object).
//   node compare_api_shape.js <global_api.d.ts> <real shape .json>   names each difference on standard
//                                                                    error; exit status 1 if there is any
//   node compare_api_shape.js <global_api.d.ts>                      prints the declared shape
// A shape is {namespace: {member: description}}, a description one of {kind: 'function'},
// {kind: 'value'}, {kind: 'enum', entries: {name: value}} or
// {kind: 'class', static: [names], instance: [names]}; a class's names include inherited ones.
'use strict';
const fs = require('fs');
const ts = require('typescript');

function declared_shape(declarations) {
  const program = ts.createProgram([declarations], { noEmit: true, strict: true, target: ts.ScriptTarget.ES2022 });
  const checker = program.getTypeChecker();
  const file = program.getSourceFile(declarations);
  const space = file.statements.find((s) => ts.isModuleDeclaration(s) && s.name.text === 'Orvanta');
  const api_node = space.body.statements.find((s) => ts.isInterfaceDeclaration(s) && s.name.text === 'GlobalApi');
  const type_of = (symbol) => checker.getTypeOfSymbolAtLocation(symbol, api_node);
  const names = (type, skipped = []) =>
    checker.getPropertiesOfType(type).map((p) => p.name).filter((n) => !skipped.includes(n)).sort();

  function describe(type) {
    const constructs = type.getConstructSignatures();
    if (constructs.length > 0) {
      return { kind: 'class', static: names(type, ['prototype']), instance: names(constructs[0].getReturnType()) };
    }
    if (type.getCallSignatures().length > 0) return { kind: 'function' };
    const entries = checker.getPropertiesOfType(type).map((p) => [p.name, type_of(p)]);
    if (entries.length > 0 && entries.every(([, t]) => t.isStringLiteral() || t.isNumberLiteral())) {
      return { kind: 'enum', entries: Object.fromEntries(entries.map(([n, t]) => [n, t.value])) };
    }
    return { kind: 'value' };
  }

  const shape = {};
  for (const namespace of checker.getPropertiesOfType(checker.getTypeAtLocation(api_node))) {
    shape[namespace.name] = {};
    for (const member of checker.getPropertiesOfType(type_of(namespace))) {
      shape[namespace.name][member.name] = describe(type_of(member));
    }
  }
  return shape;
}

// Each difference as one line naming the member: "declared only" names a member the object lacks,
// "real only" one the declarations lack.
function differences(declared, real) {
  const found = [];
  const keys = (a, b) => [...new Set([...Object.keys(a), ...Object.keys(b)])].sort();
  const sides = (where, a, b) => {
    for (const name of a.filter((n) => !b.includes(n))) found.push(`${where}${name}: declared only`);
    for (const name of b.filter((n) => !a.includes(n))) found.push(`${where}${name}: real only`);
  };
  sides('', Object.keys(declared), Object.keys(real));
  for (const namespace of keys(declared, real)) {
    const d = declared[namespace];
    const r = real[namespace];
    if (!d || !r) continue;
    sides(`${namespace}.`, Object.keys(d), Object.keys(r));
    for (const member of keys(d, r)) {
      const dm = d[member];
      const rm = r[member];
      if (!dm || !rm) continue;
      const where = `${namespace}.${member}`;
      if (dm.kind !== rm.kind) {
        found.push(`${where}: declared a ${dm.kind}, really a ${rm.kind}`);
      } else if (dm.kind === 'class') {
        sides(`${where} (static) `, dm.static, rm.static);
        sides(`${where} (instance) `, dm.instance, rm.instance);
      } else if (dm.kind === 'enum') {
        sides(`${where}.`, Object.keys(dm.entries), Object.keys(rm.entries));
        for (const entry of Object.keys(dm.entries).filter((e) => e in rm.entries)) {
          if (dm.entries[entry] !== rm.entries[entry]) {
            found.push(`${where}.${entry}: declared ${JSON.stringify(dm.entries[entry])}, ` +
              `really ${JSON.stringify(rm.entries[entry])}`);
          }
        }
      }
    }
  }
  return found;
}

const [declarations, real_file] = process.argv.slice(2);
const declared = declared_shape(declarations);
if (!real_file) {
  console.log(JSON.stringify(declared, null, 1));
} else {
  const found = differences(declared, JSON.parse(fs.readFileSync(real_file, 'utf8')));
  for (const line of found) console.error(line);
  console.error(found.length === 0 ? 'declared and real names agree'
    : `${found.length} difference(s) between global_api.d.ts and the real object`);
  process.exitCode = found.length === 0 ? 0 : 1;
}
