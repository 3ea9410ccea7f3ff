// The labels of the window and of the web view that this document runs in.
Object.defineProperty(window[$$internals_object$$], 'metadata', {
  value: {
    currentWindow: { label: $$window_label$$ },
    currentWebview: { label: $$webview_label$$ },
  },
});
