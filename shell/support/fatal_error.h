#pragma once
// An unrecoverable error raised during start-up; it remembers where it was raised so the fatal
// report can name the place.

#include "support/source_location.h"
#include <stdexcept>
#include <string>

namespace orvanta {

class FatalError : public std::runtime_error {
 public:
  explicit FatalError(const std::string& message,
                      SourceLocation where = SourceLocation::current())
      : std::runtime_error(message), where_(where) {}

  const SourceLocation& where() const { return where_; }

 private:
  SourceLocation where_;
};

}  // namespace orvanta
