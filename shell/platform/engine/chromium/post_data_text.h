#pragma once
// The browser hands a paused request's body over twice: as Base64 entries, which the request router
// reads, and as one text in which every byte that is not UTF-8 is escaped, up to six times the
// body's size. Parsing that text costs more than all the rest of the message, so it is found by a
// plain scan and emptied before the message is parsed.

#include <optional>
#include <string>
#include <string_view>

namespace orvanta::linux_backend {

// The message with the "postData" text of its request object (an object two levels below the top,
// as in a Fetch.requestPaused event's params.request) replaced by "". Nothing when the message has
// no such text or is not well-formed enough to tell.
std::optional<std::string> without_post_data_text(std::string_view message);

}  // namespace orvanta::linux_backend
