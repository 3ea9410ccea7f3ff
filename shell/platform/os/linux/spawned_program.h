#pragma once
// Starts a program directly, never through a shell: every argument reaches it as one argument,
// byte for byte.

#include <chrono>
#include <string>
#include <vector>

#include "support/result.h"
#include "support/stop_request.h"

namespace orvanta::linux_backend {

// Runs arguments[0] (looked up on PATH unless it holds a "/") with the rest as its arguments, in a
// session of its own, with standard input and output on /dev/null and no other descriptor of
// ours. Waits up to `patience` for it to end: exiting with status 0 succeeds, any other end fails
// with a text that says how it ended. A program still running then has started, which is success;
// it is reaped in the background, so it never lingers as a zombie. A stop request (the program is
// exiting) ends the wait at once with an error, and the program is left to run. An argument that
// holds a NUL character cannot be passed whole, so it fails the call before anything starts.
Result<void> run_program(const std::vector<std::string>& arguments,
                         std::chrono::milliseconds patience, StopToken stop = {});

}  // namespace orvanta::linux_backend
