// The link opener's part of the global API object, added only where that object exists.
(function () {
  const api = window[$$global_api_object$$];
  if (!api) return;
  const internals = window[$$internals_object$$];

  // `with` is a keyword, so the program's parameter has another name; left out, it stays unsent.
  async function openUrl(url, program) {
    await internals.invoke('plugin:opener|open_url', { url, with: program });
  }

  async function openPath(path, program) {
    await internals.invoke('plugin:opener|open_path', { path, with: program });
  }

  async function revealItemInDir(paths) {
    const list = typeof paths === 'string' ? [paths] : paths;
    return internals.invoke('plugin:opener|reveal_item_in_dir', { paths: list });
  }

  // Defined with only a value: read-only, hidden from enumeration and not deletable.
  Object.defineProperty(api, 'opener', { value: Object.freeze({ openUrl, openPath, revealItemInDir }) });
})();
