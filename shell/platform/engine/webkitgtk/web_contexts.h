#pragma once
// The web contexts of the backend, one per profile (a data folder, or an ephemeral session) and
// proxy: windows that share them share one network session and its web processes. Each context
// has the shell's custom schemes, registered as secure and CORS-enabled, so pages of any origin,
// https ones too, can reach them.

#include <webkit2/webkit2.h>

#include <filesystem>
#include <functional>
#include <map>
#include <string>
#include <vector>

#include "platform/platform.h"

namespace orvanta::webkit_backend {

class WebContexts {
 public:
  // Answers every request of one of the schemes, with the web view it came from.
  using SchemeHandler = std::function<void(WebKitURISchemeRequest*)>;

  // Every context loads the web process extension from the folder.
  WebContexts(std::filesystem::path extension_folder, std::vector<std::string> schemes, SchemeHandler handler);
  ~WebContexts();
  WebContexts(const WebContexts&) = delete;
  WebContexts& operator=(const WebContexts&) = delete;

  // The context for the window's profile, made on first use. Fails with the reason when the proxy
  // address cannot be used.
  Result<WebKitWebContext*> for_window(const platform::WindowRequest& request);

  // Drops every context; their web processes end once no web view uses them.
  void clear();

 private:
  WebKitWebContext* make(const platform::WindowRequest& request);

  std::string extension_folder_;
  std::vector<std::string> schemes_;
  SchemeHandler handler_;
  std::map<std::string, WebKitWebContext*> contexts_;
};

}  // namespace orvanta::webkit_backend
