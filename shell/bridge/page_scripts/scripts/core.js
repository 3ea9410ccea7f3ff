// The callback table and `invoke`: every request registers two one-shot callbacks, one that settles the
// promise with the answer and one that rejects it, and the answer names one of them.
//
// The table's methods, the random source and the promise constructor are taken at document creation,
// before page scripts run, so a page that replaces them later neither sees answers on their way to
// the callbacks nor chooses the ids. The table itself stays reachable as the public `callbacks`
// member: code of the page may still read and change its entries.
(function () {
  'use strict';
  const internals = window[$$internals_object$$];
  const os_name = $$os_name$$;
  const protocol_scheme = $$protocol_scheme$$;
  const scheme_host_suffix = $$scheme_host_suffix$$;
  const localhost = $$localhost$$;
  const uncurry = Function.prototype.bind.bind(Function.prototype.call);
  const map_get = uncurry(Map.prototype.get);
  const map_set = uncurry(Map.prototype.set);
  const map_has = uncurry(Map.prototype.has);
  const map_delete = uncurry(Map.prototype.delete);
  const get_random_values = uncurry(Crypto.prototype.getRandomValues);
  const random_source = window.crypto;
  const Promise_ = Promise;
  const callbacks = new Map();

  function convertFileSrc(file_path, protocol = 'asset') {
    const path = encodeURIComponent(file_path);
    return os_name === 'windows' || os_name === 'android'
      ? `${protocol_scheme}://${protocol}${scheme_host_suffix}/${path}`
      : `${protocol}://${localhost}/${path}`;
  }

  // Ids are drawn at random so that a page cannot guess which id answers another page's request.
  // The secure source fills a batch at a time: each call into it costs more than the rest of an
  // invoke.
  const drawn = new Uint32Array(64);
  let next_drawn = drawn.length;
  function draw_id() {
    for (;;) {
      if (next_drawn === drawn.length) {
        get_random_values(random_source, drawn);
        next_drawn = 0;
      }
      const id = drawn[next_drawn++];
      if (!map_has(callbacks, id)) return id;
    }
  }

  function transformCallback(callback, once = false) {
    const id = draw_id();
    map_set(
      callbacks,
      id,
      once
        ? (data) => {
            map_delete(callbacks, id);
            return callback && callback(data);
          }
        : (data) => callback && callback(data),
    );
    return id;
  }

  function unregisterCallback(id) {
    map_delete(callbacks, id);
  }

  function runCallback(id, data) {
    const callback = map_get(callbacks, id);
    if (callback) {
      callback(data);
    } else {
      console.warn(
        `Orvanta bridge: no callback with id ${id}; the page may have reloaded while a request was on its way`,
      );
    }
  }

  // Sends wait until `ipc` exists; they leave in the order the page made them.
  const waiting = [];
  let poll = null;
  function send(message) {
    if (internals.ipc && waiting.length === 0) {
      internals.ipc(message);
      return;
    }
    waiting.push(message);
    if (poll !== null) return;
    poll = setInterval(() => {
      if (!internals.ipc) return;
      clearInterval(poll);
      poll = null;
      for (const queued of waiting.splice(0)) internals.ipc(queued);
    }, 50);
  }

  function invoke(cmd, args = {}, options) {
    return new Promise_((resolve, reject) => {
      const callback = transformCallback((answer) => {
        resolve(answer);
        unregisterCallback(error);
      }, true);
      const error = transformCallback((failure) => {
        reject(failure);
        unregisterCallback(callback);
      }, true);
      send({ cmd, callback, error, payload: args, options });
    });
  }

  for (const [name, value] of Object.entries({
    convertFileSrc,
    transformCallback,
    unregisterCallback,
    runCallback,
    callbacks,
    invoke,
  })) {
    Object.defineProperty(internals, name, { value });
  }
})();
