#pragma once
// Hands URLs and paths to the operating system: its default handler, a named program, or the
// file manager. Each call waits until the system has taken the target, and fails with the
// system's error text. Safe to call from any thread. A stop request (the program is exiting) ends
// the wait at once, with an error.

#include <filesystem>
#include <string>
#include <vector>

#include "support/result.h"
#include "support/stop_request.h"

namespace orvanta::platform {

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
