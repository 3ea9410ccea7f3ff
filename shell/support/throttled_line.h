#pragma once
// A diagnostic line that outside input can trigger at any rate: it is written at most once per
// interval, and the next line says how many times it happened since the last one.

#include <chrono>
#include <cstddef>
#include <functional>
#include <optional>
#include <string>

namespace orvanta {

class ThrottledLine {
 public:
  using Clock = std::function<std::chrono::steady_clock::time_point()>;

  ThrottledLine(std::string text, std::chrono::steady_clock::duration interval,
                Clock clock = std::chrono::steady_clock::now);

  // Counts one occurrence; the line to write now, if one is due: the text, with
  // " (N times since the last report)" when it stands for more than one.
  std::optional<std::string> occurred();

 private:
  std::string text_;
  std::chrono::steady_clock::duration interval_;
  Clock clock_;
  std::optional<std::chrono::steady_clock::time_point> last_written_;
  std::size_t unreported_ = 0;
};

}  // namespace orvanta
