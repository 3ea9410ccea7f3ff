#pragma once
// Semantic versions (semver.org 2.0.0): MAJOR.MINOR.PATCH with optional pre-release and build parts.

#include <cstdint>
#include <string>
#include <string_view>

#include "support/result.h"

namespace orvanta {

struct SemanticVersion {
  std::uint64_t major = 0;
  std::uint64_t minor = 0;
  std::uint64_t patch = 0;
  std::string pre_release;  // without the leading "-"
  std::string build;        // without the leading "+"

  std::string to_string() const;
  bool operator==(const SemanticVersion&) const = default;
};

Result<SemanticVersion> parse_semantic_version(std::string_view text);

}  // namespace orvanta
