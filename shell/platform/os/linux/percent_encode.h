#pragma once
// Percent-encoding for URLs the engine or the system is handed.

#include <string>
#include <string_view>

namespace orvanta::linux_backend {

// Every byte other than letters, digits, "-._~" and those in `also_plain` becomes "%XX" (upper
// case), so the text can stand in a URL and on a command line as it is.
std::string percent_encode(std::string_view text, std::string_view also_plain = {});

}  // namespace orvanta::linux_backend
