// The link opener's scope against any pattern, URL and program: decoding agrees with the glob
// check, a decoded entry lets a URL through exactly when its pattern matches and its rule accepts
// the program, a deny entry always wins, and nothing crashes or hangs.

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "bridge/permissions/label_glob.h"
#include "opener/opener_scope.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  using namespace orvanta;
  if (size == 0) return 0;
  // The first byte picks the entry's application rule and whether a program is named; the rest
  // is the pattern, a NUL, and the URL.
  const std::uint8_t choice = data[0];
  const std::string_view input(reinterpret_cast<const char*>(data + 1), size - 1);
  const auto split = input.find('\0');
  const std::string pattern(input.substr(0, split));
  const std::string url(split == std::string_view::npos ? std::string_view()
                                                        : input.substr(split + 1));
  const std::optional<std::string> program =
      (choice & 0x08) ? std::optional<std::string>((choice & 0x10) ? "viewer" : "other")
                      : std::nullopt;

  // The rule: absent, null, true, false or a program's name.
  const nlohmann::json rules[] = {nullptr, true, false, "viewer"};
  nlohmann::json value = {{"url", pattern}};
  if (choice % 5 != 0) value["app"] = rules[choice % 5 - 1];
  auto entry = decode_opener_scope_entry(value);
  if (entry.ok() != validate_label_glob(pattern).ok()) __builtin_trap();
  if (!entry) return 0;

  OpenerScope scope;
  scope.allow.push_back(entry.value());
  const bool matches = label_glob_matches(pattern, url);
  if (url_in_scope(scope, url, program) != (matches && entry->app.accepts(program))) {
    __builtin_trap();
  }
  // A pattern without special characters is the URL itself.
  if (pattern.find_first_of("*?[") == std::string::npos && matches != (pattern == url)) {
    __builtin_trap();
  }
  if (path_in_scope(scope, url, program)) __builtin_trap();
  // Denying the same pattern leaves nothing: what it matches is denied, the rest never matched.
  scope.deny.push_back(entry.value());
  if (url_in_scope(scope, url, program)) __builtin_trap();
  return 0;
}
