// The global API object itself: one read-only member per namespace.
const api = {};
for (const [name, value] of Object.entries({
  app, core, dpi, event, image, menu, mocks, path, tray, webview, webviewWindow, window: window_namespace,
})) {
  Object.defineProperty(api, name, { value, enumerable: true });
}
return api;
