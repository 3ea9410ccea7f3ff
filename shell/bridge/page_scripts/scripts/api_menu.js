// The `menu` namespace: menus and their items, held by the native side. Every call names its
// target by resource id and kind, as the menu group checks both.

// An item as the native side takes it: an existing one as its [rid, kind] pair, new ones as their
// options (with icons as image ids and nested items the same way).
function item_argument(item) {
  if (item instanceof MenuItemBase) return [item.rid, item.kind];
  return menu_options(item);
}

function menu_options(options) {
  if (options === null || typeof options !== 'object') return options;
  const given = { ...options };
  delete given.action;  // page functions stay in the page
  if ('icon' in given) given.icon = transformImage(given.icon);
  if (Array.isArray(given.items)) given.items = given.items.map(item_argument);
  return given;
}

// The native side answers a new item with its [rid, id]; a bare id is taken as the rid.
function rid_and_id(answer) {
  return Array.isArray(answer) ? answer : [answer, undefined];
}

class MenuItemBase extends Resource {
  #kind;
  #id;

  constructor(rid, id, kind) {
    super(rid);
    this.#id = id;
    this.#kind = kind;
  }

  get id() {
    return this.#id;
  }

  get kind() {
    return this.#kind;
  }

  // A new item of this class's kind; the native side answers its [rid, id].
  static async new(options = {}) {
    const [rid, id] = rid_and_id(
      await invoke('plugin:menu|new', { kind: this.kind, options: menu_options(options) }));
    return new this(rid, id);
  }
}

function item_call(item, command, args = {}) {
  return invoke(`plugin:menu|${command}`, { rid: item.rid, kind: item.kind, ...args });
}

// Members each kind of item offers, added to the classes below.
const text_methods = {
  async text() {
    return item_call(this, 'text');
  },
  async setText(text) {
    return item_call(this, 'set_text', { text });
  },
};

const enabled_methods = {
  async isEnabled() {
    return item_call(this, 'is_enabled');
  },
  async setEnabled(enabled) {
    return item_call(this, 'set_enabled', { enabled });
  },
};

const accelerator_methods = {
  async setAccelerator(accelerator) {
    return item_call(this, 'set_accelerator', { accelerator });
  },
};

const item_list_methods = {
  async append(items) {
    return item_call(this, 'append', { items: [].concat(items).map(item_argument) });
  },
  async prepend(items) {
    return item_call(this, 'prepend', { items: [].concat(items).map(item_argument) });
  },
  async insert(items, position) {
    return item_call(this, 'insert', { items: [].concat(items).map(item_argument), position });
  },
  async remove(item) {
    return item_call(this, 'remove', { item: [item.rid, item.kind] });
  },
  async removeAt(position) {
    const reference = await item_call(this, 'remove_at', { position });
    return reference === null ? null : itemFromKind(reference);
  },
  async items() {
    return (await item_call(this, 'items')).map(itemFromKind);
  },
  async get(id) {
    const reference = await item_call(this, 'get', { id });
    return reference === null ? null : itemFromKind(reference);
  },
  async popup(at, window) {
    const label = window === undefined || window === null ? null : typeof window === 'string' ? window : window.label;
    return item_call(this, 'popup', { window: label, at: at === undefined ? null : at });
  },
};

class MenuItem extends MenuItemBase {
  static kind = 'MenuItem';

  constructor(rid, id) {
    super(rid, id, 'MenuItem');
  }
}
add_methods(MenuItem.prototype, { ...text_methods, ...enabled_methods, ...accelerator_methods });

class CheckMenuItem extends MenuItemBase {
  static kind = 'Check';

  constructor(rid, id) {
    super(rid, id, 'Check');
  }

  async isChecked() {
    return item_call(this, 'is_checked');
  }

  async setChecked(checked) {
    return item_call(this, 'set_checked', { checked });
  }
}
add_methods(CheckMenuItem.prototype, { ...text_methods, ...enabled_methods, ...accelerator_methods });

class IconMenuItem extends MenuItemBase {
  static kind = 'Icon';

