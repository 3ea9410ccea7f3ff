/*
 * Folds the XOR of each byte pair into one value, so a single differing bit anywhere leaves it
 * nonzero; only unequal lengths return early.
 */
#include "bridge/dispatch/invoke_key_check.h"

#include <cstddef>

namespace orvanta {

bool same_invoke_key(std::string_view presented, std::string_view expected) {
  if (presented.size() != expected.size()) return false;
  unsigned difference = 0;
  for (std::size_t i = 0; i < expected.size(); ++i) {
    difference |=
        static_cast<unsigned char>(presented[i]) ^ static_cast<unsigned char>(expected[i]);
  }
  return difference == 0;
}

}  // namespace orvanta
