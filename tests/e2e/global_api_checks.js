// Checks of the global API object in a page that carries the assembled page scripts: every member
// of every namespace is there, and under mockIPC each function and method calls exactly one command
// of its namespace's groups with the argument keys of the one table. Each check lands in `results`,
// which goes back to the test in one POST.
(async function () {
  const { names, variant, table, groups } = window.__TEST__;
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
  const report = () => fetch(`/result?part=${variant}`, { method: 'POST', body: JSON.stringify(results) });
  const settle = (promise) =>
    Promise.resolve(promise).then((value) => ({ state: 'resolved', value }), (reason) => ({ state: 'rejected', reason }));
  const same = (a, b) => JSON.stringify(a) === JSON.stringify(b);
  const sorted = (list) => [...list].sort();

  // The members of each namespace, as the library is documented; `isOrvanta` is the marker test and
  // `getOrvantaVersion` the shell-version query.
  const members = {
    core: ['Channel', 'PluginListener', 'Resource', 'SERIALIZE_TO_IPC_FN', 'addPluginListener', 'checkPermissions',
      'convertFileSrc', 'invoke', 'isOrvanta', 'requestPermissions', 'transformCallback'],
    app: ['BundleType', 'defaultWindowIcon', 'fetchDataStoreIdentifiers', 'getBundleType', 'getIdentifier', 'getName',
      'getOrvantaVersion', 'getVersion', 'hide', 'removeDataStore', 'setDockVisibility', 'setTheme', 'show'],
    dpi: ['LogicalPosition', 'LogicalSize', 'PhysicalPosition', 'PhysicalSize', 'Position', 'Size'],
    event: ['EventName', 'emit', 'emitTo', 'listen', 'once'],
    image: ['Image', 'transformImage'],
    menu: ['CheckMenuItem', 'IconMenuItem', 'Menu', 'MenuItem', 'NativeIcon', 'PredefinedMenuItem', 'Submenu',
      'itemFromKind'],
    mocks: ['clearMocks', 'mockConvertFileSrc', 'mockIPC', 'mockWindows'],
    path: ['BaseDirectory', 'appCacheDir', 'appConfigDir', 'appDataDir', 'appLocalDataDir', 'appLogDir', 'audioDir',
      'basename', 'cacheDir', 'configDir', 'dataDir', 'delimiter', 'desktopDir', 'dirname', 'documentDir',
      'downloadDir', 'executableDir', 'extname', 'fontDir', 'homeDir', 'isAbsolute', 'join', 'localDataDir',
      'normalize', 'pictureDir', 'publicDir', 'resolve', 'resolveResource', 'resourceDir', 'runtimeDir', 'sep',
      'tempDir', 'templateDir', 'videoDir'],
    tray: ['TrayIcon'],
    webview: ['Webview', 'getAllWebviews', 'getCurrentWebview'],
    webviewWindow: ['WebviewWindow', 'getAllWebviewWindows', 'getCurrentWebviewWindow'],
    window: ['CloseRequestedEvent', 'Effect', 'EffectState', 'LogicalPosition', 'LogicalSize', 'PhysicalPosition',
      'PhysicalSize', 'ProgressBarStatus', 'UserAttentionType', 'Window', 'availableMonitors', 'currentMonitor',
      'cursorPosition', 'getAllWindows', 'getCurrentWindow', 'monitorFromPoint', 'primaryMonitor'],
  };
  const never_called = ['plugin:webview|internal_toggle_devtools', 'plugin:webview|print',
    'plugin:window|internal_toggle_maximize'];
  // The groups whose commands each namespace may call: objects that stand for windows and web views
  // listen and emit through the event group, resources close through the resources group.
  const namespace_groups = {
    core: ['resources'], app: ['app', 'resources'], dpi: [], event: ['event'], image: ['image', 'resources'],
    menu: ['menu', 'resources'], mocks: [], path: ['path'], tray: ['tray', 'resources'],
    webview: ['webview', 'event'], webviewWindow: ['webview', 'window', 'event'], window: ['window', 'event'],
  };
  // Members that answer without any call.
  const local = new Set(['core.Channel', 'core.convertFileSrc', 'core.isOrvanta', 'core.transformCallback',
    'image.transformImage', 'menu.itemFromKind', 'path.sep', 'path.delimiter', 'window.getCurrentWindow',
    'window.Window.getCurrent', 'webview.getCurrentWebview', 'webview.Webview.getCurrent',
    'webviewWindow.getCurrentWebviewWindow', 'webviewWindow.WebviewWindow.getCurrent', 'window.CloseRequestedEvent']);
  // core's generic functions call whichever plugin they are given; the bridge's own tests cover them.
  const generic = new Set(['core.invoke', 'core.addPluginListener', 'core.checkPermissions',
    'core.requestPermissions', 'core.PluginListener']);

  const monitor = { name: 'm', scaleFactor: 1, size: { width: 1, height: 1 }, position: { x: 0, y: 0 },
    workArea: { size: { width: 1, height: 1 }, position: { x: 0, y: 0 } } };
  const samples = {
    labels: ['main'], webviews: [{ label: 'main', windowLabel: 'main' }], number: 7, flag: true, text: 't',
    theme: 'dark', size: { width: 2, height: 3 }, position: { x: 4, y: 5 }, monitor, monitors: [monitor], nothing: null,
  };
  const other_samples = {
    'plugin:menu|new': [5, 'id'], 'plugin:menu|create_default': [5, 'id'], 'plugin:menu|items': [[5, 'MenuItem']],
    'plugin:menu|get': [5, 'Check'], 'plugin:menu|remove_at': [5, 'Icon'], 'plugin:image|rgba': [1, 2, 3, 4],
    'plugin:app|default_window_icon': 9, 'plugin:tray|new': [3, 't'], 'plugin:tray|get_by_id': 3,
  };
  const calls = [];
  const answer_of = (cmd) => {
    const [group, command] = cmd.slice('plugin:'.length).split('|');
    const entry = table[group] && table[group][command];
    if (!entry) return null;
    return entry.answer === 'other' ? (other_samples[cmd] ?? null) : samples[entry.answer];
  };
  const recording = (cmd, args) => {
    calls.push({ cmd, args });
    return answer_of(cmd);
  };

  // One command of the namespace's groups, known to the table, with exactly the table's keys (those
  // marked "?" may be missing; windows and web views may name their `label`).
  function check_call(name, call, allowed_groups) {
    const match = /^plugin:([^|]+)\|(.+)$/.exec(call.cmd);
    const group = match && match[1];
    const command = match && match[2];
    const in_list = !!match && allowed_groups.includes(group) && (groups[group] || []).includes(command);
    const entry = in_list && table[group][command];
    let keys_ok = false;
    if (entry && call.args !== null && typeof call.args === 'object') {
      const keys = Object.keys(call.args);
      const known = entry.arguments.map((key) => key.replace(/\?$/, ''));
      if (group === 'window' || group === 'webview') known.push('label');
      const required = entry.arguments.filter((key) => !key.endsWith('?'));
      keys_ok = keys.every((key) => known.includes(key)) && required.every((key) => keys.includes(key));
    }
    check(`${name} calls a command of its group with the table's keys`, in_list && entry && keys_ok, call);
  }

  async function walk(name, body, allowed_groups) {
    const before = calls.length;
    const outcome = await settle((async () => body())());
    const made = calls.slice(before);
    if (local.has(name)) {
      check(`${name} answers without a call`, made.length === 0 && outcome.state === 'resolved', made);
      return;
    }
    check(`${name} calls exactly one command`, made.length === 1,
      { made, outcome: outcome.state === 'rejected' ? String(outcome.reason) : 'resolved' });
    if (made.length === 1) check_call(name, made[0], allowed_groups);
  }

  const W = api.window;
  const M = api.menu;
  // Objects of each class, made without creating anything natively.
  const instances = {
    'window.Window': () => new W.Window('main', { skip: true }),
    'webview.Webview': () => new api.webview.Webview(new W.Window('main', { skip: true }), 'main', { skip: true }),
    'webviewWindow.WebviewWindow': () => new api.webviewWindow.WebviewWindow('main', { skip: true }),
    'image.Image': () => new api.image.Image(4),
    'core.Resource': () => new api.core.Resource(4),
    'tray.TrayIcon': () => new api.tray.TrayIcon(4, 't'),
    'window.CloseRequestedEvent': () => new W.CloseRequestedEvent({ event: 'e', id: 1 }),
    ...Object.fromEntries(['Menu', 'MenuItem', 'CheckMenuItem', 'IconMenuItem', 'PredefinedMenuItem', 'Submenu']
      .map((kind) => [`menu.${kind}`, () => new M[kind](4, 'id')])),
    ...Object.fromEntries(['LogicalPosition', 'LogicalSize', 'PhysicalPosition', 'PhysicalSize']
      .map((kind) => [`dpi.${kind}`, () => new api.dpi[kind](1, 2)])),
    'dpi.Size': () => new api.dpi.Size(new api.dpi.LogicalSize(1, 2)),
    'dpi.Position': () => new api.dpi.Position(new api.dpi.LogicalPosition(1, 2)),
  };
  const is_class = (value) => typeof value === 'function' && /^class\b/.test(Function.prototype.toString.call(value));
  // Arguments that every wrapper takes in its stride, and the few that need their own.
  const args = ['main', 'b', 1];
  const own_args = { 'menu.itemFromKind': [[4, 'Check']] };

  function methods_of(object) {
    const found = new Set();
    for (let proto = Object.getPrototypeOf(object); proto && proto !== Object.prototype; proto = Object.getPrototypeOf(proto)) {
      for (const key of Object.getOwnPropertyNames(proto)) {
        const descriptor = Object.getOwnPropertyDescriptor(proto, key);
        if (key !== 'constructor' && typeof descriptor.value === 'function') found.add(key);
      }
    }
    return [...found];
  }

  function statics_of(klass) {
    const found = new Set();
    for (let c = klass; c && c !== Function.prototype; c = Object.getPrototypeOf(c)) {
      for (const key of Object.getOwnPropertyNames(c)) {
        if (!['length', 'name', 'prototype'].includes(key) && typeof c[key] === 'function') found.add(key);
      }
    }
    return [...found];
  }

  // The real object's shape, for the test that holds it to the type declarations.
  let shape = null;
  await guard('shape', async () => {
    shape = window.__API_SHAPE__(api, {
      ...instances,
      'core.Channel': () => new api.core.Channel(),
      'core.PluginListener': () => new api.core.PluginListener('p', 'e', 1),
      ...Object.fromEntries(['LogicalPosition', 'LogicalSize', 'PhysicalPosition', 'PhysicalSize']
        .map((kind) => [`window.${kind}`, instances[`dpi.${kind}`]])),
    });
  });
  await fetch('/result?part=shape', { method: 'POST', body: JSON.stringify(shape) });

  await guard('members', async () => {
    check('namespaces', same(sorted(Object.keys(api)), sorted(Object.keys(members))), Object.keys(api));
    for (const [namespace, list] of Object.entries(members)) {
      const value = api[namespace];
      check(`${namespace} is frozen`, Object.isFrozen(value));
      check(`${namespace} members`, value && same(sorted(Object.keys(value)), sorted(list)), value && sorted(Object.keys(value)));
    }
    check('BundleType has the seven installer kinds', same(api.app.BundleType,
      { Deb: 'deb', Rpm: 'rpm', AppImage: 'appimage', Msi: 'msi', Nsis: 'nsis', App: 'app', Dmg: 'dmg' }), api.app.BundleType);
    check('BaseDirectory numbers the kinds 1 to 23', same(sorted(Object.values(api.path.BaseDirectory)),
      sorted(Array.from({ length: 23 }, (_, i) => i + 1))) && api.path.BaseDirectory.Audio === 1 &&
      api.path.BaseDirectory.AppLog === 17 && api.path.BaseDirectory.Template === 23, api.path.BaseDirectory);
    const camel = (command) => command.replace(/_([a-z])/g, (_, letter) => letter.toUpperCase());
    const window_methods = methods_of(new W.Window('main', { skip: true }));
    const desktop = ['create', 'get_all_windows', 'internal_toggle_maximize', 'current_monitor', 'primary_monitor',
      'monitor_from_point', 'available_monitors', 'cursor_position'];
    const missing_window = groups.window.filter((c) => !desktop.includes(c)).map(camel)
      .filter((method) => !window_methods.includes(method));
    check('Window has a method for every window command', missing_window.length === 0, missing_window);
    const webview_methods = methods_of(instances['webview.Webview']());
    const webview_name = (c) => camel(c.replace(/^webview_/, '').replace(/^set_webview_/, 'set_'));
    const missing_webview = groups.webview
      .filter((c) => !['create_webview', 'create_webview_window', 'get_all_webviews', 'print', 'internal_toggle_devtools'].includes(c))
      .map(webview_name).filter((method) => !webview_methods.includes(method));
    check('Webview has a method for every web view command', missing_webview.length === 0, missing_webview);
    for (const [name, value] of [['window.Window', W.Window.prototype], ['webview.Webview', api.webview.Webview.prototype]]) {
      check(`${name} offers listen, once, emit and emitTo`,
        ['listen', 'once', 'emit', 'emitTo'].every((m) => typeof value[m] === 'function'));
    }
  });

  await guard('walk', async () => {
    api.mocks.mockIPC(recording);
    for (const [namespace, list] of Object.entries(members)) {
      if (namespace === 'mocks') continue;
      const allowed = namespace_groups[namespace];
      for (const member of list) {
        const name = `${namespace}.${member}`;
        const value = api[namespace][member];
        if (generic.has(name) || typeof value !== 'function') continue;
        if (!is_class(value)) {
          await walk(name, () => value(...(own_args[name] || args)), allowed);
          continue;
        }
        for (const key of statics_of(value)) {
          await walk(`${name}.${key}`, () => value[key](...args), allowed);
        }
        const make = instances[name];
        if (!make) continue;
        for (const method of methods_of(make())) {
          const object = make();
          if (namespace === 'dpi' || name === 'window.CloseRequestedEvent') {
            check(`${name}.${method} answers without a call`, await (async () => {
              const before = calls.length;
              object[method](1.5);
              return calls.length === before;
            })());
            continue;
          }
          await walk(`${name}.${method}`, () => object[method](...args), allowed);
        }
      }
    }
    const never = calls.filter((call) => never_called.includes(call.cmd));
    check('the drag region\'s and the developer tools\' commands are never called', never.length === 0, never);
    check('the walk called something', calls.length > 150, calls.length);
    api.mocks.clearMocks();
  });

  await guard('dpi', async () => {
    const { LogicalSize, LogicalPosition, PhysicalSize, PhysicalPosition, Size, Position } = api.dpi;
    // [logical, scale, physical]: to physical rounds to whole pixels, to logical divides exactly.
    const cases = [
      [[1280, 720], 1, [1280, 720]],
      [[1280, 720], 1.25, [1600, 900]],
      [[1280, 720], 2, [2560, 1440]],
      [[101, 51], 1.25, [126, 64]],
      [[-3, 0.5], 1.25, [-4, 1]],
      [[0.3, 0.2], 2, [1, 0]],
    ];
    for (const [[a, b], scale, [x, y]] of cases) {
      const size = new LogicalSize(a, b).toPhysical(scale);
      const position = new LogicalPosition(a, b).toPhysical(scale);
      check(`logical ${a},${b} at ${scale}`, size instanceof PhysicalSize && size.width === x && size.height === y &&
        position instanceof PhysicalPosition && position.x === x && position.y === y, [size, position]);
    }
    const back = [
      [[1600, 900], 1.25, [1280, 720]],
      [[1281, 721], 2, [640.5, 360.5]],
      [[5, 3], 1, [5, 3]],
    ];
    for (const [[a, b], scale, [x, y]] of back) {
      const size = new PhysicalSize(a, b).toLogical(scale);
      const position = new PhysicalPosition(a, b).toLogical(scale);
      check(`physical ${a},${b} at ${scale}`, size instanceof LogicalSize && size.width === x && size.height === y &&
        position instanceof LogicalPosition && position.x === x && position.y === y, [size, position]);
    }
    const wrapped = new Size(new LogicalSize(10, 20));
    check('Size and Position convert what they wrap', same(wrapped.toPhysical(1.5), new PhysicalSize(15, 30)) &&
      same(new Position(new PhysicalPosition(30, 15)).toLogical(1.5), new LogicalPosition(20, 10)) &&
      same(JSON.parse(JSON.stringify({ value: wrapped })), { value: { type: 'Logical', width: 10, height: 20 } }));
  });

  await guard('creation events', async () => {
    const E = api.event;
    const seen = [];
    let answer = null;
    api.mocks.mockIPC((cmd, args) => {
      seen.push({ cmd, args });
      if (cmd === 'plugin:event|listen') return 1;
      if (answer instanceof Error) throw answer;
      return answer;
    });
    const prefix = E.EventName.WINDOW_RESIZED.slice(0, -'resize'.length);
    const global_heard = [];
    await E.listen(prefix + 'created', (e) => global_heard.push(e));
    await E.listen(prefix + 'error', (e) => global_heard.push(e));
    const parent = new W.Window('parent', { skip: true });
    seen.length = 0;

    const created = new W.Window('second', { title: 'Second', parent });
    const bystander = new W.Window('third', { skip: true });
    const heard = [];
    const bystander_heard = [];
    await created.listen(prefix + 'created', (e) => heard.push(e));
    await bystander.listen(prefix + 'created', (e) => bystander_heard.push(e));
    await new Promise((resolve) => setTimeout(resolve, 0));
    check('created with id -1 to the object only', heard.length === 1 && heard[0].id === -1 &&
      heard[0].event === prefix + 'created' && heard[0].payload === undefined && bystander_heard.length === 0, heard);
    check('creating calls only window|create with the label added and the parent as a label',
      seen.length === 1 && seen[0].cmd === 'plugin:window|create' &&
      same(seen[0].args, { options: { title: 'Second', parent: 'parent', label: 'second' } }), seen);

    answer = new Error('refused');
    seen.length = 0;
    const failing = new api.webviewWindow.WebviewWindow('fourth', { url: 'x' });
    const errors = [];
    const created_too = [];
    await failing.once(prefix + 'error', (e) => errors.push(e));
    await failing.listen(prefix + 'created', (e) => created_too.push(e));
    await new Promise((resolve) => setTimeout(resolve, 0));
    check('error with the rejection and id -1', errors.length === 1 && errors[0].id === -1 &&
      errors[0].payload === answer && created_too.length === 0, errors);
    check('a web view window is created by its own command',
      seen.length === 1 && seen[0].cmd === 'plugin:webview|create_webview_window' &&
      same(seen[0].args, { options: { url: 'x', label: 'fourth' } }), seen);

    answer = null;
    seen.length = 0;
    const view = new api.webview.Webview(parent, 'fifth', { x: 1 });
    const view_heard = [];
    await view.listen(prefix + 'created', (e) => view_heard.push(e));
    await new Promise((resolve) => setTimeout(resolve, 0));
    check('a web view is created in its window', view_heard.length === 1 && view_heard[0].id === -1 &&
      seen.length === 1 && seen[0].cmd === 'plugin:webview|create_webview' &&
      same(seen[0].args, { windowLabel: 'parent', options: { x: 1, label: 'fifth' } }), seen);

    seen.length = 0;
    await created.emit(prefix + 'created', { again: true });
    await created.emitTo('main', prefix + 'error', 'own');
    check('an object emits the two names to its own listeners only', seen.length === 0 && heard.length === 2 &&
      same(heard[1].payload, { again: true }) && bystander_heard.length === 0, { seen, heard });
    check('no global listener hears either', global_heard.length === 0, global_heard);
    await created.listen('ordinary', () => {});
    check('other names go to the native side with the object as target', seen.length === 1 &&
      seen[0].cmd === 'plugin:event|listen' && same(seen[0].args.target, { kind: 'Window', label: 'second' }), seen);
    api.mocks.clearMocks();
  });

  await guard('mocks', async () => {
    const real_invoke = internals.invoke;
    api.mocks.mockIPC((cmd, args) => {
      if (cmd === 'plugin:test|throw') throw new Error('thrown');
      return { cmd, args };
    });
    const answered = await api.core.invoke('plugin:test|x', { a: 1 });
    const thrown = await settle(api.core.invoke('plugin:test|throw'));
    check('mockIPC answers for the handler', same(answered, { cmd: 'plugin:test|x', args: { a: 1 } }) &&
      thrown.state === 'rejected' && thrown.reason.message === 'thrown', [answered, thrown]);
    check('mockIPC leaves the bridge itself alone', internals.invoke === real_invoke);
    const before = (await (await fetch('/log')).json()).length;
    await settle(internals.invoke('plugin:test|echo', {}));
    const log = await (await fetch('/log')).json();
    check('the bridge still goes to the native side with its key', log.length === before + 1 &&
      log[log.length - 1].keyOk === true, log.slice(before));

    api.mocks.mockWindows('first', 'second');
    const current = api.window.getCurrentWindow();
    const all = await api.window.getAllWindows();
    const views = await api.webview.getAllWebviews();
    check('mockWindows sets the labels reported', current.label === 'first' &&
      api.webview.getCurrentWebview().label === 'first' && same(all.map((w) => w.label), ['first', 'second']) &&
      same(views.map((v) => v.label), ['first', 'second']), all);
    check('the bridge\'s metadata stays', internals.metadata.currentWindow.label === 'main');
    api.mocks.mockConvertFileSrc('windows');
    const windows_url = api.core.convertFileSrc('C:\\a b.png');
    api.mocks.mockConvertFileSrc('linux');
    const linux_url = api.core.convertFileSrc('/a b.png', 'media');
    check('mockConvertFileSrc builds the named system\'s URLs', windows_url === 'http://asset.localhost/C%3A%5Ca%20b.png' &&
      linux_url === 'media://localhost/%2Fa%20b.png', [windows_url, linux_url]);

    api.mocks.clearMocks();
    check('clearMocks restores the labels and file URLs', api.window.getCurrentWindow().label === 'main' &&
      api.core.convertFileSrc('x') === internals.convertFileSrc('x'));
    const after = (await (await fetch('/log')).json()).length;
    await settle(api.core.invoke('plugin:test|echo', {}));
    check('clearMocks sends calls to the native side again', (await (await fetch('/log')).json()).length === after + 1);
  });

  await report();
})();
