#pragma once
// Unicode letters and numbers (general categories L* and N*), from a table generated at build time.

#include <cstddef>

namespace orvanta {

struct UnicodeRange {
  char32_t first;
  char32_t last;
};

// Sorted and disjoint.
extern const UnicodeRange kUnicodeAlnumRanges[];
extern const std::size_t kUnicodeAlnumRangeCount;

bool is_unicode_alnum(char32_t code_point);

}  // namespace orvanta
