#pragma once
// One run of a WebKitGTK program for the benches, the program or a floor alike, so that both meet
// the same conditions: a fresh home with its XDG folders under it, the bench's X display, and at
// the end SIGTERM, then a wait until every process of its tree has ended.

#include <signal.h>

#include <chrono>
#include <filesystem>
#include <map>
#include <string>
#include <vector>

#include "bench_figures.h"
#include "process_tree.h"
#include "program_run.h"

namespace orvanta::bench {

class WebKitRun {
 public:
  WebKitRun(const std::string& command, const std::vector<std::string>& arguments, const std::string& display,
            std::map<std::string, std::string> environment = {})
      : home_(fresh_folder("webkitgtk")), program_(command, arguments, with_home(std::move(environment), display)) {}

  ~WebKitRun() {
    const auto tree = process_tree(program_.pid());
    program_.signal(SIGTERM);
    program_.wait(std::chrono::seconds(20));
    until_tree_gone(tree, std::chrono::seconds(10));
    std::filesystem::remove_all(home_);
  }

  orvanta::e2e::ProgramRun& program() { return program_; }
  long tree_pss_kib() { return orvanta::bench::tree_pss_kib(process_tree(program_.pid())); }

 private:
  std::map<std::string, std::string> with_home(std::map<std::string, std::string> environment,
                                               const std::string& display) const {
    environment["HOME"] = home_;
    environment["XDG_DATA_HOME"] = home_ + "/share";
    environment["XDG_CACHE_HOME"] = home_ + "/cache";
    environment["XDG_CONFIG_HOME"] = home_ + "/config";
    environment["DISPLAY"] = display;
    return environment;
  }

  std::string home_;
  orvanta::e2e::ProgramRun program_;
};

}  // namespace orvanta::bench
