/*
 * Parses a version by cutting optional parts off the end, build first and then pre-release, until
 * only the three-number core remains. Each part is validated as it is cut, and a failure returns
 * an error quoting the whole input. to_string joins the parts again in the same order.
 */
#include "support/semver.h"

#include <charconv>

namespace orvanta {
namespace {

bool is_identifier_char(char c) {
  return (c >= '0' && c <= '9') || (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || c == '-';
}

bool is_numeric(std::string_view s) {
  if (s.empty()) return false;
  for (char c : s) {
    if (c < '0' || c > '9') return false;
  }
  return true;
}

// Dot-separated identifiers, none empty; numeric pre-release identifiers carry no leading zero.
bool valid_identifiers(std::string_view s, bool forbid_leading_zero) {
  if (s.empty()) return false;
  std::size_t start = 0;
  while (true) {
    const std::size_t dot = s.find('.', start);
    const std::string_view part = s.substr(start, dot == std::string_view::npos ? s.npos : dot - start);
    if (part.empty()) return false;
    for (char c : part) {
      if (!is_identifier_char(c)) return false;
    }
    // Applies to all-digit parts only: "01" is refused, while "0" and "01a" pass.
    if (forbid_leading_zero && is_numeric(part) && part.size() > 1 && part[0] == '0') return false;
    if (dot == std::string_view::npos) return true;
    start = dot + 1;
  }
}

bool parse_number(std::string_view s, std::uint64_t& out) {
  if (!is_numeric(s) || (s.size() > 1 && s[0] == '0')) return false;
  // from_chars reports a value beyond 64 bits through ec, so 18446744073709551616 is refused
  // rather than wrapped.
  const auto [end, ec] = std::from_chars(s.data(), s.data() + s.size(), out);
  return ec == std::errc{} && end == s.data() + s.size();
}

}  // namespace

Result<SemanticVersion> parse_semantic_version(std::string_view text) {
  const auto fail = [&] { return make_error("invalid semantic version: " + std::string(text)); };
  SemanticVersion version;
  std::string_view core = text;
  // The build part must go first because it may itself contain "-": in "1.2.3+a-b" the dash
  // belongs to the build, not to a pre-release.
  if (const auto plus = core.find('+'); plus != std::string_view::npos) {
    version.build = std::string(core.substr(plus + 1));
    if (!valid_identifiers(version.build, false)) return fail();
    core = core.substr(0, plus);
  }
  // Splits at the first dash, so later ones stay in the identifier: "1.2.3-rc-1" gives "rc-1".
  if (const auto dash = core.find('-'); dash != std::string_view::npos) {
    version.pre_release = std::string(core.substr(dash + 1));
    if (!valid_identifiers(version.pre_release, true)) return fail();
    core = core.substr(0, dash);
  }
  const auto dot1 = core.find('.');
  const auto dot2 = dot1 == std::string_view::npos ? dot1 : core.find('.', dot1 + 1);
  if (dot2 == std::string_view::npos) return fail();
  if (!parse_number(core.substr(0, dot1), version.major) ||
      !parse_number(core.substr(dot1 + 1, dot2 - dot1 - 1), version.minor) ||
      !parse_number(core.substr(dot2 + 1), version.patch)) {
    return fail();
  }
  return version;
}

std::string SemanticVersion::to_string() const {
  std::string out = std::to_string(major) + "." + std::to_string(minor) + "." + std::to_string(patch);
  if (!pre_release.empty()) out += "-" + pre_release;
  if (!build.empty()) out += "+" + build;
  return out;
}

}  // namespace orvanta
