/*
 * Runs an Xvfb process and polls its standard error until a line of digits gives the display name;
 * destruction sends SIGTERM and waits up to ten seconds.
 */
#include "virtual_display.h"

#include <signal.h>

#include <chrono>
#include <regex>
#include <thread>

namespace orvanta::e2e {

using namespace std::chrono_literals;

// Xvfb picks a free display number itself and writes it to standard error (-displayfd 2).
VirtualDisplay::VirtualDisplay()
    : server_(
          std::make_unique<ProgramRun>("/usr/bin/Xvfb",
                                       std::vector<std::string>{"-displayfd", "2", "-screen", "0",
                                                                "1280x800x24", "-nolisten", "tcp"},
                                       std::map<std::string, std::string>{})) {
  // The closing line feed is required so that a number read halfway, "9" of "99\n", is not taken
  // for the whole.
  const std::regex number_line("(^|\n)([0-9]+)\n");
  const auto deadline = std::chrono::steady_clock::now() + 20s;
  // A server that exits ends the loop before the deadline, leaving name_ empty.
  while (std::chrono::steady_clock::now() < deadline && server_->running()) {
    std::smatch found;
    const std::string said = server_->error_output();
    if (std::regex_search(said, found, number_line)) {
      name_ = ":" + found[2].str();
      return;
    }
    std::this_thread::sleep_for(20ms);
  }
}

VirtualDisplay::~VirtualDisplay() {
  server_->signal(SIGTERM);
  server_->wait(10s);
}

std::string VirtualDisplay::failure() {
  return server_->error_output();
}

}  // namespace orvanta::e2e
