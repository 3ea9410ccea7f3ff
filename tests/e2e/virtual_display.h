#pragma once
// An X display of its own for a test that needs windows on screen: Xvfb on the first free display
// number, stopped when the test ends.

#include <memory>
#include <string>

#include "program_run.h"

namespace orvanta::e2e {

class VirtualDisplay {
 public:
  VirtualDisplay();
  ~VirtualDisplay();

  // ":N", or empty when Xvfb did not start; what it said then is in failure().
  const std::string& name() const { return name_; }
  std::string failure();

 private:
  std::unique_ptr<ProgramRun> server_;
  std::string name_;
};

}  // namespace orvanta::e2e
