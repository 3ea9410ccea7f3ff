/// <reference path="../../shell/bridge/page_scripts/scripts/global_api.d.ts" />
// Page code as an author writes it against the global API object's declarations: every namespace
// once, and the mistakes that the declarations must refuse (each `@ts-expect-error` fails the
// check when its line compiles). Only compiled, never run.

async function useCore(): Promise<void> {
  const { core } = window.__ORVANTA__;
  const inShell: boolean = core.isOrvanta();

  // A command of the native table is checked against its argument keys and answer.
  const size = await core.invoke('plugin:window|inner_size', { label: 'main' });
  const width: number = size.width + size.height;
  const monitor = await core.invoke('plugin:window|monitor_from_point', { x: 10, y: 20 });
  const work: number | undefined = monitor?.workArea.size.width;
  const joined: string = await core.invoke('plugin:path|join', { paths: ['a', 'b'] });
  // @ts-expect-error the join command takes `paths`, not `path`
  await core.invoke('plugin:path|join', { path: 'a' });
  // @ts-expect-error a size answers width and height, not x and y
  const wrong: number = (await core.invoke('plugin:window|outer_size')).x;
  // Window setters pass the label and `value`.
  await core.invoke('plugin:window|set_title', { label: 'main', value: 'Orvanta' });
  await core.invoke('plugin:window|set_size', { value: new window.__ORVANTA__.dpi.LogicalSize(800, 600) });
  // @ts-expect-error a window's title goes in `value`
  await core.invoke('plugin:window|set_title', { label: 'main', title: 'Orvanta' });
  // @ts-expect-error a new window's options carry its label
  await core.invoke('plugin:window|create', { options: { title: 'Second' } });
  // Any other command is the caller's to type.
  const greeting = await core.invoke<string>('greet', { name: 'Ada' });
  const bytes = await core.invoke<ArrayBuffer>('upload', new Uint8Array([1, 2]), { headers: { 'X-Kind': 'raw' } });

  const channel = new core.Channel<{ progress: number }>((message) => {
    const done: number = message.progress;
    void done;
  });
  channel.onmessage = (message) => void message.progress;
  const sent: string = channel.toJSON() + channel[core.SERIALIZE_TO_IPC_FN]();
  await core.invoke('plugin:custom|stream', { onEvent: channel });

  const resource = new core.Resource(7);
  await resource.close();
  const listener = await core.addPluginListener<string>('custom', 'changed', (payload) => void payload.length);
  await listener.unregister();
  const permissions = await core.checkPermissions<{ camera: 'granted' | 'denied' }>('custom');
  await core.requestPermissions<unknown>('custom');
  const url: string = core.convertFileSrc('C:\\a b.png') + core.convertFileSrc('x', 'stream');
  const id: number = core.transformCallback<number>((value) => void value.toFixed(), true);
  void [inShell, width, work, joined, wrong, greeting, bytes, sent, permissions, url, id];
}

async function useApp(): Promise<void> {
  const { app } = window.__ORVANTA__;
  const texts: string[] = [await app.getName(), await app.getVersion(), await app.getIdentifier(), await app.getOrvantaVersion()];
  const kind = await app.getBundleType();
  if (kind === app.BundleType.Nsis || kind === null) texts.push('windows installer or none');
  // @ts-expect-error the installer kinds are the seven names
  if (kind === 'zip') texts.push('never');
  const icon = await app.defaultWindowIcon();
  if (icon) texts.push(String((await icon.size()).width));
  const stores = await app.fetchDataStoreIdentifiers();
  if (stores[0]) await app.removeDataStore(stores[0]);
  await app.setTheme('dark');
  await app.setTheme(null);
  await app.setDockVisibility(false);
  await app.hide();
  await app.show();
}

