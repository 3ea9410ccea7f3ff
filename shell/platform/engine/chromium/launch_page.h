#pragma once
// The page a new application window opens on before its web view is prepared: a data URL that
// carries the window's title and a marker by which its DevTools target is recognised.

#include <string>

namespace orvanta::linux_backend {

std::string launch_page_url(const std::string& title, unsigned window_number);

// The marker as it appears in the launch page's URL. The browser names the application window's
// class after that URL, so the marker also finds the window on the display.
std::string launch_page_marker(unsigned window_number);

}  // namespace orvanta::linux_backend
