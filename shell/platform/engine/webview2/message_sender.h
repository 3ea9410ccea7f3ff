#pragma once
// Whether a web message may be charged to a document. WebView2 does not order web messages with
// navigation events, so a message the document before last sent can arrive once the next one has
// opened; the message's Source, the URL of the document that sent it, tells them apart when the
// two documents differ in origin.

#include <string_view>

#include "bridge/requests/document.h"

namespace orvanta::windows_backend {

// A live document of the origin the source URL has. For an opaque origin, which no other document
// shares, the URLs must match but for the fragment.
bool sent_by(const Document& document, std::string_view source_url);

}  // namespace orvanta::windows_backend
