// The message channel: `window.ipc.postMessage(text)` hands one text to the web view's script-to-native
// message port. The port and its function are taken here, before any page script runs, and called
// through a `Reflect.apply` taken at the same moment: the texts carry the invoke key, and a page that
// later replaces the port (`window.chrome.webview` on WebView2), its member or
// `Function.prototype.call` never sees them.
(function () {
  'use strict';
  const apply = Reflect.apply;
  const port = $$message_port$$;
  const send = port && port.postMessage;
  function postMessage(text) {
    // Whatever a page puts where the port was later is the page's own, never the platform's.
    if (typeof send !== 'function') {
      throw new Error('Orvanta bridge: this document has no message channel');
    }
    apply(send, port, [text]);
  }
  Object.defineProperty(window, 'ipc', { value: Object.freeze({ postMessage }) });
})();
