/*
 * Folds A-Z byte by byte and leaves other bytes alone; the comparison checks sizes first and makes
 * no lowered copies.
 */
#include "support/ascii_case.h"

#include <algorithm>

namespace orvanta {

std::string ascii_lower(std::string text) {
  for (char& c : text) c = ascii_lower(c);
  return text;
}

bool ascii_equal_ignoring_case(std::string_view a, std::string_view b) {
  return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin(), [](char x, char y) {
           return ascii_lower(x) == ascii_lower(y);
         });
}

}  // namespace orvanta
