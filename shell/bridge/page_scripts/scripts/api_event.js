// The `event` namespace: listeners are page callbacks that the native side names by event id.
const event_prefix = $$event_prefix$$;
const EventName = Object.freeze({
  WINDOW_RESIZED: event_prefix + 'resize',
  WINDOW_MOVED: event_prefix + 'move',
  WINDOW_CLOSE_REQUESTED: event_prefix + 'close-requested',
  WINDOW_DESTROYED: event_prefix + 'destroyed',
  WINDOW_FOCUS: event_prefix + 'focus',
  WINDOW_BLUR: event_prefix + 'blur',
  WINDOW_SCALE_FACTOR_CHANGED: event_prefix + 'scale-change',
  WINDOW_THEME_CHANGED: event_prefix + 'theme-changed',
  WINDOW_CREATED: event_prefix + 'window-created',
  WEBVIEW_CREATED: event_prefix + 'webview-created',
  DRAG_ENTER: event_prefix + 'drag-enter',
  DRAG_OVER: event_prefix + 'drag-over',
  DRAG_DROP: event_prefix + 'drag-drop',
  DRAG_LEAVE: event_prefix + 'drag-leave',
});

function unregister_listener(event, event_id) {
  window[$$event_group_internals$$].unregisterListener(event, event_id);
}

function listener_target(options) {
  const target = options && options.target;
  if (typeof target === 'object' && target !== null) return target;
  if (typeof target === 'string') return { kind: 'AnyLabel', label: target };
  return { kind: 'Any' };
}

async function listen(event, handler, options) {
  const target = listener_target(options);
  const eventId = await invoke('plugin:event|listen', { event, target, handler: transformCallback(handler) });
  return async () => {
    unregister_listener(event, eventId);
    return invoke('plugin:event|unlisten', { event, eventId });
  };
}

// The listener goes before the handler runs, so a handler that throws still ran only once.
async function once(event, handler, options) {
  return listen(
    event,
    (data) => {
      unregister_listener(event, data.id);
      invoke('plugin:event|unlisten', { event, eventId: data.id }).catch(() => {});
      handler(data);
    },
    options,
  );
}

async function emit(event, payload) {
  await invoke('plugin:event|emit', { event, payload });
}

async function emitTo(target, event, payload) {
  const aimed = typeof target === 'string' ? { kind: 'AnyLabel', label: target } : target;
  await invoke('plugin:event|emit_to', { target: aimed, event, payload });
}

const event = Object.freeze({ EventName, emit, emitTo, listen, once });
