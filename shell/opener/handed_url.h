#pragma once
// What the link opener hands to the system for a page's URL: the URL parsed and written again in
// its serialised form, so every handler down the road (xdg-open, a mail program, the shell's
// ShellExecuteExW) reads the URL the scope was checked against, never a text that a handler
// might split, read options from, or take files from.

#include <string>
#include <string_view>

#include "support/result.h"

namespace orvanta {

// The serialised URL, or why it is not handed on. Refused: control characters anywhere, a space
// at either end, a text that does not parse as an absolute URL, a file: URL, a user name or password, a host
// that is not plain ASCII letters, digits, "-", "_" and "." (or a bracketed IPv6 address), a host
// written as a number in any form but four decimal parts, and a mailto: URL that names a file to
// attach. Spaces and other characters that no URL carries raw are percent-encoded, as the URL
// Standard does for a link's address (and, beyond it, a space in a mailto: or tel: URL's body).
Result<std::string> url_to_hand_on(std::string_view text);

}  // namespace orvanta
