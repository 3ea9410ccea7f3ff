/*
 * Matches a message's source URL to a live document, by origin or, when that is opaque, by URL.
 */
#include "platform/engine/webview2/message_sender.h"

#include "support/url.h"

namespace orvanta::windows_backend {
namespace {

// Without a '#', find gives npos and substr keeps the whole URL.
std::string_view without_fragment(std::string_view url) { return url.substr(0, url.find('#')); }

}  // namespace

bool sent_by(const Document& document, std::string_view source_url) {
  if (!document.alive()) return false;
  const DocumentFacts& facts = document.facts();
  if (facts.origin == "null") return without_fragment(source_url) == without_fragment(facts.url);
  const auto source = parse_url(source_url);
  return source && source->origin() == facts.origin;
}

}  // namespace orvanta::windows_backend
