#pragma once
// The fatal stop: a report on the standard error stream (thread name, source location, message),
// the registered emergency cleanups, and exit status 101. Only start-up and a dying event loop use it.

#include <functional>
#include "support/source_location.h"
#include <string_view>

namespace orvanta {

inline constexpr int kFatalExitStatus = 101;

[[noreturn]] void fatal_stop(std::string_view message,
                             SourceLocation where = SourceLocation::current());

// Writes the report without ending the process (the context thread reports, the main thread ends).
void write_fatal_report(std::string_view message, SourceLocation where);

// Ends the process with the status after running the emergency cleanups, without unwinding.
[[noreturn]] void exit_now(int status);

// Work that must happen however the process ends, such as stopping child processes. Runs once, on
// the thread that ends the process.
void add_emergency_cleanup(std::function<void()> cleanup);
void run_emergency_cleanups();

// Names the calling thread for reports ("main" unless set).
void set_current_thread_name(std::string_view name);
std::string_view current_thread_name();

}  // namespace orvanta
