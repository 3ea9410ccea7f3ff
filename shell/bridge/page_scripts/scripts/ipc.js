// Routes one bridge message by the pattern, read once when the document starts.
(function () {
  'use strict';
  const internals = window[$$internals_object$$];
  const pattern = internals.pattern.pattern;
  function ipc(message) {
    if (pattern === 'brownfield') {
      internals.postMessage(message);
    } else if (pattern === 'error') {
      console.error('Orvanta bridge: the pattern is an error; the other log messages give the cause');
    } else {
      console.error('Orvanta bridge: found no pattern that it understands');
    }
  }
  Object.defineProperty(internals, 'ipc', { value: Object.freeze(ipc) });
})();
