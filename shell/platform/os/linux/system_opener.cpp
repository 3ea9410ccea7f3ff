// The Linux hand-off: xdg-open for the desktop's default handlers, the named program started
// directly, and the freedesktop file-manager interface over D-Bus (through gdbus) for revealing
// items. No text from a page ever reaches a shell.

#include "platform/os_services.h"

#include <chrono>
#include <utility>

#include "platform/os/linux/file_uri.h"
#include "platform/os/linux/spawned_program.h"

namespace orvanta::platform {
namespace {

using namespace std::chrono_literals;

// xdg-open and gdbus end once the desktop has the target. A named program is the opened program
// itself: if it is still running after a moment, it has started.
constexpr auto kOpenerPatience = 10s;
constexpr auto kProgramPatience = 1s;
constexpr const char* kShowItemsTimeoutSeconds = "5";

}  // namespace

Result<void> open_with_default(const std::string& target, StopToken stop) {
  return linux_backend::run_program({"xdg-open", target}, kOpenerPatience, std::move(stop));
}

Result<void> open_with_program(const std::string& program, const std::string& target,
                               StopToken stop) {
  return linux_backend::run_program({program, target}, kProgramPatience, std::move(stop));
}

Result<void> reveal_items(const std::filesystem::path& folder,
                          const std::vector<std::filesystem::path>& items, StopToken stop) {
  // ShowItems(as uris, s startup_id), with the arguments in GVariant text: a list of quoted
  // URIs, which percent-encoding keeps free of quotes and backslashes, and an empty startup id.
  std::string uris = "[";
  for (const auto& item : items) {
    if (uris.size() > 1) uris += ", ";
    uris += "'" + linux_backend::file_uri(item) + "'";
  }
  uris += "]";
  auto shown = linux_backend::run_program(
      {"gdbus", "call", "--session", "--timeout", kShowItemsTimeoutSeconds, "--dest",
       "org.freedesktop.FileManager1", "--object-path", "/org/freedesktop/FileManager1", "--method",
       "org.freedesktop.FileManager1.ShowItems", uris, "''"},
      kOpenerPatience, stop);
  // Without a session bus or a file manager that serves the interface, the folder itself is
  // shown, with nothing selected.
  if (shown || stop.stop_requested()) return shown;
  return open_with_default(folder.string(), std::move(stop));
}

}  // namespace orvanta::platform
