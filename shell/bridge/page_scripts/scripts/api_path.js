// The `path` namespace. Folder kinds come by their page-side names ("audioDir", ...), kind 1 first.
// BaseDirectory names each kind without "Dir" (Audio = 1, AppLog = 17) and each name is a function
// that resolves it.
const folder_kinds = $$folder_kinds$$;
const BaseDirectory = {};
const folder_functions = {};
folder_kinds.forEach((name, index) => {
  const kind = index + 1;
  BaseDirectory[name[0].toUpperCase() + name.slice(1, -'Dir'.length)] = kind;
  folder_functions[name] = async () => invoke('plugin:path|resolve_directory', { directory: kind });
});

const path = Object.freeze({
  BaseDirectory: Object.freeze(BaseDirectory),
  ...folder_functions,
  basename: async (path, ext) => invoke('plugin:path|basename', { path, ext }),
  delimiter: () => internals.plugins.path.delimiter,
  dirname: async (path) => invoke('plugin:path|dirname', { path }),
  extname: async (path) => invoke('plugin:path|extname', { path }),
  isAbsolute: async (path) => invoke('plugin:path|is_absolute', { path }),
  join: async (...paths) => invoke('plugin:path|join', { paths }),
  normalize: async (path) => invoke('plugin:path|normalize', { path }),
  resolve: async (...paths) => invoke('plugin:path|resolve', { paths }),
  resolveResource: async (resourcePath) =>
    invoke('plugin:path|resolve_directory', { directory: BaseDirectory.Resource, path: resourcePath }),
  sep: () => internals.plugins.path.sep,
});
