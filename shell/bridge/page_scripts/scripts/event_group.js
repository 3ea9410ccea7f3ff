// Removes a listener's page callback by its event id, as the native side does on `unlisten`.
const internals = window[$$internals_object$$];
function unregisterListener(event, eventId) {
  const table = window['__internal_unstable_listeners_object_id__'];
  const listeners = table && table[event];
  const listener = listeners && listeners[eventId];
  if (listener) internals.unregisterCallback(listener.handlerId);
}
Object.defineProperty(window, $$event_group_internals$$, {
  value: Object.defineProperty({}, 'unregisterListener', { value: unregisterListener }),
});
