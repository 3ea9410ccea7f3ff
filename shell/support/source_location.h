#pragma once
// The place in the source where something happened. SourceLocation is out of reach of clang 14
// with this standard library, so the compilers' builtins fill it in directly.

namespace orvanta {

struct SourceLocation {
  const char* file = "";
  unsigned line = 0;
  unsigned column = 0;

#if defined(__clang__)
  static constexpr SourceLocation current(const char* file = __builtin_FILE(),
                                          unsigned line = __builtin_LINE(),
                                          unsigned column = __builtin_COLUMN()) {
    return SourceLocation{file, line, column};
  }
#else
  // g++ 12 has no builtin for the column.
  static constexpr SourceLocation current(const char* file = __builtin_FILE(),
                                          unsigned line = __builtin_LINE()) {
    return SourceLocation{file, line, 0};
  }
#endif
};

}  // namespace orvanta
