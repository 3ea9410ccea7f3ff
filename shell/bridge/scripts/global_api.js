// The page-facing library: namespaces of thin wrappers around the bridge's `invoke`.
var __ORVANTA_GLOBAL_API__ = (function () {
  'use strict';
  const internals = window[$$internals_object$$];
  const marker_property = $$marker_property$$;
  const to_ipc_hook = $$to_ipc_hook$$;
  const channel_argument_prefix = $$channel_argument_prefix$$;
  // Taken before page scripts run: messages held back by a Channel pass through these.
  const uncurry = Function.prototype.bind.bind(Function.prototype.call);
  const Map_ = Map;
  const map_get = uncurry(Map.prototype.get);
  const map_set = uncurry(Map.prototype.set);
  const map_has = uncurry(Map.prototype.has);
  const map_delete = uncurry(Map.prototype.delete);

  function invoke(cmd, args = {}, options) {
    return internals.invoke(cmd, args, options);
  }

  function transformCallback(callback, once = false) {
    return internals.transformCallback(callback, once);
  }

  function convertFileSrc(file_path, protocol = 'asset') {
    return internals.convertFileSrc(file_path, protocol);
  }

  function isOrvanta() {
    return !!globalThis[marker_property];
  }

  // A stream from the native side. Messages carry their index and may overtake each other, so each
  // one waits until all before it have been handed over; the end marker closes the stream only then.
  class Channel {
    #handler = () => {};
    #next_index = 0;
    #early = new Map_();
    #end_index = null;

    constructor(handler) {
      if (handler) this.#handler = handler;
      this.id = transformCallback((data) => this.#receive(data));
    }

    #receive(data) {
      const index = data.index;
      if (data.end) {
        this.#end_index = index;
      } else if (index === this.#next_index) {
        this.#deliver(data.message);
        while (map_has(this.#early, this.#next_index)) {
          const message = map_get(this.#early, this.#next_index);
          map_delete(this.#early, this.#next_index);
          this.#deliver(message);
        }
      } else if (index > this.#next_index) {
        map_set(this.#early, index, data.message);
      }
      if (this.#end_index === this.#next_index) internals.unregisterCallback(this.id);
    }

    #deliver(message) {
      this.#next_index += 1;
      this.#handler(message);
    }

    set onmessage(handler) {
      this.#handler = handler;
    }

    get onmessage() {
      return this.#handler;
    }

    [to_ipc_hook]() {
      return channel_argument_prefix + this.id;
    }

    toJSON() {
      return this[to_ipc_hook]();
    }
  }

  class Resource {
    #rid;

    constructor(rid) {
      this.#rid = rid;
    }

    get rid() {
      return this.#rid;
    }

    async close() {
      return invoke('plugin:resources|close', { rid: this.rid });
    }
  }

  class PluginListener {
    constructor(plugin, event, channelId) {
      this.plugin = plugin;
      this.event = event;
      this.channelId = channelId;
    }

    async unregister() {
      return invoke(`plugin:${this.plugin}|remove_listener`, {
        event: this.event,
        channelId: this.channelId,
      });
    }
  }

  async function addPluginListener(plugin, event, handler) {
    const channel = new Channel(handler);
    await invoke(`plugin:${plugin}|registerListener`, { event, handler: channel });
    return new PluginListener(plugin, event, channel.id);
  }

  async function checkPermissions(plugin) {
    return invoke(`plugin:${plugin}|check_permissions`, {});
  }

  async function requestPermissions(plugin) {
    return invoke(`plugin:${plugin}|request_permissions`, {});
  }

  const core = Object.freeze({
    Channel,
    PluginListener,
    Resource,
    SERIALIZE_TO_IPC_FN: to_ipc_hook,
    addPluginListener,
    checkPermissions,
    convertFileSrc,
    invoke,
    isOrvanta,
    requestPermissions,
    transformCallback,
  });

  const app = Object.freeze({
    getIdentifier: () => invoke('plugin:app|identifier'),
    getName: () => invoke('plugin:app|name'),
    getOrvantaVersion: () => invoke('plugin:app|shell_version'),
    getVersion: () => invoke('plugin:app|version'),
  });

  // Folder kinds by their page-side names ("audioDir", ...), kind 1 first. BaseDirectory names each
  // kind without "Dir" (Audio = 1, AppLog = 17) and each name is a function that resolves it.
  const folder_kinds = $$folder_kinds$$;
  const BaseDirectory = {};
  const folder_functions = {};
  folder_kinds.forEach((name, index) => {
    const kind = index + 1;
    BaseDirectory[name[0].toUpperCase() + name.slice(1, -'Dir'.length)] = kind;
    folder_functions[name] = async () => invoke('plugin:path|resolve_directory', { directory: kind });
  });

  const path = Object.freeze({
    BaseDirectory: Object.freeze(BaseDirectory),
    ...folder_functions,
    basename: async (path, ext) => invoke('plugin:path|basename', { path, ext }),
    delimiter: () => internals.plugins.path.delimiter,
    dirname: async (path) => invoke('plugin:path|dirname', { path }),
    extname: async (path) => invoke('plugin:path|extname', { path }),
    isAbsolute: async (path) => invoke('plugin:path|is_absolute', { path }),
    join: async (...paths) => invoke('plugin:path|join', { paths }),
    normalize: async (path) => invoke('plugin:path|normalize', { path }),
    resolve: async (...paths) => invoke('plugin:path|resolve', { paths }),
    resolveResource: async (resourcePath) =>
      invoke('plugin:path|resolve_directory', { directory: BaseDirectory.Resource, path: resourcePath }),
    sep: () => internals.plugins.path.sep,
  });

  // Events: listeners are page callbacks that the native side names by event id.
  const event_prefix = $$event_prefix$$;
  const EventName = Object.freeze({
    WINDOW_RESIZED: event_prefix + 'resize',
    WINDOW_MOVED: event_prefix + 'move',
    WINDOW_CLOSE_REQUESTED: event_prefix + 'close-requested',
    WINDOW_DESTROYED: event_prefix + 'destroyed',
    WINDOW_FOCUS: event_prefix + 'focus',
    WINDOW_BLUR: event_prefix + 'blur',
    WINDOW_SCALE_FACTOR_CHANGED: event_prefix + 'scale-change',
    WINDOW_THEME_CHANGED: event_prefix + 'theme-changed',
    WINDOW_CREATED: event_prefix + 'window-created',
    WEBVIEW_CREATED: event_prefix + 'webview-created',
    DRAG_ENTER: event_prefix + 'drag-enter',
    DRAG_OVER: event_prefix + 'drag-over',
    DRAG_DROP: event_prefix + 'drag-drop',
    DRAG_LEAVE: event_prefix + 'drag-leave',
  });

  function unregister_listener(event, event_id) {
    window[$$event_group_internals$$].unregisterListener(event, event_id);
  }

  function listener_target(options) {
    const target = options && options.target;
    if (typeof target === 'object' && target !== null) return target;
    if (typeof target === 'string') return { kind: 'AnyLabel', label: target };
    return { kind: 'Any' };
  }

  async function listen(event, handler, options) {
    const target = listener_target(options);
    const eventId = await invoke('plugin:event|listen', { event, target, handler: transformCallback(handler) });
    return async () => {
      unregister_listener(event, eventId);
      return invoke('plugin:event|unlisten', { event, eventId });
    };
  }

  // The listener goes before the handler runs, so a handler that throws still ran only once.
  async function once(event, handler, options) {
    return listen(
      event,
      (data) => {
        unregister_listener(event, data.id);
        invoke('plugin:event|unlisten', { event, eventId: data.id }).catch(() => {});
        handler(data);
      },
      options,
    );
  }

  async function emit(event, payload) {
    await invoke('plugin:event|emit', { event, payload });
  }

  async function emitTo(target, event, payload) {
    const aimed = typeof target === 'string' ? { kind: 'AnyLabel', label: target } : target;
    await invoke('plugin:event|emit_to', { target: aimed, event, payload });
  }

  const event = Object.freeze({ EventName, emit, emitTo, listen, once });


  // Sizes and positions: physical pixels as the native side answers them, logical ones before the
  // scale factor.
  class LogicalSize {
    constructor(width, height) {
      this.type = 'Logical';
      this.width = width;
      this.height = height;
    }

    toLogical() {
      return this;
    }

    toPhysical(scaleFactor) {
      return new PhysicalSize(this.width * scaleFactor, this.height * scaleFactor);
    }
  }

  class PhysicalSize {
    constructor(width, height) {
      this.type = 'Physical';
      this.width = width;
      this.height = height;
    }

    toLogical(scaleFactor) {
      return new LogicalSize(this.width / scaleFactor, this.height / scaleFactor);
    }

    toPhysical() {
      return this;
    }
  }

  class LogicalPosition {
    constructor(x, y) {
      this.type = 'Logical';
      this.x = x;
      this.y = y;
    }

    toLogical() {
      return this;
    }

    toPhysical(scaleFactor) {
      return new PhysicalPosition(this.x * scaleFactor, this.y * scaleFactor);
    }
  }

  class PhysicalPosition {
    constructor(x, y) {
      this.type = 'Physical';
      this.x = x;
      this.y = y;
    }

    toLogical(scaleFactor) {
      return new LogicalPosition(this.x / scaleFactor, this.y / scaleFactor);
    }

    toPhysical() {
      return this;
    }
  }

  // Either kind of size or position, converted on demand.
  class Size {
    constructor(size) {
      this.size = size;
    }

    toLogical(scaleFactor) {
      return this.size.toLogical(scaleFactor);
    }

    toPhysical(scaleFactor) {
      return this.size.toPhysical(scaleFactor);
    }
  }

  class Position {
    constructor(position) {
      this.position = position;
    }

    toLogical(scaleFactor) {
      return this.position.toLogical(scaleFactor);
    }

    toPhysical(scaleFactor) {
      return this.position.toPhysical(scaleFactor);
    }
  }

  const dpi = Object.freeze({ LogicalPosition, LogicalSize, PhysicalPosition, PhysicalSize, Position, Size });

  // Which shape each window and web view command answers with: the native side's own table.
  const answer_shapes = $$window_answer_shapes$$;

  function monitor_of(value) {
    if (value === null) return null;
    return {
      name: value.name,
      scaleFactor: value.scaleFactor,
      size: new PhysicalSize(value.size.width, value.size.height),
      position: new PhysicalPosition(value.position.x, value.position.y),
      workArea: {
        size: new PhysicalSize(value.workArea.size.width, value.workArea.size.height),
        position: new PhysicalPosition(value.workArea.position.x, value.workArea.position.y),
      },
    };
  }

  const answer_readers = {
    size: (value) => new PhysicalSize(value.width, value.height),
    position: (value) => new PhysicalPosition(value.x, value.y),
    monitor: monitor_of,
    monitors: (value) => value.map(monitor_of),
  };

  async function query(group, command, args) {
    const answer = await invoke(`plugin:${group}|${command}`, args);
    const reader = answer_readers[answer_shapes[group][command]];
    return reader ? reader(answer) : answer;
  }

  const camel_case = (name) => name.replace(/_([a-z])/g, (_, letter) => letter.toUpperCase());
  const current_labels = () => internals.metadata;

  // A handle on a native window by its label; making windows comes with the window commands that
  // create them.
  class Window {
    constructor(label) {
      this.label = label;
    }

    static getCurrent() {
      return getCurrentWindow();
    }

    static async getAll() {
      return getAllWindows();
    }
  }

  // The commands about the whole desktop are functions of the namespace; the title bar's toggle is
  // the drag region's alone.
  const desktop_commands = ['get_all_windows', 'current_monitor', 'primary_monitor', 'monitor_from_point',
                            'available_monitors', 'cursor_position'];
  for (const command of Object.keys(answer_shapes.window)) {
    if (command.startsWith('internal_') || desktop_commands.includes(command)) continue;
    Object.defineProperty(Window.prototype, camel_case(command), {
      value: function () {
        return query('window', command, { label: this.label });
      },
    });
  }

  function getCurrentWindow() {
    return new Window(current_labels().currentWindow.label);
  }

  async function getAllWindows() {
    const labels = await query('window', 'get_all_windows', {});
    return labels.map((label) => new Window(label));
  }

  const on_current_window = (command, args = {}) =>
    query('window', command, { label: current_labels().currentWindow.label, ...args });

  const window_namespace = Object.freeze({
    LogicalPosition,
    LogicalSize,
    PhysicalPosition,
    PhysicalSize,
    Window,
    availableMonitors: () => on_current_window('available_monitors'),
    currentMonitor: () => on_current_window('current_monitor'),
    cursorPosition: () => on_current_window('cursor_position'),
    getAllWindows,
    getCurrentWindow,
    monitorFromPoint: (x, y) => on_current_window('monitor_from_point', { x, y }),
    primaryMonitor: () => on_current_window('primary_monitor'),
  });

  // A handle on a web view by its label, in the window that holds it.
  class Webview {
    constructor(window, label) {
      this.window = window;
      this.label = label;
    }

    position() {
      return query('webview', 'webview_position', { label: this.label });
    }

    size() {
      return query('webview', 'webview_size', { label: this.label });
    }
  }

  function getCurrentWebview() {
    const { currentWindow, currentWebview } = current_labels();
    return new Webview(new Window(currentWindow.label), currentWebview.label);
  }

  async function getAllWebviews() {
    const entries = await query('webview', 'get_all_webviews', {});
    return entries.map((entry) => new Webview(new Window(entry.windowLabel), entry.label));
  }

  const webview = Object.freeze({ Webview, getAllWebviews, getCurrentWebview });

  const api = {};
  for (const [name, value] of Object.entries({ app, core, dpi, event, path, webview, window: window_namespace })) {
    Object.defineProperty(api, name, { value, enumerable: true });
  }
  return api;
})();
window[$$global_api_object$$] = __ORVANTA_GLOBAL_API__;
