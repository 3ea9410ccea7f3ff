// The global API object's `core` namespace, and what every later namespace shares: the one road to
// the bridge's `invoke`, which the testing aids may turn aside for this page's own view.
const internals = window[$$internals_object$$];
const marker_property = $$marker_property$$;
const to_ipc_hook = $$to_ipc_hook$$;
const channel_argument_prefix = $$channel_argument_prefix$$;
const scheme_host_suffix = $$scheme_host_suffix$$;
const localhost = $$localhost$$;
// Taken before page scripts run: messages held back by a Channel pass through these.
const uncurry = Function.prototype.bind.bind(Function.prototype.call);
const Map_ = Map;
const Promise_ = Promise;
const map_get = uncurry(Map.prototype.get);
const map_set = uncurry(Map.prototype.set);
const map_has = uncurry(Map.prototype.has);
const map_delete = uncurry(Map.prototype.delete);

// What the testing aids have replaced. A mock only changes what this page's library answers; the
// bridge's own members stay read-only, so a mocked page never reaches the native side without the
// invoke key, nor past the permission table.
const mocked = { ipc: null, os_name: null, windows: null };

function invoke(cmd, args = {}, options) {
  const handler = mocked.ipc;
  if (handler) {
    return new Promise_((resolve, reject) => {
      try {
        Promise_.resolve(handler(cmd, args)).then(resolve, reject);
      } catch (failure) {
        reject(failure);
      }
    });
  }
  return internals.invoke(cmd, args, options);
}

function transformCallback(callback, once = false) {
  return internals.transformCallback(callback, once);
}

function convertFileSrc(file_path, protocol = 'asset') {
  if (mocked.os_name === null) return internals.convertFileSrc(file_path, protocol);
  const path = encodeURIComponent(file_path);
  return mocked.os_name === 'windows' || mocked.os_name === 'android'
    ? `http://${protocol}${scheme_host_suffix}/${path}`
    : `${protocol}://${localhost}/${path}`;
}

function isOrvanta() {
  return !!globalThis[marker_property];
}

// A stream from the native side. Messages carry their index and may overtake each other, so each
// one waits until all before it have been handed over; the end marker closes the stream only then.
class Channel {
  #handler = () => {};
  #next_index = 0;
  #early = new Map_();
  #end_index = null;

  constructor(handler) {
    if (handler) this.#handler = handler;
    this.id = transformCallback((data) => this.#receive(data));
  }

  #receive(data) {
    const index = data.index;
    if (data.end) {
      this.#end_index = index;
    } else if (index === this.#next_index) {
      this.#deliver(data.message);
      while (map_has(this.#early, this.#next_index)) {
        const message = map_get(this.#early, this.#next_index);
        map_delete(this.#early, this.#next_index);
        this.#deliver(message);
      }
    } else if (index > this.#next_index) {
      map_set(this.#early, index, data.message);
    }
    if (this.#end_index === this.#next_index) internals.unregisterCallback(this.id);
  }

  #deliver(message) {
    this.#next_index += 1;
    this.#handler(message);
  }

  set onmessage(handler) {
    this.#handler = handler;
  }

  get onmessage() {
    return this.#handler;
  }

  [to_ipc_hook]() {
    return channel_argument_prefix + this.id;
  }

  toJSON() {
    return this[to_ipc_hook]();
  }
}

class Resource {
  #rid;

  constructor(rid) {
    this.#rid = rid;
  }

  get rid() {
    return this.#rid;
  }

  async close() {
    return invoke('plugin:resources|close', { rid: this.rid });
  }
}

class PluginListener {
  constructor(plugin, event, channelId) {
    this.plugin = plugin;
    this.event = event;
    this.channelId = channelId;
  }

  async unregister() {
    return invoke(`plugin:${this.plugin}|remove_listener`, {
      event: this.event,
      channelId: this.channelId,
    });
  }
}

async function addPluginListener(plugin, event, handler) {
  const channel = new Channel(handler);
  await invoke(`plugin:${plugin}|registerListener`, { event, handler: channel });
  return new PluginListener(plugin, event, channel.id);
}

async function checkPermissions(plugin) {
  return invoke(`plugin:${plugin}|check_permissions`, {});
}

async function requestPermissions(plugin) {
  return invoke(`plugin:${plugin}|request_permissions`, {});
}

const core = Object.freeze({
  Channel,
  PluginListener,
  Resource,
  SERIALIZE_TO_IPC_FN: to_ipc_hook,
  addPluginListener,
  checkPermissions,
  convertFileSrc,
  invoke,
  isOrvanta,
  requestPermissions,
  transformCallback,
});