function useDpi(): void {
  const { dpi } = window.__ORVANTA__;
  const logical = new dpi.LogicalSize(640, 360);
  const physical: number = logical.toPhysical(1.25).width;
  const back: number = new dpi.PhysicalSize(800, 450).toLogical(1.25).height;
  const point = new dpi.Position(new dpi.LogicalPosition(10, 20)).toPhysical(2);
  const x: number = point.x + new dpi.PhysicalPosition(1, 2).toLogical(2).y;
  const either = new dpi.Size(new dpi.PhysicalSize(1, 1));
  const type: 'Logical' | 'Physical' = either.size.type;
  // @ts-expect-error a logical size converts to physical pixels only with a scale factor
  logical.toPhysical();
  void [physical, back, x, type];
}

async function useEvent(): Promise<void> {
  const { event } = window.__ORVANTA__;
  const unlisten = await event.listen(event.EventName.WINDOW_RESIZED, (resized) => {
    const area: number = resized.payload.width * resized.payload.height;
    void [area, resized.id];
  });
  unlisten();
  await event.once(event.EventName.DRAG_DROP, (dropped) => void dropped.payload.paths.map((path) => path.length));
  await event.listen<{ count: number }>('counter', (counted) => void counted.payload.count, { target: 'main' });
  await event.listen('counter', () => {}, { target: { kind: 'WebviewWindow', label: 'main' } });
  // @ts-expect-error a target's kind is one of the six
  await event.listen('counter', () => {}, { target: { kind: 'Everyone' } });
  await event.emit('counter', { count: 1 });
  await event.emit('ping');
  await event.emitTo('main', 'counter', { count: 2 });
  await event.emitTo({ kind: 'App' }, 'counter');
}

async function useImage(): Promise<void> {
  const { image } = window.__ORVANTA__;
  const made = await image.Image.new(new Uint8Array(4), 1, 1);
  const fromFile = await image.Image.fromPath('icon.png');
  const decoded = await image.Image.fromBytes([0x89, 0x50, 0x4e, 0x47]);
  const pixels: Uint8Array = await made.rgba();
  const { width, height } = await fromFile.size();
  const rid: number = decoded.rid;
  const sendable = image.transformImage<number>(made);
  await decoded.close();
  void [pixels, width, height, rid, sendable, image.transformImage('icon.png')];
}

async function useMenu(): Promise<void> {
  const { menu, image } = window.__ORVANTA__;
  const quit = await menu.MenuItem.new({ id: 'quit', text: 'Quit', accelerator: 'CmdOrCtrl+Q' });
  const check = await menu.CheckMenuItem.new({ text: 'Wrap lines', checked: true });
  const icon = await menu.IconMenuItem.new({ text: 'Logo', icon: await image.Image.fromPath('logo.png') });
  const separator = await menu.PredefinedMenuItem.new({ item: 'Separator' });
  const about = await menu.PredefinedMenuItem.new({ item: { About: { name: 'Orvanta', version: '1.0.2' } } });
  const file = await menu.Submenu.new({ text: 'File', items: [quit, separator, { text: 'New' }] });
  const bar = await menu.Menu.new({ items: [file] });
  await bar.append([check, icon, about]);
  await bar.prepend({ text: 'First' });
  await bar.insert([{ text: 'Second', checked: false }], 1);
  await bar.remove(check);
  const removed = await bar.removeAt(0);
  const entries = await bar.items();
  const found = await bar.get('quit');
  if (found && found.kind === 'MenuItem') await found.setAccelerator(null);
  const kinds: string[] = entries.map((entry) => entry.kind);
  await quit.setText((await quit.text()) + '…');
  await quit.setEnabled(!(await quit.isEnabled()));
  await check.setChecked(!(await check.isChecked()));
  await icon.setIcon(null);
  await file.setAsWindowsMenuForNSApp();
  await file.setAsHelpMenuForNSApp();
  await bar.popup(new window.__ORVANTA__.dpi.LogicalPosition(5, 5), window.__ORVANTA__.window.getCurrentWindow());
  const previous = await bar.setAsAppMenu();
  await bar.setAsWindowMenu();
  const standard = await menu.Menu.default();
  const again = menu.itemFromKind([quit.rid, 'MenuItem']);
  const same = menu.itemFromKind([quit.rid, quit.id, 'MenuItem']);
  const held = new menu.MenuItem(quit.rid, quit.id);
  const named: string = menu.NativeIcon.Folder;
  // @ts-expect-error a predefined item is one of the system's actions
  await menu.PredefinedMenuItem.new({ item: 'Explode' });
  // @ts-expect-error only check items have a checked state
  await quit.isChecked();
  void [removed, kinds, previous, standard, again, same, held, named];
}

