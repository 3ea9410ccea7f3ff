#pragma once
// What the program asks of the operating system outside its windows and web views: the process's
// first set-up, its command line, folder and environment, threads, secure random bytes and the
// system's opener. These are process-wide and needed before any `Platform` exists (the random
// source draws the invoke key, the context thread runs before the engine starts), so they are
// plain functions, declared here once and defined by the system's folder under platform/os/, which
// the build picks with the engine. Every engine of one system shares them.

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <functional>
#include <optional>
#include <span>
#include <string>
#include <vector>

#include "support/result.h"
#include "support/stop_request.h"

namespace orvanta::platform {

// What the process needs from its very first moment, before anything can write to a stream or a
// pipe or open a window: called first thing by the start routine (signal dispositions on Linux,
// the process's DPI awareness on Windows).
void prepare_process();

// The process's command-line arguments, unparsed; the program interprets none of them.
std::vector<std::string> command_line_arguments();

// The running executable's folder, for start-up steps that point the web view engine at files
// shipped with the program. None when the system cannot tell.
std::optional<std::filesystem::path> executable_folder();

// Sets the variable for this process and the programs it starts.
void set_environment_variable(const std::string& name, const std::string& value);

// Runs body on a new named thread with the given stack reservation and waits for it. Fails with the
// system's error text when the thread cannot be created.
Result<void> run_on_thread(const std::string& name, std::size_t stack_bytes,
                           std::function<void()> body);

// Fills the buffer from the operating system's secure random source.
Result<void> fill_secure_random(std::span<std::uint8_t> buffer);

// The system opener hands URLs and paths to the operating system: its default handler, a named
// program, or the file manager. Each call waits until the system has taken the target, and fails
// with the system's error text. Safe to call from any thread. A stop request (the program is
// exiting) ends the wait at once, with an error.

// The URL or absolute path is opened by whatever the user's desktop opens it with.
Result<void> open_with_default(const std::string& target, StopToken stop);

// Starts the program with the URL or path as its one argument.
Result<void> open_with_program(const std::string& program, const std::string& target,
                               StopToken stop);

// Opens the folder in the file manager with the items, entries of that folder, selected; where no
// file manager can select items, opens the folder itself.
Result<void> reveal_items(const std::filesystem::path& folder,
                          const std::vector<std::filesystem::path>& items, StopToken stop);

}  // namespace orvanta::platform
