// Checks of the bridge's page side, run in a page that carries the assembled page scripts and a
// stand-in message port. Each check lands in `results`, which goes back to the test in one POST.
(async function () {
  const { names, key, variant } = window.__TEST__;
  const port = window.__TEST_PORT__;
  const internals = window[names.internals];
  const api = window[names.globalApi];
  const results = [];
  const check = (name, ok, detail) =>
    results.push({ name, ok: !!ok, detail: detail === undefined ? '' : JSON.stringify(detail) });
  const guard = async (name, body) => {
    try {
      await body();
    } catch (failure) {
      check(name, false, String(failure && failure.stack ? failure.stack : failure));
    }
  };
  const report = () =>
    fetch(`/result?part=${variant}`, { method: 'POST', body: JSON.stringify(results) });

  // Captures what the bridge writes to the console while `body` runs.
  async function console_during(kind, body) {
    const original = console[kind];
    const lines = [];
    console[kind] = (...parts) => lines.push(parts.map(String).join(' '));
    try {
      await body();
    } finally {
      console[kind] = original;
    }
    return lines;
  }

  function locked(object, name) {
    const before = object[name];
    const descriptor = Object.getOwnPropertyDescriptor(object, name);
    let assign_refused = false;
    let delete_refused = false;
    try {
      (function () {
        'use strict';
        object[name] = 'replaced';
      })();
    } catch (failure) {
      assign_refused = failure instanceof TypeError;
    }
    try {
      (function () {
        'use strict';
        delete object[name];
      })();
    } catch (failure) {
      delete_refused = failure instanceof TypeError;
    }
    // Sloppy-mode code gets no error, but no effect either.
    object[name] = 'replaced';
    delete object[name];
    return (
      descriptor !== undefined &&
      !descriptor.writable &&
      !descriptor.enumerable &&
      !descriptor.configurable &&
      assign_refused &&
      delete_refused &&
      object[name] === before
    );
  }

  // Compares JSON values whatever the order of their keys (the stand-in server sorts them).
  const canonical = (value) =>
    value !== null && typeof value === 'object' && !Array.isArray(value)
      ? `{${Object.keys(value).sort().map((k) => `${JSON.stringify(k)}:${canonical(value[k])}`).join()}}`
      : Array.isArray(value) ? `[${value.map(canonical).join()}]` : JSON.stringify(value);
  const same = (a, b) => canonical(a) === canonical(b);

  const sleep = (ms) => new Promise((done) => setTimeout(done, ms));
  const log = async () => (await fetch('/log')).json();
  const settle = (promise, ms = 3000) =>
    Promise.race([
      promise.then(
        (value) => ({ state: 'resolved', value }),
        (value) => ({ state: 'rejected', value }),
      ),
      sleep(ms).then(() => ({ state: 'pending' })),
    ]);

  if (document.readyState === 'loading') {
    await new Promise((loaded) => document.addEventListener('DOMContentLoaded', loaded, { once: true }));
  }

  if (variant === 'windows') {
    check('convertFileSrc on windows', internals.convertFileSrc('C:\\a b.png') ===
      'http://asset.localhost/C%3A%5Ca%20b.png', internals.convertFileSrc('C:\\a b.png'));
    check('path sep and delimiter', api.path.sep() === '\\' && api.path.delimiter() === ';',
      [api.path.sep(), api.path.delimiter()]);
    const errors = await console_during('error', async () => {
      const outcome = await settle(internals.invoke('plugin:test|echo', {}), 300);
      check('unknown pattern sends nothing', outcome.state === 'pending' && port.sent.length === 0,
        [outcome, port.sent]);
    });
    check('unknown pattern: one console error naming the bridge',
      errors.length === 1 && /Orvanta bridge/.test(errors[0]) && /no pattern/.test(errors[0]), errors);
    await report();
    return;
  }

  await guard('globals', async () => {
    for (const name of [names.marker, names.internals, 'ipc', '__internal_unstable_listeners_function_id__',
      names.eventGroupInternals]) {
      check(`window.${name} is locked`, locked(window, name));
    }
    check('marker is true', window[names.marker] === true);
    check('window.ipc is frozen', Object.isFrozen(window.ipc) && typeof window.ipc.postMessage === 'function');
    for (const name of ['postMessage', 'metadata', 'pattern', 'ipc', 'convertFileSrc', 'transformCallback',
      'unregisterCallback', 'runCallback', 'callbacks', 'invoke']) {
      check(`internals.${name} is locked`, locked(internals, name));
    }
    const plugins = Object.getOwnPropertyDescriptor(internals, 'plugins');
    check('plugins is an ordinary member', plugins.writable && plugins.enumerable && plugins.configurable);
    check('plugins.path is read-only', locked(internals.plugins, 'path'));
    check('unregisterListener is locked', locked(window[names.eventGroupInternals], 'unregisterListener'));
    check('ipc is a frozen function', typeof internals.ipc === 'function' && Object.isFrozen(internals.ipc));
    check('callbacks is a Map', internals.callbacks instanceof Map);
  });

  await guard('global API object', async () => {
    check('core.invoke exists', typeof api.core.invoke === 'function');
    for (const name of ['core', 'app', 'path']) {
      const descriptor = Object.getOwnPropertyDescriptor(api, name);
      let refused = false;
      try {
        (function () {
          'use strict';
          api[name] = {};
        })();
      } catch (failure) {
        refused = failure instanceof TypeError;
      }
      check(`${name} namespace cannot be replaced`, refused && !descriptor.configurable && Object.isFrozen(api[name]));
    }
    let refused = false;
    try {
      (function () {
        'use strict';
        api.core.invoke = () => {};
      })();
    } catch (failure) {
      refused = failure instanceof TypeError;
    }
    check('core members cannot be replaced', refused);
    const slot = Object.getOwnPropertyDescriptor(window, names.globalApi);
    check('global API object is a plain window property', slot.writable && slot.configurable);
    check('marker test', api.core.isOrvanta() === true);
    check('SERIALIZE_TO_IPC_FN is the hook name', api.core.SERIALIZE_TO_IPC_FN === names.toIpcHook);
    check('path sep and delimiter', api.path.sep() === '/' && api.path.delimiter() === ':');
    const kinds = ['Audio', 'Cache', 'Config', 'Data', 'LocalData', 'Document', 'Download', 'Picture', 'Public',
      'Video', 'Resource', 'Temp', 'AppConfig', 'AppData', 'AppLocalData', 'AppCache', 'AppLog', 'Desktop',
      'Executable', 'Font', 'Home', 'Runtime', 'Template'];
    check('BaseDirectory numbers the folder kinds from 1', Object.isFrozen(api.path.BaseDirectory) &&
      same(api.path.BaseDirectory, Object.fromEntries(kinds.map((kind, index) => [kind, index + 1]))),
      api.path.BaseDirectory);
    const path_members = ['BaseDirectory', 'appCacheDir', 'appConfigDir', 'appDataDir', 'appLocalDataDir',
      'appLogDir', 'audioDir', 'basename', 'cacheDir', 'configDir', 'dataDir', 'delimiter', 'desktopDir',
      'dirname', 'documentDir', 'downloadDir', 'executableDir', 'extname', 'fontDir', 'homeDir', 'isAbsolute',
      'join', 'localDataDir', 'normalize', 'pictureDir', 'publicDir', 'resolve', 'resolveResource',
      'resourceDir', 'runtimeDir', 'sep', 'tempDir', 'templateDir', 'videoDir'];
    check('path namespace members', same(Object.keys(api.path).sort(), path_members.sort()),
      Object.keys(api.path).sort());
  });

  await guard('page state', async () => {
    Object.prototype.__probe = 1;
    check('Object.prototype stays writable', {}.__probe === 1);
    delete Object.prototype.__probe;
    check('metadata labels', internals.metadata.currentWindow.label === 'a"b</script>c' &&
      internals.metadata.currentWebview.label === 'main', internals.metadata);
    check('pattern is brownfield, frozen', internals.pattern.pattern === 'brownfield' &&
      Object.isFrozen(internals.pattern));
    check('convertFileSrc elsewhere', internals.convertFileSrc('C:\\a b.png') ===
      'asset://localhost/C%3A%5Ca%20b.png' && api.core.convertFileSrc('x', 'media') === 'media://localhost/x',
      internals.convertFileSrc('C:\\a b.png'));
    const texts = [window.ipc.postMessage, ...Object.getOwnPropertyNames(internals).map((n) => internals[n]),
      ...Object.values(api.core)].filter((v) => typeof v === 'function').map((f) => f.toString());
    check('the key is in no function text', texts.length > 10 && texts.every((t) => !t.includes(key)));
    const globals = Object.getOwnPropertyNames(window).filter((n) => {
      try {
        return typeof window[n] === 'string' && window[n].includes(key);
      } catch (failure) {
        return false;
      }
    });
    check('the key is in no global', globals.length === 0, globals);
  });

  await guard('callbacks', async () => {
    let unknown = 1;
    while (internals.callbacks.has(unknown)) unknown += 1;
    const warnings = await console_during('warn', () => internals.runCallback(unknown, 'late answer'));
    check('runCallback warns about an unknown id', warnings.length === 1 && warnings[0].includes(String(unknown)),
      warnings);
    let present_while_running = null;
    const once = internals.transformCallback(() => {
      present_while_running = internals.callbacks.has(once);
    }, true);
    internals.runCallback(once, null);
    check('a once callback leaves the table before it runs', present_while_running === false &&
      !internals.callbacks.has(once));
    let runs = 0;
    const kept = internals.transformCallback(() => (runs += 1));
    internals.runCallback(kept, null);
    internals.runCallback(kept, null);
    check('other callbacks stay', runs === 2 && internals.callbacks.has(kept));
    internals.unregisterCallback(kept);
    check('unregisterCallback removes', !internals.callbacks.has(kept));
  });

  await guard('channel', async () => {
    const got = [];
    const channel = new api.core.Channel((message) => got.push(message));
    internals.runCallback(channel.id, { message: 'b', index: 1 });
    check('early message is held', got.length === 0, got);
    internals.runCallback(channel.id, { end: true, index: 3 });
    check('early end keeps the channel open', internals.callbacks.has(channel.id));
    internals.runCallback(channel.id, { message: 'a', index: 0 });
    check('held message follows its predecessor', got.join() === 'a,b', got);
    check('channel open while a message is missing', internals.callbacks.has(channel.id));
    const replaced = [];
    channel.onmessage = (message) => replaced.push(message);
    internals.runCallback(channel.id, { message: 'c', index: 2 });
    check('onmessage replaces the handler', replaced.join() === 'c' && got.join() === 'a,b');
    check('end marker closes once all arrived', !internals.callbacks.has(channel.id));
    const text = `${names.channelPrefix}${channel.id}`;
    check('channel serialises to its argument', JSON.stringify({ c: channel }) === JSON.stringify({ c: text }) &&
      channel[api.core.SERIALIZE_TO_IPC_FN]() === text);
    const immediate = new api.core.Channel();
    internals.runCallback(immediate.id, { end: true, index: 0 });
    check('end marker at the next index closes at once', !internals.callbacks.has(immediate.id));
  });

  await guard('events', async () => {
    const received = [];
    const handler = internals.transformCallback((event) => received.push({ ...event }));
    window['__internal_unstable_listeners_object_id__'] = {
      ping: { 7: { target: { kind: 'Any' }, handlerId: handler } },
    };
    window['__internal_unstable_listeners_function_id__']({ event: 'ping', payload: 42 }, [9, 7]);
    window['__internal_unstable_listeners_function_id__']({ event: 'other', payload: 1 }, [7]);
    check('event delivered to the known listener', received.length === 1 && received[0].id === 7 &&
      received[0].payload === 42 && received[0].event === 'ping', received);
    window[names.eventGroupInternals].unregisterListener('ping', 8);
    window[names.eventGroupInternals].unregisterListener('none', 7);
    check('unregisterListener ignores unknown listeners', internals.callbacks.has(handler));
    window[names.eventGroupInternals].unregisterListener('ping', 7);
    check('unregisterListener removes the callback', !internals.callbacks.has(handler));
    delete window['__internal_unstable_listeners_object_id__'];
  });

  await guard('request channel', async () => {
    const size = internals.callbacks.size;
    const channel = new api.core.Channel();
    // A setter the page puts on every object's prototype must not take the copied members.
    let trapped = false;
    Object.defineProperty(Object.prototype, 'trap', { set() { trapped = true; }, configurable: true });
    const echo = await internals.invoke('plugin:test|echo', {
      t: { trap: 2 }, a: 1, m: new Map([['k', 1]]), u: new Uint8Array([1, 2]), b: new Uint8Array([3]).buffer, ch: channel, n: null,
      d: { toJSON: (key) => `dated ${key}` }, l: [new Map([['x', new Uint8Array([2])]]), undefined], p: JSON.parse('{"__proto__": 5}'),
    }, { headers: { 'content-type': 'text/evil', 'X-Extra': 'kept', 'Orvanta-Callback': '1' } });
    delete Object.prototype.trap;
    check('JSON payload', echo.contentType === 'application/json' && !trapped && same(echo.json, { t: { trap: 2 }, a: 1, m: { k: 1 }, u: [1, 2], b: [3], ch: `${names.channelPrefix}${channel.id}`, n: null,
      d: 'dated d', l: [{ x: [2] }, null], p: JSON.parse('{"__proto__": 5}') }),
      echo);
    check('bridge headers override the caller\'s', echo.extra === 'kept' && /^\d+$/.test(echo.callback) &&
      /^\d+$/.test(echo.error) && echo.callback !== '1' && echo.callback !== echo.error && echo.keyOk, echo);
    check('answered callbacks leave the table', internals.callbacks.size === size + 1);
    internals.unregisterCallback(channel.id);
    for (const [label, payload, bytes] of [
      ['Uint8Array', new Uint8Array([0, 1, 255]), [0, 1, 255]],
      ['ArrayBuffer', new Uint8Array([9]).buffer, [9]],
      ['other view', new DataView(new Uint8Array([4, 5, 6]).buffer, 1, 2), [5, 6]],
      ['array', [7, 8], [7, 8]],
    ]) {
      const raw = await internals.invoke('plugin:test|echo', payload);
      check(`${label} goes as raw bytes`, raw.contentType === 'application/octet-stream' &&
        JSON.stringify(raw.bytes) === JSON.stringify(bytes), raw);
    }
    const cyclic = { list: [] };
    cyclic.list.push(cyclic);
    const circular = await settle(internals.invoke('plugin:test|echo', cyclic));
    check('a circular payload is refused before it is sent', circular.state === 'rejected' &&
      circular.value instanceof TypeError, circular);
    const empty = await api.core.invoke('plugin:test|echo');
    check('no arguments send an empty object', JSON.stringify(empty.json) === '{}', empty);
    const odd = await internals.invoke('plugin:test|echo me/ü', {});
    check('command is one URI component', odd.target === '/plugin%3Atest%7Cecho%20me%2F%C3%BC', odd.target);
    const refused = await settle(internals.invoke('plugin:test|reject', {}));
    check('outcome error rejects', refused.state === 'rejected' && refused.value === 'refused', refused);
    const failed = await settle(internals.invoke('plugin:test|fail', {}));
    check('status 500 text rejects with the text', failed.state === 'rejected' && failed.value === 'missing Origin header', failed);
    check('text answer', (await internals.invoke('plugin:test|text', {})) === 'plain answer');
    const bytes = await internals.invoke('plugin:test|bytes', {});
    check('bytes answer', bytes instanceof ArrayBuffer && new Uint8Array(bytes).join() === '0,1,255');
    for (const [call, target, body] of [
      [() => api.app.getName(), '/plugin%3Aapp%7Cname', {}],
      [() => api.app.getVersion(), '/plugin%3Aapp%7Cversion', {}],
      [() => api.app.getIdentifier(), '/plugin%3Aapp%7Cidentifier', {}],
      [() => api.app.getOrvantaVersion(), '/plugin%3Aapp%7Cshell_version', {}],
      [() => api.core.checkPermissions('x'), '/plugin%3Ax%7Ccheck_permissions', {}],
      [() => api.core.requestPermissions('x'), '/plugin%3Ax%7Crequest_permissions', {}],
      [() => new api.core.Resource(7).close(), '/plugin%3Aresources%7Cclose', { rid: 7 }],
      [() => new api.core.PluginListener('x', 'ev', 5).unregister(), '/plugin%3Ax%7Cremove_listener',
        { event: 'ev', channelId: 5 }],
    ]) {
      const answer = await call();
      check(`wrapper calls ${target}`, answer.target === target && same(answer.json, body),
        answer);
    }
    const listener = await api.core.addPluginListener('x', 'ev', () => {});
    check('addPluginListener', listener instanceof api.core.PluginListener && listener.channelId > 0 &&
      internals.callbacks.has(listener.channelId), listener);
    const registered = (await log()).filter((entry) => entry.target === '/plugin%3Ax%7CregisterListener');
    check('addPluginListener registers the channel', registered.length === 1 &&
      same(registered[0].json, { event: 'ev', handler: `${names.channelPrefix}${listener.channelId}` }), registered);
  });

  await guard('drag region', async () => {
    const region = document.createElement('div');
    region.setAttribute(names.dragRegion, '');
    const inner = document.createElement('span');
    region.appendChild(inner);
    const off = document.createElement('div');
    off.setAttribute(names.dragRegion, 'false');
    document.body.append(region, off);
    let later = 0;
    document.addEventListener('mousedown', () => (later += 1));
    const press = (element, detail, button = 0) => {
      const event = new MouseEvent('mousedown', { bubbles: true, cancelable: true, button, detail });
      element.dispatchEvent(event);
      return event.defaultPrevented;
    };
    check('single press on a region is taken', press(region, 1) && later === 0, later);
    check('double press on a region is taken', press(region, 2) && later === 0, later);
    check('a "false" region lets the double press through', !press(off, 2) && later === 1, later);
    check('ancestors are not consulted', !press(inner, 1) && later === 2, later);
    check('other buttons pass', !press(region, 1, 2) && later === 3, later);
    check('triple press passes', !press(region, 3) && later === 4, later);
    let entries = [];
    for (let tries = 0; tries < 40; tries += 1) {
      entries = (await log()).map((entry) => entry.target);
      // The two presses send their commands at once, so either may arrive first.
      if (entries.includes('/plugin%3Awindow%7Cinternal_toggle_maximize') &&
          entries.includes('/plugin%3Awindow%7Cstart_dragging')) break;
      await sleep(50);
    }
    const count = (target) => entries.filter((entry) => entry === target).length;
    check('drag region commands', count('/plugin%3Awindow%7Cstart_dragging') === 1 &&
      count('/plugin%3Awindow%7Cinternal_toggle_maximize') === 1, entries);
  });

  await guard('fallback', async () => {
    const warnings = await console_during('warn', async () => {
      const answer = await settle(internals.invoke('plugin:test|broken', { z: 1 }, { headers: { A: 'b' } }));
      check('broken answer is resent over the message channel', answer.state === 'resolved' &&
        answer.value.via === 'message channel', answer);
    });
    check('one console warning for the failed request channel', warnings.length === 1 &&
      /Orvanta bridge/.test(warnings[0]), warnings);
    const first = JSON.parse(port.sent[0] || '{}');
    check('message-channel message', first.cmd === 'plugin:test|broken' && JSON.stringify(first.payload) === '{"z":1}' &&
      first.options.customProtocolIpcBlocked === true && first.options.headers.A === 'b' &&
      first[names.invokeKeyField] === key && Number.isInteger(first.callback) && Number.isInteger(first.error),
      { ...first, [names.invokeKeyField]: first[names.invokeKeyField] === key });
    const before = (await log()).length;
    const next = await internals.invoke('plugin:test|echo', new Uint8Array([1, 2]));
    const after = (await log()).length;
    check('later requests skip the request channel', next.via === 'message channel' && before === after &&
      port.sent.length === 2, [before, after, port.sent.length]);
    const second = JSON.parse(port.sent[1]);
    check('bytes on the message channel are numbers', JSON.stringify(second.payload) === '[1,2]', second.payload);
    // A toJSON that page code puts on every object's prototype reaches the page's own values, as
    // the JSON writer's would, but never the bridge's envelope around them. The message leaves
    // while invoke runs, so the toJSON goes again before anything else is written.
    Object.defineProperty(Object.prototype, 'toJSON', {
      value() { return 'cmd' in this ? 'taken' : this; }, configurable: true, writable: true,
    });
    const kept = internals.invoke('plugin:test|echo', { z: 2 });
    delete Object.prototype.toJSON;
    const third = JSON.parse(port.sent[2] || 'null');
    check('a toJSON on every prototype leaves the envelope whole', third !== null && third.cmd === 'plugin:test|echo' &&
      third[names.invokeKeyField] === key && JSON.stringify(third.payload) === '{"z":2}', port.sent[2]);
    if (third !== null && third.cmd) await kept;
  });

  await report();
})();
