/*
 * Serves embedded files to web views and maps between the http form that pages use and the custom
 * scheme form. resolve_local_asset cuts the path out of a request URL, decodes it and tries a few
 * store keys; the handler then wraps the found bytes with headers. The handler doesn't rewrite the
 * URL itself, so the rewrite must come first: an http URL yields an empty path here, and with it
 * the start page.
 */
#include "bridge/local_content/local_content_scheme.h"

#include <array>

#include "bridge/local_content/media_type.h"
#include "bridge/text/utf8_text.h"
#include "context/app_context.h"
#include "context/asset_path.h"

namespace orvanta {
namespace {

std::string web_scheme(bool use_https_scheme) {
  return use_https_scheme ? "https" : "http";
}

// "http://orvanta." or "https://orvanta.": what pages put in front of the scheme's hosts.
std::string page_prefix(bool use_https_scheme) {
  return web_scheme(use_https_scheme) + "://" + std::string(kLocalScheme) + ".";
}

// What follows "orvanta://localhost", up to the query or fragment; empty for any other host.
std::string_view request_path(std::string_view url) {
  url = url.substr(0, url.find_first_of("?#"));
  for (const std::string_view part : {kLocalScheme, std::string_view("://"), local_hosts::kLocalhost}) {
    if (!url.starts_with(part)) return {};
    url.remove_prefix(part.size());
  }
  return url;
}

// Cuts one trailing slash before decoding and one leading slash after it: "/docs/" gives "docs",
// and "/" gives "index.html".
std::string file_path_of(std::string_view path) {
  if (path.ends_with('/')) path.remove_suffix(1);
  std::string decoded = repair_utf8(percent_decode(path));
  if (decoded.empty()) return "index.html";
  if (decoded.front() == '/') decoded.erase(0, 1);
  return decoded;
}

std::vector<std::uint8_t> as_bytes(std::string_view text) {
  return std::vector<std::uint8_t>(text.begin(), text.end());
}

}  // namespace

std::string local_content_request_url(std::string_view url) {
  auto parsed = parse_url(url);
  // Text that doesn't parse, or has no host, is rewritten as it came instead of being refused.
  if (!parsed || !parsed->host) return rewrite_local_content_url(url);
  parsed->username.clear();
  parsed->password.clear();
  return rewrite_local_content_url(parsed->href());
}

std::string rewrite_local_content_url(std::string_view url) {
  const std::string replacement = std::string(kLocalScheme) + "://";
  const std::string https = page_prefix(true);
  const std::string http = page_prefix(false);
  std::string out;
  out.reserve(url.size());
  std::size_t copied = 0;
  for (std::size_t at = url.find("http"); at != std::string_view::npos; at = url.find("http", at)) {
    const std::string_view rest = url.substr(at);
    const std::string* form = rest.starts_with(https) ? &https : rest.starts_with(http) ? &http : nullptr;
    if (!form) {
      ++at;
      continue;
    }
    // Writes the text since the last replacement; copied marks the first input character not yet
    // written.
    out.append(url.substr(copied, at - copied));
    out.append(replacement);
    at += form->size();
    copied = at;
  }
  out.append(url.substr(copied));
  return out;
}

std::string local_base_address(bool use_https_scheme) {
  return web_scheme(use_https_scheme) + "://" + std::string(local_hosts::kLocalContent) + "/";
}

std::string local_custom_scheme_address() { return local_hosts::custom_scheme_address(kLocalScheme); }

std::string window_origin(const Url& start_url, bool use_https_scheme, bool custom_schemes) {
  // A data URL has an opaque origin, which browsers write as "null".
  if (start_url.scheme == "data") return "null";
  if (start_url.scheme != "http" && start_url.scheme != "https") {
    if (custom_schemes) return local_hosts::custom_scheme_origin(start_url.scheme);
    return web_scheme(use_https_scheme) + "://" + local_hosts::scheme_host(start_url.scheme);
  }
  return start_url.origin();
}

std::string window_origin(std::string_view start_url, bool use_https_scheme, bool custom_schemes) {
  const auto url = parse_url(start_url);
  if (!url) return "null";
  return window_origin(url.value(), use_https_scheme, custom_schemes);
}

Result<LocalAsset> resolve_local_asset(const AssetStore& assets, std::string_view url) {
  std::string file_path = file_path_of(request_path(url));
  // The order decides: for "/about" the store is asked for "about", "about.html",
  // "about/index.html" and then "index.html", so an exact file wins over a page of the same name.
  const std::array<std::string, 4> candidates = {file_path, file_path + ".html",
                                                 file_path + "/index.html", "index.html"};
  for (const std::string& candidate : candidates) {
    std::string key = normalize_asset_path(candidate);
    if (auto content = assets.get(key)) {
      return LocalAsset{std::move(file_path), std::move(key), std::move(*content)};
    }
  }
  return make_error("asset not found: " + file_path);
}

LocalContentHandler::LocalContentHandler(const AssetStore& assets, std::string window_origin,
                                         std::vector<HttpHeader> extra_headers)
    : assets_(assets),
      window_origin_(std::move(window_origin)),
      extra_headers_(std::move(extra_headers)) {}

WebResponse LocalContentHandler::handle(const WebRequest& request) const {
  auto asset = resolve_local_asset(assets_, request.url);
  if (!asset) {
    // The error answer names the window's origin too, so that the page's scripts can read the
    // message; the configured extra headers are left out.
    return WebResponse{
        500,
        "Internal Server Error",
        {{"Content-Type", "text/plain"}, {"Access-Control-Allow-Origin", window_origin_}},
        as_bytes(asset.error())};
  }
  std::vector<std::uint8_t> body = std::move(asset->content);
  // Pages are served as UTF-8 text; a page with broken sequences gets them replaced rather than
  // handed on for the browser to guess at.
  if (asset->key.ends_with(".html")) body = as_bytes(repair_utf8(body));

  WebResponse response{200, "OK", extra_headers_, {}};
  response.headers.push_back({"Access-Control-Allow-Origin", window_origin_});
  // The type is chosen from the repaired bytes, and before they are moved into the response below,
  // which would leave nothing to sniff.
  response.headers.push_back(
      {"Content-Type", std::string(choose_media_type(body, asset->file_path))});
  response.body = std::move(body);
  return response;
}

LocalContentHandler make_local_content_handler(const AppContext& context,
                                               std::string window_origin) {
  std::vector<HttpHeader> extra_headers;
  // With the setting absent the list stays empty, and answers carry just the origin and the
  // content type.
  if (const auto& configured = context.config.app.security.extra_local_headers) {
    for (const auto& [name, value] : *configured) extra_headers.push_back({name, value});
  }
  return LocalContentHandler(context.assets, std::move(window_origin), std::move(extra_headers));
}

}  // namespace orvanta
