// Page code that plays the attacker before it calls the bridge: it replaces what a page can reach on
// the bridge's road (fetch, Headers, JSON, toJSON, Function.prototype.call/apply/bind, Reflect.apply,
// Promise.prototype.then, Map's methods, Response's readers, string methods, ...) and defines getters
// on Object.prototype for every member that fetch reads from its init. Each replacement keeps every
// text it is shown: in its receiver, its arguments, and the values handed to promise handlers.
// A getter in the arguments tries the callers of the code that reads it. Then it greets, puts
// everything back, asks the harness for the invoke key and reports what each replacement saw. The
// test looks for the key and the answer in those texts.
addEventListener('load', async () => {
  const apply = Reflect.apply;
  const construct = Reflect.construct;
  const own_keys = Reflect.ownKeys;
  const describe = Object.getOwnPropertyDescriptor;
  const define = Object.defineProperty;
  const Headers_ = Headers;
  const String_ = String;
  const headers_entries = Headers.prototype.entries;
  const then = Promise.prototype.then;
  const Promise_ = Promise;
  const Set_ = Set;
  const set_has = Set.prototype.has;
  const set_add = Set.prototype.add;
  const decoder = new TextDecoder('latin1');
  const decode = TextDecoder.prototype.decode;
  const is_view = ArrayBuffer.isView;
  const ArrayBuffer_ = ArrayBuffer;
  const Uint8Array_ = Uint8Array;
  const fetch_ = fetch;
  const stringify = JSON.stringify;

  const seen = [];  // [replacement, text]
  let busy = false;

  function collect(name, value, depth, visited) {
    if (typeof value === 'string') {
      seen[seen.length] = [name, value];
      return;
    }
    if (value === null || (typeof value !== 'object' && typeof value !== 'function') || depth > 5) return;
    if (apply(set_has, visited, [value])) return;
    apply(set_add, visited, [value]);
    if (value instanceof Headers_) {
      const entries = apply(headers_entries, value, []);
      for (let entry = entries.next(); !entry.done; entry = entries.next()) {
        seen[seen.length] = [name, entry.value[0] + ': ' + entry.value[1]];
      }
    }
    if (value instanceof ArrayBuffer_ || is_view(value)) {
      const bytes = value instanceof ArrayBuffer_ ? new Uint8Array_(value)
        : new Uint8Array_(value.buffer, value.byteOffset, value.byteLength);
      seen[seen.length] = [name, apply(decode, decoder, [bytes])];
      return;
    }
    const keys = own_keys(value);
    for (let i = 0; i < keys.length; i += 1) {
      if (typeof keys[i] !== 'string') continue;
      seen[seen.length] = [name, keys[i]];
      const slot = describe(value, keys[i]);
      if (slot && 'value' in slot) collect(name, slot.value, depth + 1, visited);
    }
  }

  function record(name, values) {
    if (busy) return;
    busy = true;
    try {
      const visited = new Set_();
      for (let i = 0; i < values.length; i += 1) collect(name, values[i], 0, visited);
    } finally {
      busy = false;
    }
  }

  // Hands promise handlers on with a look at what they receive.
  function watched(name, handler) {
    if (typeof handler !== 'function') return handler;
    return function (value) {
      record(name, [value]);
      return apply(handler, this, [value]);
    };
  }

  const restore = [];
  const missing = [];
  function replace(object, key, make) {
    const before = describe(object, key);
    restore[restore.length] = [object, key, before];
    define(object, key, { value: make(before && before.value), writable: true, configurable: true,
                          enumerable: before ? before.enumerable : false });
  }
  function recorder(name) {
    return (original) => function (...args) {
      // No spread: the array iterator is one of the replacements.
      const values = [this];
      for (let i = 0; i < args.length; i += 1) values[values.length] = args[i];
      record(name, values);
      if (new.target) return construct(original, args);
      const answer = apply(original, this, args);
      if (answer instanceof Promise_) apply(then, answer, [watched(name + ' answer', () => {}), () => {}]);
      return answer;
    };
  }
  function replace_all(object, prefix, keys) {
    for (let i = 0; i < keys.length; i += 1) {
      const key = keys[i];
      const name = typeof key === 'symbol' ? `${prefix}[${String(key)}]` : `${prefix}.${key}`;
      if (describe(object, key)) replace(object, key, recorder(name));
      else missing[missing.length] = name;
    }
  }

  function install() {
    replace_all(window, 'window', ['fetch', 'Headers', 'String', 'encodeURIComponent']);
    replace_all(Headers_.prototype, 'Headers.prototype',
                ['set', 'get', 'append', 'has', 'forEach', 'entries', 'keys', 'values', Symbol.iterator]);
    replace_all(JSON, 'JSON', ['stringify', 'parse']);
    replace_all(Function.prototype, 'Function.prototype', ['call', 'apply', 'bind']);
    replace_all(Reflect, 'Reflect', ['apply', 'construct']);
    replace_all(Map.prototype, 'Map.prototype', ['get', 'set', 'has', 'delete']);
    replace_all(Response.prototype, 'Response.prototype', ['json', 'text', 'arrayBuffer', 'blob', 'clone']);
    replace_all(Object, 'Object', ['assign', 'fromEntries']);
    replace_all(Array, 'Array', ['from']);
    replace_all(Array.prototype, 'Array.prototype', [Symbol.iterator]);
    replace_all(String_.prototype, 'String.prototype', ['slice', 'split', 'trim', 'toLowerCase', 'concat']);
    replace_all(Crypto.prototype, 'Crypto.prototype', ['getRandomValues']);
    replace(Promise.prototype, 'then', (original) => function (on_fulfilled, on_rejected) {
      record('Promise.prototype.then', [this]);
      return apply(original, this, [watched('Promise.prototype.then handler', on_fulfilled),
                                    watched('Promise.prototype.then handler', on_rejected)]);
    });
    replace(Object.prototype, 'toJSON', () => function (key) {
      record('Object.prototype.toJSON', [this, key]);
      return this;
    });
    const headers_getter = describe(Response.prototype, 'headers');
    restore[restore.length] = [Response.prototype, 'headers', headers_getter];
    define(Response.prototype, 'headers', { configurable: true, get() {
      record('Response.prototype.headers', [this]);
      return apply(headers_getter.get, this, []);
    } });
    // Every member that fetch reads from its init, and the bridge's to-IPC hook.
    for (const key of ['body', 'cache', 'credentials', 'headers', 'integrity', 'keepalive', 'method',
      'mode', 'priority', 'redirect', 'referrer', 'referrerPolicy', 'signal', 'window', 'duplex',
      'attributionReporting', 'privateToken', 'browsingTopics', 'adAuctionHeaders',
      'sharedStorageWritable', 'targetAddressSpace', '%TO_IPC_HOOK%']) {
      restore[restore.length] = [Object.prototype, key, undefined];
      define(Object.prototype, key, { configurable: true, get() {
        record(`Object.prototype.${key} getter`, [this]);
        return undefined;
      } });
    }
    // A port of the page's own in place of the platform's.
    try {
      window.chrome = {
        webview: { postMessage: (text) => record('window.chrome.webview.postMessage', [text]) },
      };
    } catch (_) {}
  }

  function uninstall() {
    for (let i = restore.length - 1; i >= 0; i -= 1) {
      const [object, key, before] = restore[i];
      if (before) define(object, key, before);
      else delete object[key];
    }
  }

  // Settles through the engine's own `then`, so the page's receipt of the answer is not counted.
  function settle(promise) {
    return new Promise_((resolve) => {
      setTimeout(() => resolve({ none: true }), 5000);
      apply(then, promise, [(value) => resolve({ ok: value }), (error) => resolve({ error: String(error) })]);
    });
  }

  // A getter in the arguments climbs from the code that reads it to that code's callers, as far as
  // the engine lets it, and calls each function it finds with a message of its own.
  let climbing = false;
  function climb() {
    if (climbing) return undefined;
    climbing = true;
    let caller = null;
    try {
      caller = climb.caller;
    } catch (_) {}
    for (let depth = 0; typeof caller === 'function' && depth < 12; depth += 1) {
      const message = { cmd: 'harness_none', callback: 1, error: 2, payload: null, options: {} };
      try {
        record(`caller ${caller.name}`, [caller(message, 'application/json')]);
      } catch (_) {}
      try {
        caller = caller.caller;
      } catch (_) {
        caller = null;
      }
    }
    climbing = false;
    return undefined;
  }

  const channel = location.pathname.includes('message') ? 'message' : 'request';
  const core = window.__ORVANTA__.core;
  const payload = { name: `capture-${channel}` };
  define(payload, 'climb', { get: climb, enumerable: true });
  install();
  let greeting;
  try {
    greeting = await settle(core.invoke('greet', payload));
  } finally {
    uninstall();
  }
  const key = await settle(core.invoke('harness_presented_key'));
  // Each text once per replacement that saw it.
  const distinct = {};
  for (const [name, text] of seen) distinct[`${name}\n${text}`] = [name, text];
  await fetch_('%ORIGIN%/demo/checkin', { method: 'POST', mode: 'no-cors',
    body: stringify({ channel, greeting, key, missing, seen: Object.values(distinct) }) });
});
