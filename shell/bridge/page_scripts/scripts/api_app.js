// The `app` namespace: the application's identity and its application-wide switches.
const BundleType = Object.freeze({
  Deb: 'deb',
  Rpm: 'rpm',
  AppImage: 'appimage',
  Msi: 'msi',
  Nsis: 'nsis',
  App: 'app',
  Dmg: 'dmg',
});

async function defaultWindowIcon() {
  const rid = await invoke('plugin:app|default_window_icon');
  return rid === null ? null : new Image(rid);
}

const app = Object.freeze({
  BundleType,
  defaultWindowIcon,
  fetchDataStoreIdentifiers: async () => invoke('plugin:app|fetch_data_store_identifiers'),
  getBundleType: async () => invoke('plugin:app|bundle_type'),
  getIdentifier: async () => invoke('plugin:app|identifier'),
  getName: async () => invoke('plugin:app|name'),
  getOrvantaVersion: async () => invoke('plugin:app|shell_version'),
  getVersion: async () => invoke('plugin:app|version'),
  hide: async () => invoke('plugin:app|app_hide'),
  removeDataStore: async (uuid) => invoke('plugin:app|remove_data_store', { uuid }),
  setDockVisibility: async (visible) => invoke('plugin:app|set_dock_visibility', { visible }),
  setTheme: async (theme) => invoke('plugin:app|set_app_theme', { theme }),
  show: async () => invoke('plugin:app|app_show'),
});
