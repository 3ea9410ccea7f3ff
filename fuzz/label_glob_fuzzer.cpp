// Label globs against labels: any bytes for either side must give an answer, never a crash or a
// hang, and validation must agree with matching on which patterns are globs.

#include <cstddef>
#include <cstdint>
#include <string_view>

#include "bridge/permissions/label_glob.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  // The first NUL splits the input into pattern and label; without one, the label is empty.
  const std::string_view input(reinterpret_cast<const char*>(data), size);
  const auto split = input.find('\0');
  const std::string_view pattern = input.substr(0, split);
  const std::string_view label =
      split == std::string_view::npos ? std::string_view() : input.substr(split + 1);

  const bool valid = orvanta::validate_label_glob(pattern).ok();
  const bool matches = orvanta::label_glob_matches(pattern, label);
  if (!valid && matches) __builtin_trap();
  // A pattern without special characters is a literal label.
  if (valid && pattern.find_first_of("*?[") == std::string_view::npos &&
      matches != (pattern == label)) {
    __builtin_trap();
  }
  return 0;
}
