// The `window` namespace, and what windows and web views share: answers read by the native side's
// own table, listeners held by an object, and the creation of native windows and web views.

// For each command of the built-in groups: its argument keys and the shape of its answer.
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
  const reader = answer_readers[answer_shapes[group][command].answer];
  return reader ? reader(answer) : answer;
}

const camel_case = (name) => name.replace(/_([a-z])/g, (_, letter) => letter.toUpperCase());

// The labels this document runs in, unless the testing aids say otherwise.
function current_labels() {
  if (mocked.windows === null) return internals.metadata;
  const label = mocked.windows[0];
  return { currentWindow: { label }, currentWebview: { label } };
}

// Creation and its failure are told only to the object that asked: these two names never reach the
// native side, and an object's listeners for them stay on the object.
const created_event = event_prefix + 'created';
const error_event = event_prefix + 'error';
const is_creation_event = (name) => name === created_event || name === error_event;
const own_listeners = new WeakMap();

function listeners_of(object, name) {
  let table = own_listeners.get(object);
  if (!table) own_listeners.set(object, (table = new Map_()));
  if (!map_has(table, name)) map_set(table, name, []);
  return map_get(table, name);
}

function listen_on_object(object, name, handler) {
  const list = listeners_of(object, name);
  list.push(handler);
  return async () => {
    const index = list.indexOf(handler);
    if (index !== -1) list.splice(index, 1);
  };
}

function deliver_to_object(object, name, payload) {
  for (const handler of listeners_of(object, name).slice()) handler({ event: name, id: -1, payload });
}

function create_native(object, command, args) {
  invoke(command, args).then(
    () => deliver_to_object(object, created_event),
    (failure) => deliver_to_object(object, error_event, failure),
  );
}

// The options of a window or web view to create: its label added, its parent reduced to a label.
function creation_options(label, options) {
  const given = { ...options, label };
  delete given.skip;
  if (given.parent !== undefined && given.parent !== null && typeof given.parent !== 'string') {
    given.parent = given.parent.label;
  }
  return given;
}

function listener_kind(object) {
  if (object instanceof WebviewWindow) return 'WebviewWindow';
  return object instanceof Window ? 'Window' : 'Webview';
}

// listen, once, emit and emitTo of objects that stand for native windows and web views.
const object_listening = {
  async listen(name, handler) {
    if (is_creation_event(name)) return listen_on_object(this, name, handler);
    return listen(name, handler, { target: { kind: listener_kind(this), label: this.label } });
  },

  async once(name, handler) {
    if (is_creation_event(name)) {
      const unlisten = listen_on_object(this, name, (data) => {
        unlisten();
        handler(data);
      });
      return unlisten;
    }
    return once(name, handler, { target: { kind: listener_kind(this), label: this.label } });
  },

  async emit(name, payload) {
    if (is_creation_event(name)) return deliver_to_object(this, name, payload);
    return emit(name, payload);
  },

  async emitTo(target, name, payload) {
    if (is_creation_event(name)) return deliver_to_object(this, name, payload);
    return emitTo(target, name, payload);
  },
};

function add_methods(prototype, methods) {
  for (const [name, method] of Object.entries(methods)) {
    Object.defineProperty(prototype, name, { value: method, writable: true, configurable: true });
  }
}

const UserAttentionType = Object.freeze({ Critical: 1, Informational: 2 });

const ProgressBarStatus = Object.freeze({
  None: 'none',
  Normal: 'normal',
  Indeterminate: 'indeterminate',
  Paused: 'paused',
  Error: 'error',
});

const EffectState = Object.freeze({
  FollowsWindowActiveState: 'followsWindowActiveState',
  Active: 'active',
  Inactive: 'inactive',
});

const Effect = Object.freeze({
  AppearanceBased: 'appearanceBased',
  Light: 'light',
  Dark: 'dark',
  MediumLight: 'mediumLight',
  UltraDark: 'ultraDark',
  Titlebar: 'titlebar',
  Selection: 'selection',
  Menu: 'menu',
  Popover: 'popover',
  Sidebar: 'sidebar',
  HeaderView: 'headerView',
  Sheet: 'sheet',
  WindowBackground: 'windowBackground',
  HudWindow: 'hudWindow',
  FullScreenUI: 'fullScreenUI',
  Tooltip: 'tooltip',
  ContentBackground: 'contentBackground',
  UnderWindowBackground: 'underWindowBackground',
  UnderPageBackground: 'underPageBackground',
  Mica: 'mica',
  MicaDark: 'micaDark',
  MicaLight: 'micaLight',
  Blur: 'blur',
  Acrylic: 'acrylic',
  Tabbed: 'tabbed',
  TabbedDark: 'tabbedDark',
  TabbedLight: 'tabbedLight',
});

