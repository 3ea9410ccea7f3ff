// The `mocks` namespace: testing aids for page code. They change what this page's library answers
// and nothing else (see `mocked`).

// Every call of the library goes to `handler`(command, args) and settles with its answer or error.
function mockIPC(handler) {
  if (typeof handler !== 'function') throw new TypeError('mockIPC needs a function');
  mocked.ipc = handler;
}

// The labels that the current window and web view and the lists of all of them report: the
// current one first.
function mockWindows(current, ...others) {
  mocked.windows = [String(current), ...others.map(String)];
}

// File URLs built as on the named operating system.
function mockConvertFileSrc(osName) {
  mocked.os_name = String(osName);
}

function clearMocks() {
  mocked.ipc = null;
  mocked.os_name = null;
  mocked.windows = null;
}

const mocks = Object.freeze({ clearMocks, mockConvertFileSrc, mockIPC, mockWindows });
