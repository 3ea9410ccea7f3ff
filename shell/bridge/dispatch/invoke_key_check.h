#pragma once
// The comparison of a presented invoke key with the process's key.

#include <string_view>

namespace orvanta {

// Byte for byte. The page can time this comparison, so it looks at every byte whatever the first
// difference.
bool same_invoke_key(std::string_view presented, std::string_view expected);

}  // namespace orvanta
