#pragma once
// A content-security-policy source expression for one script or style of the local pages.

#include <string_view>

namespace orvanta {

enum class PolicyHashKind { Script, Style };

struct PolicyHash {
  PolicyHashKind kind = PolicyHashKind::Script;
  // "'sha256-" + Base64 of the digest + "'", quotes included: 53 characters.
  std::string_view source;

  friend bool operator==(const PolicyHash&, const PolicyHash&) = default;
};

}  // namespace orvanta