  constructor(rid, id) {
    super(rid, id, 'Icon');
  }

  async setIcon(icon) {
    return item_call(this, 'set_icon', { icon: transformImage(icon) });
  }
}
add_methods(IconMenuItem.prototype, { ...text_methods, ...enabled_methods, ...accelerator_methods });

class PredefinedMenuItem extends MenuItemBase {
  static kind = 'Predefined';

  constructor(rid, id) {
    super(rid, id, 'Predefined');
  }
}
add_methods(PredefinedMenuItem.prototype, text_methods);

class Submenu extends MenuItemBase {
  static kind = 'Submenu';

  constructor(rid, id) {
    super(rid, id, 'Submenu');
  }

  async setAsWindowsMenuForNSApp() {
    return item_call(this, 'set_as_windows_menu_for_nsapp');
  }

  async setAsHelpMenuForNSApp() {
    return item_call(this, 'set_as_help_menu_for_nsapp');
  }
}
add_methods(Submenu.prototype, { ...text_methods, ...enabled_methods, ...item_list_methods });

class Menu extends MenuItemBase {
  static kind = 'Menu';

  constructor(rid, id) {
    super(rid, id, 'Menu');
  }

  // The menu that a window shell offers by default.
  static async default() {
    const [rid, id] = rid_and_id(await invoke('plugin:menu|create_default'));
    return new Menu(rid, id);
  }

  async setAsAppMenu() {
    const previous = await item_call(this, 'set_as_app_menu');
    return previous === null || previous === undefined ? null : itemFromKind(previous);
  }

  async setAsWindowMenu(window) {
    const label = window === undefined || window === null ? null : typeof window === 'string' ? window : window.label;
    const previous = await item_call(this, 'set_as_window_menu', { window: label });
    return previous === null || previous === undefined ? null : itemFromKind(previous);
  }
}
add_methods(Menu.prototype, item_list_methods);

// The names of the system's own menu icons.
const NativeIcon = Object.freeze(Object.fromEntries([
  'Add', 'Advanced', 'Bluetooth', 'Bookmarks', 'Caution', 'ColorPanel', 'ColumnView', 'Computer',
  'EnterFullScreen', 'Everyone', 'ExitFullScreen', 'FlowView', 'Folder', 'FolderBurnable', 'FolderSmart',
  'FollowLinkFreestanding', 'FontPanel', 'GoLeft', 'GoRight', 'Home', 'IChatTheater', 'IconView', 'Info',
  'InvalidDataFreestanding', 'LeftFacingTriangle', 'ListView', 'LockLocked', 'LockUnlocked', 'MenuMixedState',
  'MenuOnState', 'MobileMe', 'MultipleDocuments', 'Network', 'Path', 'PreferencesGeneral', 'QuickLook',
  'RefreshFreestanding', 'Refresh', 'Remove', 'RevealFreestanding', 'RightFacingTriangle', 'Share',
  'Slideshow', 'SmartBadge', 'StatusAvailable', 'StatusNone', 'StatusPartiallyAvailable', 'StatusUnavailable',
  'StopProgressFreestanding', 'StopProgress', 'TrashEmpty', 'TrashFull', 'User', 'UserAccounts', 'UserGroup',
  'UserGuest',
].map((name) => [name, name])));

const item_classes = { Menu, MenuItem, Predefined: PredefinedMenuItem, Submenu, Check: CheckMenuItem, Icon: IconMenuItem };

// The object for an item that the native side names by [rid, kind] (or [rid, id, kind]).
function itemFromKind(reference) {
  const [rid, id, kind] = reference.length === 2 ? [reference[0], undefined, reference[1]] : reference;
  const ItemClass = item_classes[kind];
  if (!ItemClass) throw new TypeError(`unknown menu item kind ${JSON.stringify(kind)}`);
  return new ItemClass(rid, id);
}

const menu = Object.freeze({
  CheckMenuItem,
  IconMenuItem,
  Menu,
  MenuItem,
  NativeIcon,
  PredefinedMenuItem,
  Submenu,
  itemFromKind,
});