function useMocks(): void {
  const { mocks } = window.__ORVANTA__;
  mocks.mockIPC((cmd, payload) => (cmd === 'plugin:app|name' ? 'Mocked' : payload));
  mocks.mockWindows('main', 'second', 'third');
  mocks.mockConvertFileSrc('windows');
  mocks.clearMocks();
}

async function usePath(): Promise<void> {
  const { path } = window.__ORVANTA__;
  const folders: string[] = await Promise.all([
    path.appCacheDir(), path.appConfigDir(), path.appDataDir(), path.appLocalDataDir(), path.appLogDir(),
    path.audioDir(), path.cacheDir(), path.configDir(), path.dataDir(), path.desktopDir(),
    path.documentDir(), path.downloadDir(), path.executableDir(), path.fontDir(), path.homeDir(),
    path.localDataDir(), path.pictureDir(), path.publicDir(), path.resourceDir(), path.runtimeDir(),
    path.tempDir(), path.templateDir(), path.videoDir(),
  ]);
  const kind: 17 = path.BaseDirectory.AppLog;
  const names: string[] = [
    await path.basename('C:\\a\\b.txt', '.txt'), await path.dirname('C:\\a\\b.txt'),
    await path.extname('b.txt'), await path.join('a', 'b', 'c'), await path.normalize('a\\..\\b'),
    await path.resolve('a', 'b'), await path.resolveResource('assets/logo.png'), path.sep(), path.delimiter(),
  ];
  const absolute: boolean = await path.isAbsolute('C:\\a');
  // @ts-expect-error the separator is answered at once, not as a promise
  await path.sep().then(() => {});
  void [folders, kind, names, absolute];
}

async function useTray(): Promise<void> {
  const { tray, menu } = window.__ORVANTA__;
  const icon = await tray.TrayIcon.new({ id: 'main', tooltip: 'Orvanta', showMenuOnLeftClick: false, action: (event) => void event });
  await icon.setMenu(await menu.Menu.new());
  await icon.setIcon('icon.png');
  await icon.setTooltip(null);
  await icon.setTitle('Orvanta');
  await icon.setVisible(true);
  await icon.setTempDirPath(null);
  await icon.setIconAsTemplate(false);
  await icon.setShowMenuOnLeftClick(true);
  const same = await tray.TrayIcon.getById(icon.id);
  await tray.TrayIcon.removeById('main');
  void same;
}

