#pragma once
// The key under which the store keeps a file: "/" followed by the file's path inside the front-end
// folder, components joined by "/". Requests are normalised the same way before every lookup, so
// both sides must agree on one function.

#include <string>
#include <string_view>

namespace orvanta {

// Normalises a path the way a Windows file-system path splits into components: "/" and "\" both
// separate, empty and "." components vanish, ".." stays (and so names no key). A path that does not
// begin with a separator is rooted. The result never ends in "/" unless it is exactly "/".
std::string normalize_asset_path(std::string_view path);

}  // namespace orvanta
