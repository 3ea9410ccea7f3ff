#pragma once
// An unrecoverable error raised during start-up; it remembers where it was raised so the fatal
// report can name the place.

#include <source_location>
#include <stdexcept>
#include <string>

namespace orvanta {

class FatalError : public std::runtime_error {
 public:
  explicit FatalError(const std::string& message,
                      std::source_location where = std::source_location::current())
      : std::runtime_error(message), where_(where) {}

  const std::source_location& where() const { return where_; }

 private:
  std::source_location where_;
};

}  // namespace orvanta