async function useWindow(): Promise<void> {
  const api = window.__ORVANTA__;
  const { window: windows } = api;
  const current = windows.getCurrentWindow();
  const label: string = current.label;
  const inner = await current.innerSize();
  const logical = inner.toLogical(await current.scaleFactor());
  const position = await current.outerPosition();
  const flags: boolean[] = await Promise.all([current.isFullscreen(), current.isMaximized(), current.isFocused()]);
  const theme: 'light' | 'dark' | null = await current.theme();
  const title: string = await current.title();

  await current.setTitle('Orvanta');
  await current.setSize(new windows.LogicalSize(800, 600));
  await current.setPosition(new windows.PhysicalPosition(0, 0));
  await current.setMinSize(null);
  await current.setSizeConstraints({ minWidth: 320 });
  await current.setProgressBar({ status: windows.ProgressBarStatus.Normal, progress: 40 });
  await current.requestUserAttention(windows.UserAttentionType.Informational);
  await current.setEffects({ effects: [windows.Effect.Mica], state: windows.EffectState.Active });
  await current.setBackgroundColor([20, 20, 20]);
  await current.setCursorIcon('grab');
  await current.startResizeDragging('SouthEast');
  await current.setIcon(await api.image.Image.fromPath('icon.png'));
  // @ts-expect-error sizes are objects of the dpi classes, not bare numbers
  await current.setSize(800);

  await current.onResized((resized) => void resized.payload.toLogical(2).width);
  await current.onMoved((moved) => void moved.payload.x);
  await current.onScaleChanged((changed) => void changed.payload.scaleFactor);
  await current.onThemeChanged((changed) => void (changed.payload === 'dark'));
  const named = await windows.Window.getByLabel('main');
  void named?.label;
  const unlisten = await current.onCloseRequested((request) => {
    if (!request.isPreventDefault()) request.preventDefault();
  });
  unlisten();
  await current.listen(api.event.EventName.WINDOW_MOVED, (moved) => void (moved.payload.x + moved.payload.y));
  await current.emitTo('main', 'hello');

  const made = new windows.Window('second', { title: 'Second', width: 400, height: 300, parent: current });
  await made.once('orvanta://created', () => {});
  await made.once('orvanta://error', (failed) => void failed.payload);
  const existing = new windows.Window('main', { skip: true });
  const all = await windows.getAllWindows();
  const labels: string[] = (await windows.Window.getAll()).map((window) => window.label);
  const monitors = await windows.availableMonitors();
  const scale: number | undefined = monitors[0]?.scaleFactor;
  const primary = await windows.primaryMonitor();
  const area: number | undefined = primary?.workArea.size.width;
  const here = await windows.currentMonitor();
  const at = await windows.monitorFromPoint(100, 100);
  const cursor: number = (await windows.cursorPosition()).x;
  const closing = new windows.CloseRequestedEvent({ event: 'orvanta://close-requested', id: 3, payload: null });
  void [label, logical, position, flags, theme, title, existing, all, labels, scale, area, here, at, cursor, closing];
}

async function useWebviews(): Promise<void> {
  const { webview, webviewWindow, window: windows } = window.__ORVANTA__;
  const current = webview.getCurrentWebview();
  const hostLabel: string = current.window.label;
  const size = await current.size();
  const where = await current.position();
  await current.setZoom(1.5);
  await current.setAutoResize(true);
  await current.reparent('main');
  await current.clearAllBrowsingData();
  await current.setFocus();
  const views = await webview.getAllWebviews();
  const found = await webview.Webview.getByLabel('main');
  const existing = new webview.Webview(windows.getCurrentWindow(), 'main', { skip: true });
  const popupByLabel = await webviewWindow.WebviewWindow.getByLabel('popup');
  const child = new webview.Webview(windows.getCurrentWindow(), 'panel', { url: 'panel.html', x: 0, y: 0, width: 200, height: 100 });
  await child.close();

  const both = webviewWindow.getCurrentWebviewWindow();
  const inner = await both.innerSize();
  const content = await both.size();
  const others = await webviewWindow.getAllWebviewWindows();
  const popup = new webviewWindow.WebviewWindow('popup', { url: 'popup.html', title: 'Popup', dragDropEnabled: false });
  await popup.once('orvanta://created', () => {});
  void [hostLabel, size, where, views, found, existing, popupByLabel, inner, content, others];
}

async function useOpener(): Promise<void> {
  const { opener } = window.__ORVANTA__;
  await opener.openUrl('https://example.org');
  await opener.openUrl(new URL('mailto:someone@example.org'));
  await opener.openPath('C:\\Users', 'explorer.exe');
  await opener.revealItemInDir('C:\\a.txt');
  await opener.revealItemInDir(['C:\\a.txt', 'C:\\b.txt']);
}

void [useCore, useApp, useDpi, useEvent, useImage, useMenu, useMocks, usePath, useTray, useWindow, useWebviews, useOpener];
