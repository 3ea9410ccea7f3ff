// The message channel: `window.ipc.postMessage(text)` hands one text to the web view's script-to-native
// message port. The port is taken before any page script runs, so a page cannot slip its own function
// under the bridge and read the messages (they carry the invoke key).
(function () {
  const port = window.chrome && window.chrome.webview;
  const send = port && port.postMessage;
  function postMessage(text) {
    if (send) {
      send.call(port, text);
      return;
    }
    // No port at document creation: the platform installs it later, so look again at send time.
    window.chrome.webview.postMessage(text);
  }
  Object.defineProperty(window, 'ipc', { value: Object.freeze({ postMessage }) });
})();
