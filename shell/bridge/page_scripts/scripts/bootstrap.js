// The marker tells pages that they run inside the shell; the bridge's global object starts with the one
// writable member `plugins`, where page-side plugin code keeps its state.
Object.defineProperty(window, $$marker_property$$, { value: true });
if (window[$$internals_object$$] === undefined) {
  Object.defineProperty(window, $$internals_object$$, { value: { plugins: {} } });
}
