// A press on an element marked as a drag region moves the window; a double press toggles maximisation.
// On macOS the toggle waits for the release, as the system's own title bars do.
const os_name = $$os_name$$;
const attribute = $$drag_region_attribute$$;
const internals = window[$$internals_object$$];

function is_drag_region(event) {
  const target = event.target;
  if (!(target instanceof Element)) return false;
  const value = target.getAttribute(attribute);
  return value !== null && value !== 'false' && event.button === 0;
}

document.addEventListener('mousedown', (event) => {
  if (!is_drag_region(event) || (event.detail !== 1 && event.detail !== 2)) return;
  event.preventDefault();
  event.stopImmediatePropagation();
  if (event.detail === 1) {
    internals.invoke('plugin:window|start_dragging');
  } else if (os_name !== 'macos') {
    internals.invoke('plugin:window|internal_toggle_maximize');
  }
});

if (os_name === 'macos') {
  document.addEventListener('mouseup', (event) => {
    if (!is_drag_region(event) || event.detail !== 2) return;
    internals.invoke('plugin:window|internal_toggle_maximize');
  });
}
