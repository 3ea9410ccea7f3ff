/*
 * Each call adds to a count; once the interval since the last returned line has passed, the text
 * comes back and the count starts again.
 */
#include "support/throttled_line.h"

#include <utility>

namespace orvanta {

ThrottledLine::ThrottledLine(std::string text, std::chrono::steady_clock::duration interval,
                             Clock clock)
    : text_(std::move(text)), interval_(interval), clock_(std::move(clock)) {}

std::optional<std::string> ThrottledLine::occurred() {
  ++unreported_;
  const auto now = clock_();
  // No earlier line means the first occurrence is due at once.
  if (last_written_ && now - *last_written_ < interval_) return std::nullopt;
  last_written_ = now;
  const std::size_t count = std::exchange(unreported_, 0);
  if (count == 1) return text_;
  return text_ + " (" + std::to_string(count) + " times since the last report)";
}

}  // namespace orvanta
