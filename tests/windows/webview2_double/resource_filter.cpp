/*
 * Decides whether a request meets a filter, and turns WebView2's context and source-kind values
 * into text. A filter takes a request only when its context, its source kinds and its URI pattern
 * all fit; the wildcard matcher judges the pattern, and only once the two cheaper checks have
 * passed. The functions share no changing state, only constant name tables.
 */
#include "resource_filter.h"

#include <array>
#include <utility>

namespace orvanta::windows_backend::webview2_double {

bool ResourceFilter::matches(std::string_view request_uri, COREWEBVIEW2_WEB_RESOURCE_CONTEXT request_context,
                             COREWEBVIEW2_WEB_RESOURCE_REQUEST_SOURCE_KINDS request_kind) const {
  const bool context_fits =
      context == COREWEBVIEW2_WEB_RESOURCE_CONTEXT_ALL || context == request_context;
  // The kinds are bit flags, so one shared bit is enough: a filter for documents and shared
  // workers takes a request of either, and a filter with no bits set takes none.
  const bool kind_fits = (static_cast<unsigned>(kinds) & static_cast<unsigned>(request_kind)) != 0;
  return context_fits && kind_fits && wildcard_match(uri, request_uri);
}

bool wildcard_match(std::string_view pattern, std::string_view text) {
  // Greedy matching with one point to return to: the last '*' and where its run would end next.
  std::size_t p = 0, t = 0;
  std::size_t star = std::string_view::npos, resume = 0;
  while (t < text.size()) {
    if (p < pattern.size() && (pattern[p] == '?' || pattern[p] == text[t])) {
      ++p;
      ++t;
    } else if (p < pattern.size() && pattern[p] == '*') {
      star = p++;
      resume = t;
    } else if (star != std::string_view::npos) {
      // A mismatch lets the last '*' take one more character and retries the pattern just behind
      // it. With a*b*c against aXbYbZc, the second '*' grows over Y, b and Z until c fits.
      p = star + 1;
      t = ++resume;
    } else {
      return false;
    }
  }
  while (p < pattern.size() && pattern[p] == '*') ++p;
  return p == pattern.size();
}

std::string context_name(COREWEBVIEW2_WEB_RESOURCE_CONTEXT context) {
  static constexpr std::array<std::pair<COREWEBVIEW2_WEB_RESOURCE_CONTEXT, const char*>, 17> kNames{{
      {COREWEBVIEW2_WEB_RESOURCE_CONTEXT_ALL, "ALL"},
      {COREWEBVIEW2_WEB_RESOURCE_CONTEXT_DOCUMENT, "DOCUMENT"},
      {COREWEBVIEW2_WEB_RESOURCE_CONTEXT_STYLESHEET, "STYLESHEET"},
      {COREWEBVIEW2_WEB_RESOURCE_CONTEXT_IMAGE, "IMAGE"},
      {COREWEBVIEW2_WEB_RESOURCE_CONTEXT_MEDIA, "MEDIA"},
      {COREWEBVIEW2_WEB_RESOURCE_CONTEXT_FONT, "FONT"},
      {COREWEBVIEW2_WEB_RESOURCE_CONTEXT_SCRIPT, "SCRIPT"},
      {COREWEBVIEW2_WEB_RESOURCE_CONTEXT_XML_HTTP_REQUEST, "XML_HTTP_REQUEST"},
      {COREWEBVIEW2_WEB_RESOURCE_CONTEXT_FETCH, "FETCH"},
      {COREWEBVIEW2_WEB_RESOURCE_CONTEXT_TEXT_TRACK, "TEXT_TRACK"},
      {COREWEBVIEW2_WEB_RESOURCE_CONTEXT_EVENT_SOURCE, "EVENT_SOURCE"},
      {COREWEBVIEW2_WEB_RESOURCE_CONTEXT_WEBSOCKET, "WEBSOCKET"},
      {COREWEBVIEW2_WEB_RESOURCE_CONTEXT_MANIFEST, "MANIFEST"},
      {COREWEBVIEW2_WEB_RESOURCE_CONTEXT_SIGNED_EXCHANGE, "SIGNED_EXCHANGE"},
      {COREWEBVIEW2_WEB_RESOURCE_CONTEXT_PING, "PING"},
      {COREWEBVIEW2_WEB_RESOURCE_CONTEXT_CSP_VIOLATION_REPORT, "CSP_VIOLATION_REPORT"},
      {COREWEBVIEW2_WEB_RESOURCE_CONTEXT_OTHER, "OTHER"},
  }};
  for (const auto& [value, name] : kNames) {
    if (value == context) return name;
  }
  return std::to_string(static_cast<int>(context));
}

std::string source_kinds_name(COREWEBVIEW2_WEB_RESOURCE_REQUEST_SOURCE_KINDS kinds) {
  // Must come before the bit tests: ALL shares a bit with each kind below and would otherwise be
  // spelled out as all three.
  if (kinds == COREWEBVIEW2_WEB_RESOURCE_REQUEST_SOURCE_KINDS_ALL) return "ALL";
  static constexpr std::array<std::pair<COREWEBVIEW2_WEB_RESOURCE_REQUEST_SOURCE_KINDS, const char*>, 3> kNames{{
      {COREWEBVIEW2_WEB_RESOURCE_REQUEST_SOURCE_KINDS_DOCUMENT, "DOCUMENT"},
      {COREWEBVIEW2_WEB_RESOURCE_REQUEST_SOURCE_KINDS_SHARED_WORKER, "SHARED_WORKER"},
      {COREWEBVIEW2_WEB_RESOURCE_REQUEST_SOURCE_KINDS_SERVICE_WORKER, "SERVICE_WORKER"},
  }};
  std::string text;
  for (const auto& [value, name] : kNames) {
    if ((static_cast<unsigned>(kinds) & static_cast<unsigned>(value)) == 0) continue;
    text += (text.empty() ? "" : "|") + std::string(name);
  }
  // Also the answer for a value whose bits are none of the three in the table.
  return text.empty() ? "NONE" : text;
}

}  // namespace orvanta::windows_backend::webview2_double
