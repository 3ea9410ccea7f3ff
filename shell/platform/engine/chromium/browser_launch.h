#pragma once
// Starting the engine for the first window, and handing further windows to the running browser.

#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "platform/engine/chromium/browser_process.h"
#include "platform/platform.h"
#include "support/result.h"

namespace orvanta::linux_backend {

// The browser's arguments for its first window: the engine's own, the definition's, those the
// options add, and the window's first page.
std::vector<std::string> browser_arguments(const platform::WindowRequest& first,
                                           const platform::PlatformOptions& options,
                                           const std::string& first_page);

// Starts the browser with its first window. Fails with "no display: …" when there is nothing to
// show windows on, and with "no web view runtime: …" when Chromium is missing (after telling the
// user how to install it on standard error).
Result<std::unique_ptr<BrowserProcess>> launch_browser(const platform::WindowRequest& first,
                                                       const platform::PlatformOptions& options,
                                                       const std::string& first_page);

// A second start with the same profile hands the window to the running browser, which opens it
// as an application window; the second process ends at once.
Result<void> hand_window_to_browser(const platform::WindowRequest& request,
                                    const std::optional<std::filesystem::path>& profile,
                                    const std::string& page);

}  // namespace orvanta::linux_backend
