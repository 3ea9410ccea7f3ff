#include "support/standard_error.h"

#include <cstdio>

namespace orvanta {

void write_to_stderr(std::string_view line) {
  std::fwrite(line.data(), 1, line.size(), stderr);
  std::fputc('\n', stderr);
  std::fflush(stderr);
  // A failed write leaves the stream's error flag set; the next line is tried afresh.
  std::clearerr(stderr);
}

}  // namespace orvanta
