// Event delivery: the native side names the listener ids that an emission reaches, and this function
// hands the event to each listener that the page still knows.
(function () {
  'use strict';
  const internals = window[$$internals_object$$];
  function deliver(event_data, ids) {
    const table = window['__internal_unstable_listeners_object_id__'];
    const listeners = (table && table[event_data.event]) || [];
    for (const id of ids) {
      const listener = listeners[id];
      if (listener) {
        event_data.id = id;
        internals.runCallback(listener.handlerId, event_data);
      }
    }
  }
  Object.defineProperty(window, '__internal_unstable_listeners_function_id__', { value: deliver });
})();
