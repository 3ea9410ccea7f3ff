// Prints what the application group's bundle_type answers for this executable's marker, so a test
// can rewrite the marker of a built program and read the answer back.
#include <cstdio>
#include <string>

#include "context/installer_kind.h"

int main() {
  const auto kind = orvanta::packaged_installer_kind();
  std::printf("%s\n", kind ? std::string(orvanta::installer_kind_name(*kind)).c_str() : "null");
  return 0;
}
