// The `tray` namespace: icons in the system's notification area, held by the native side.
function tray_options(options) {
  const given = { ...options };
  delete given.action;  // the channel below carries the tray's events instead
  if ('icon' in given) given.icon = transformImage(given.icon);
  if (given.menu instanceof MenuItemBase) given.menu = [given.menu.rid, given.menu.kind];
  return given;
}

class TrayIcon extends Resource {
  #id;

  constructor(rid, id) {
    super(rid);
    this.#id = id;
  }

  get id() {
    return this.#id;
  }

  // The tray's events arrive on a channel, for the `action` of the options.
  static async new(options = {}) {
    const handler = new Channel(options.action);
    const [rid, id] = rid_and_id(await invoke('plugin:tray|new', { options: tray_options(options), handler }));
    return new TrayIcon(rid, id);
  }

  static async getById(id) {
    const rid = await invoke('plugin:tray|get_by_id', { id });
    return rid === null ? null : new TrayIcon(rid, id);
  }

  static async removeById(id) {
    return invoke('plugin:tray|remove_by_id', { id });
  }

  async setIcon(icon) {
    return invoke('plugin:tray|set_icon', { rid: this.rid, icon: transformImage(icon) });
  }

  async setMenu(menu) {
    const reference = menu === null || menu === undefined ? null : [menu.rid, menu.kind];
    return invoke('plugin:tray|set_menu', { rid: this.rid, menu: reference });
  }

  async setTooltip(tooltip) {
    return invoke('plugin:tray|set_tooltip', { rid: this.rid, tooltip });
  }

  async setTitle(title) {
    return invoke('plugin:tray|set_title', { rid: this.rid, title });
  }

  async setVisible(visible) {
    return invoke('plugin:tray|set_visible', { rid: this.rid, visible });
  }

  async setTempDirPath(path) {
    return invoke('plugin:tray|set_temp_dir_path', { rid: this.rid, path });
  }

  async setIconAsTemplate(asTemplate) {
    return invoke('plugin:tray|set_icon_as_template', { rid: this.rid, asTemplate });
  }

  async setShowMenuOnLeftClick(onLeft) {
    return invoke('plugin:tray|set_show_menu_on_left_click', { rid: this.rid, onLeft });
  }
}

const tray = Object.freeze({ TrayIcon });
