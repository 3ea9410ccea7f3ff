#pragma once
// Bounds on what a page can make the native side hold. Each stays far above what the bridge's own
// paths use (8 MiB and more through a Channel), and each is checked before the input is parsed.

#include <cstddef>

namespace orvanta {

// A request-channel body, summed over its parts before any of them is decoded.
inline constexpr std::size_t kMaxRequestBodyBytes = 32u << 20;
// One text sent over the message channel.
inline constexpr std::size_t kMaxMessageTextBytes = 32u << 20;
// Everything waiting in the channel data queue at once.
inline constexpr std::size_t kMaxChannelQueueBytes = 256u << 20;

}  // namespace orvanta
