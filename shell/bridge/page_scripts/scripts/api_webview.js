// The `webview` and `webviewWindow` namespaces: web views by label, in the window that holds them.

// A native web view by its label. Constructed without `skip`, it asks the native side to create
// the web view in `window` and then tells its own listeners of the creation or its failure.
class Webview {
  constructor(window, label, options = {}) {
    this.window = window;
    this.label = label;
    if (!options.skip) {
      create_native(this, 'plugin:webview|create_webview', {
        windowLabel: window.label,
        options: creation_options(label, options),
      });
    }
  }

  static getCurrent() {
    return getCurrentWebview();
  }

  static async getAll() {
    return getAllWebviews();
  }

  static async getByLabel(label) {
    return (await getAllWebviews()).find((webview) => webview.label === label) || null;
  }
}
add_methods(Webview.prototype, object_listening);

// One method per command on one web view ("webview_size" is `size`, "set_webview_zoom" is
// `setZoom`); creation is the constructors', and printing and the developer tools are not offered.
const webview_method_name = (command) =>
  camel_case(command.replace(/^webview_/, '').replace(/^set_webview_/, 'set_'));
const webview_methods = command_methods(
  'webview', ['create_webview', 'create_webview_window', 'get_all_webviews', 'print'], webview_method_name);
// `reparent` takes the new window, and sends its label.
const reparent_to = webview_methods.reparent;
webview_methods.reparent = function (window) {
  return reparent_to.call(this, typeof window === 'string' ? window : window.label);
};
add_methods(Webview.prototype, webview_methods);

function getCurrentWebview() {
  const { currentWindow, currentWebview } = current_labels();
  return new Webview(new Window(currentWindow.label, { skip: true }), currentWebview.label, { skip: true });
}

async function webview_entries() {
  if (mocked.windows !== null) return mocked.windows.map((label) => ({ label, windowLabel: label }));
  return query('webview', 'get_all_webviews', {});
}

async function getAllWebviews() {
  return (await webview_entries()).map(
    (entry) => new Webview(new Window(entry.windowLabel, { skip: true }), entry.label, { skip: true }));
}

const webview = Object.freeze({ Webview, getAllWebviews, getCurrentWebview });

// A window together with the one web view that fills it, under one label: the window's methods,
// and the web view's where the window has none of that name.
class WebviewWindow extends Window {
  constructor(label, options = {}) {
    super(label, { skip: true });
    if (!options.skip) {
      create_native(this, 'plugin:webview|create_webview_window', { options: creation_options(label, options) });
    }
  }

  static getCurrent() {
    return getCurrentWebviewWindow();
  }

  static async getAll() {
    return getAllWebviewWindows();
  }

  static async getByLabel(label) {
    return (await getAllWebviewWindows()).find((window) => window.label === label) || null;
  }
}
add_methods(
  WebviewWindow.prototype,
  Object.fromEntries(Object.entries(webview_methods).filter(([name]) => !(name in Window.prototype))),
);

function getCurrentWebviewWindow() {
  return new WebviewWindow(current_labels().currentWebview.label, { skip: true });
}

async function getAllWebviewWindows() {
  return (await webview_entries()).map((entry) => new WebviewWindow(entry.label, { skip: true }));
}

const webviewWindow = Object.freeze({ WebviewWindow, getAllWebviewWindows, getCurrentWebviewWindow });