// Handed to close-requested listeners: the window is destroyed after them unless one prevents it.
class CloseRequestedEvent {
  #prevented = false;

  constructor(event) {
    this.event = event.event;
    this.id = event.id;
  }

  preventDefault() {
    this.#prevented = true;
  }

  isPreventDefault() {
    return this.#prevented;
  }
}

// A native window by its label. Constructed without `skip`, it asks the native side to create the
// window and then tells its own listeners of the creation or its failure.
class Window {
  constructor(label, options = {}) {
    this.label = label;
    if (!options.skip) {
      create_native(this, 'plugin:window|create', { options: creation_options(label, options) });
    }
  }

  static getCurrent() {
    return getCurrentWindow();
  }

  static async getAll() {
    return getAllWindows();
  }

  static async getByLabel(label) {
    return (await getAllWindows()).find((window) => window.label === label) || null;
  }

  async onResized(handler) {
    return this.listen(EventName.WINDOW_RESIZED, (data) =>
      handler({ ...data, payload: new PhysicalSize(data.payload.width, data.payload.height) }));
  }

  async onMoved(handler) {
    return this.listen(EventName.WINDOW_MOVED, (data) =>
      handler({ ...data, payload: new PhysicalPosition(data.payload.x, data.payload.y) }));
  }

  async onScaleChanged(handler) {
    return this.listen(EventName.WINDOW_SCALE_FACTOR_CHANGED, handler);
  }

  async onThemeChanged(handler) {
    return this.listen(EventName.WINDOW_THEME_CHANGED, handler);
  }

  // The native side keeps the window open while a page listens; the page closes it after its
  // handler unless that prevented it.
  async onCloseRequested(handler) {
    return this.listen(EventName.WINDOW_CLOSE_REQUESTED, async (data) => {
      const request = new CloseRequestedEvent(data);
      await handler(request);
      if (!request.isPreventDefault()) await this.destroy();
    });
  }
}
add_methods(Window.prototype, object_listening);

// One method per command on one window; the commands about the whole desktop are functions of the
// namespace, creation is the constructor's, and the title bar's toggle is the drag region's alone.
const desktop_commands = ['create', 'get_all_windows', 'current_monitor', 'primary_monitor', 'monitor_from_point',
                          'available_monitors', 'cursor_position'];
const image_arguments = ['set_icon', 'set_overlay_icon'];

function command_methods(group, skipped, method_name) {
  const methods = {};
  for (const [command, entry] of Object.entries(answer_shapes[group])) {
    if (command.startsWith('internal_') || skipped.includes(command)) continue;
    const key = entry.arguments[0];
    const convert = image_arguments.includes(command) ? transformImage : (value) => value;
    methods[method_name(command)] = function (value) {
      const args = { label: this.label };
      if (key !== undefined) args[key] = convert(value);
      return query(group, command, args);
    };
  }
  return methods;
}
add_methods(Window.prototype, command_methods('window', desktop_commands, camel_case));

function getCurrentWindow() {
  return new Window(current_labels().currentWindow.label, { skip: true });
}

async function getAllWindows() {
  const labels = mocked.windows !== null ? mocked.windows : await query('window', 'get_all_windows', {});
  return labels.map((label) => new Window(label, { skip: true }));
}

const on_current_window = (command, args = {}) =>
  query('window', command, { label: current_labels().currentWindow.label, ...args });

const window_namespace = Object.freeze({
  CloseRequestedEvent,
  Effect,
  EffectState,
  LogicalPosition,
  LogicalSize,
  PhysicalPosition,
  PhysicalSize,
  ProgressBarStatus,
  UserAttentionType,
  Window,
  availableMonitors: () => on_current_window('available_monitors'),
  currentMonitor: () => on_current_window('current_monitor'),
  cursorPosition: () => on_current_window('cursor_position'),
  getAllWindows,
  getCurrentWindow,
  monitorFromPoint: (x, y) => on_current_window('monitor_from_point', { x, y }),
  primaryMonitor: () => on_current_window('primary_monitor'),
});
