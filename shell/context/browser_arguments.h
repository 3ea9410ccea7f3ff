#pragma once
// The command line the web view runtime of a window starts with.

#include <string>
#include <string_view>

#include "context/window_definition.h"

namespace orvanta {

// Keeps the runtime's own out-of-process UI and SmartScreen out of the embedded web view.
inline constexpr std::string_view kDefaultBrowserArguments =
    "--disable-features=msWebOOUI,msPdfOOUI,msSmartScreenProtection";

// `additionalBrowserArgs` when present, unchanged. Otherwise the default arguments, the autoplay
// switch and, for a usable `proxyUrl`, the proxy switch. A proxy URL that `parse_proxy_url` refuses
// adds no switch: the JSON reader already refuses such a definition, so only a definition built in
// code can carry one.
std::string browser_arguments(const WindowDefinition& definition);

}  // namespace orvanta
