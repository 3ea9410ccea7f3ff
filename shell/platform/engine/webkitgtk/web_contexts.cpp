/*
 * Keeps a cache of web contexts keyed by a string built from a window's data store and proxy, so
 * windows with equal keys get the same context. A lookup that misses builds a data manager, sets
 * the proxy on it, makes a context around it and registers the schemes, whose requests all go to
 * the one handler. The map owns one reference to each context until clear() drops it.
 */
#include "platform/engine/webkitgtk/web_contexts.h"

namespace orvanta::webkit_backend {
namespace {

// Incognito wins over a data folder here and in data_manager_for: the two must choose alike, or
// windows would share a context with the wrong store. An incognito window with a data folder and
// proxy P gets "ephemeral", a newline, then P.
std::string profile_key(const platform::WindowRequest& request) {
  std::string key = request.definition.incognito ? std::string("ephemeral")
                    : request.data_folder          ? "folder:" + request.data_folder->string()
                                                   : std::string("default");
  if (request.definition.proxy_url) key += "\n" + *request.definition.proxy_url;
  return key;
}

WebKitWebsiteDataManager* data_manager_for(const platform::WindowRequest& request) {
  if (request.definition.incognito) return webkit_website_data_manager_new_ephemeral();
  if (!request.data_folder) return webkit_website_data_manager_new(nullptr);
  const std::string data = request.data_folder->string();
  const std::string cache = (*request.data_folder / "cache").string();
  return webkit_website_data_manager_new("base-data-directory", data.c_str(), "base-cache-directory",
                                         cache.c_str(), nullptr);
}

}  // namespace

WebContexts::WebContexts(std::filesystem::path extension_folder, std::vector<std::string> schemes,
                         SchemeHandler handler)
    : extension_folder_(extension_folder.string()), schemes_(std::move(schemes)), handler_(std::move(handler)) {}

WebContexts::~WebContexts() { clear(); }

void WebContexts::clear() {
  for (auto& [key, context] : contexts_) g_object_unref(context);
  // Emptied once the references are dropped, so a second call, such as the destructor's, releases
  // nothing twice.
  contexts_.clear();
}

Result<WebKitWebContext*> WebContexts::for_window(const platform::WindowRequest& request) {
  const std::string key = profile_key(request);
  if (auto found = contexts_.find(key); found != contexts_.end()) return found->second;
  WebKitWebContext* context = make(request);
  contexts_.emplace(key, context);
  return context;
}

WebKitWebContext* WebContexts::make(const platform::WindowRequest& request) {
  WebKitWebsiteDataManager* data = data_manager_for(request);
  if (request.definition.proxy_url) {
    WebKitNetworkProxySettings* proxy =
        webkit_network_proxy_settings_new(request.definition.proxy_url->c_str(), nullptr);
    webkit_website_data_manager_set_network_proxy_settings(data, WEBKIT_NETWORK_PROXY_MODE_CUSTOM, proxy);
    webkit_network_proxy_settings_free(proxy);
  }
  WebKitWebContext* context = webkit_web_context_new_with_website_data_manager(data);
  g_object_unref(data);
  webkit_web_context_set_web_extensions_directory(context, extension_folder_.c_str());
  WebKitSecurityManager* security = webkit_web_context_get_security_manager(context);
  for (const std::string& scheme : schemes_) {
    webkit_web_context_register_uri_scheme(
        context, scheme.c_str(),
        [](WebKitURISchemeRequest* scheme_request, gpointer self) {
          // The context holds this object's bare address, so the object must outlive every request
          // a context can still deliver.
          static_cast<WebContexts*>(self)->handler_(scheme_request);
        },
        this, nullptr);
    // Secure: an https page may fetch it without mixed-content blocking.
    webkit_security_manager_register_uri_scheme_as_secure(security, scheme.c_str());
    webkit_security_manager_register_uri_scheme_as_cors_enabled(security, scheme.c_str());
  }
  return context;
}

}  // namespace orvanta::webkit_backend
