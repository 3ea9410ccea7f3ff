#pragma once
// The local content scheme: how web views reach the embedded files. Pages address it as
// http://orvanta.localhost/<path> (https with the web view's useHttpsScheme setting); the platform
// intercepts those requests, rewrites them to orvanta://localhost/<path> and hands them here.

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "bridge/local_hosts.h"
#include "bridge/requests/web_request.h"
#include "context/asset_store.h"
#include "support/result.h"
#include "support/url.h"

namespace orvanta {

struct AppContext;

// The host the platform takes for the scheme, in its http and https forms on the scheme's own
// port, whichever scheme the web view itself uses: local_hosts::kLocalContent. A host that only
// begins with the scheme's name ("orvanta.io") is another site.
inline std::string local_content_host() { return std::string(local_hosts::kLocalContent); }

// The URL as the handler sees it: every "http://orvanta." and "https://orvanta." becomes
// "orvanta://".
std::string rewrite_local_content_url(std::string_view url);

// A request URL the platform took for the scheme's host, as the handler reads it: reduced to the
// served form (no user name or password; the host as the engine reads it), then rewritten.
std::string local_content_request_url(std::string_view url);

// "http://orvanta.localhost/", or its https form.
std::string local_base_address(bool use_https_scheme);
// Where the engine registers the scheme itself: "orvanta://localhost/".
std::string local_custom_scheme_address();

// The origin a web view's answers name in Access-Control-Allow-Origin, from the URL it started on
// (a local path already resolved against the base address). A start URL of another scheme is named
// as its host form ("http://orvanta.localhost"), or, where the engine registers custom schemes, as
// the scheme's own origin ("orvanta://localhost").
std::string window_origin(const Url& start_url, bool use_https_scheme, bool custom_schemes = false);
std::string window_origin(std::string_view start_url, bool use_https_scheme, bool custom_schemes = false);

// A request URL resolved to one embedded file.
struct LocalAsset {
  std::string file_path;  // the decoded request path; it chooses the media type
  std::string key;        // the store key that answered
  std::vector<std::uint8_t> content;
};

// Finds the file a request URL names, falling back to "<path>.html", "<path>/index.html" and at
// last the start page. Fails with "asset not found: " + the file path.
Result<LocalAsset> resolve_local_asset(const AssetStore& assets, std::string_view url);

// One web view's handler. Every method is answered as a read; the request's headers and body do not
// matter. Holds no state between requests.
class LocalContentHandler {
 public:
  LocalContentHandler(const AssetStore& assets, std::string window_origin,
                      std::vector<HttpHeader> extra_headers = {});

  WebResponse handle(const WebRequest& request) const;
  void operator()(const WebRequest& request, const WebResponder& respond) const {
    respond(handle(request));
  }

  const std::string& window_origin() const { return window_origin_; }

 private:
  AssetStore assets_;  // spans into static data
  std::string window_origin_;
  std::vector<HttpHeader> extra_headers_;
};

// The handler for one web view of the application, with the configuration's extra headers for
// local pages.
LocalContentHandler make_local_content_handler(const AppContext& context,
                                               std::string window_origin);

}  // namespace orvanta
