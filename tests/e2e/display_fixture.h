#pragma once
// A shell fixture with an X display of its own (Xvfb) and a watch on it, for tests that look at
// the program's windows as a window manager would, or act on them as a user does.

#include <memory>

#include "display_watch.h"
#include "shell_fixture.h"
#include "virtual_display.h"

namespace orvanta::e2e {

class DisplayFixture : public ShellFixture {
 protected:
  void SetUp() override {
    ShellFixture::SetUp();
    ASSERT_FALSE(display_.name().empty()) << display_.failure();
    watch_ = std::make_unique<DisplayWatch>(display_.name());
    ASSERT_TRUE(watch_->open());
  }

  // The program shows its windows here when its environment names it as DISPLAY.
  VirtualDisplay& display() { return display_; }
  DisplayWatch& watch() { return *watch_; }

 private:
  VirtualDisplay display_;
  // Opened only once the display is known to run, so it never falls back to the machine's own.
  std::unique_ptr<DisplayWatch> watch_;
};

}  // namespace orvanta::e2e
