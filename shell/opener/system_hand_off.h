#pragma once
// Where the link opener's targets leave the program: the system's default handler, a named
// program, or the file manager. The program passes the platform's functions; tests record calls.
// Each waits for the system to take the target, unless a stop is requested because the program is
// exiting.

#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "support/result.h"
#include "support/stop_request.h"

namespace orvanta {

struct SystemHandOff {
  // A URL, or an absolute path, to the system's default handler for it.
  std::function<Result<void>(const std::string& target, StopToken stop)> open_with_default;
  // The target to a program named by the page; the program decides what to do with it.
  std::function<Result<void>(const std::string& program, const std::string& target, StopToken stop)>
      open_with_program;
  // One folder shown with some of its entries selected.
  std::function<Result<void>(const std::filesystem::path& folder,
                             const std::vector<std::filesystem::path>& items, StopToken stop)>
      reveal_items;
};

}  // namespace orvanta
