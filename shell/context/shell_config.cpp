/*
 * Fills the shipped program's record: one window that opens the remote application, plus the
 * bundle's icon paths. The remaining settings, security and plugins among them, keep their member
 * defaults.
 */
#include "context/shell_config.h"

namespace orvanta {

ShellConfig shipped_shell_config(const std::string& remote_origin) {
  ShellConfig config;
  config.remote_address = remote_origin + kRemoteRoute;

  WindowDefinition main_window;
  main_window.url = config.remote_address;
  main_window.title = kProductName;
  main_window.width = 1280;
  main_window.height = 720;
  config.app.windows.push_back(main_window);

  config.bundle.icons = {"icons/32x32.png", "icons/128x128.png", "icons/128x128@2x.png",
                         "icons/icon.ico"};
  return config;
}

}  // namespace orvanta
