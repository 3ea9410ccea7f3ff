// Page code that replaces the functions on the bridge's road before it invokes a command must
// never be shown the invoke key, nor the answer on its way to the page's callback: the bridge's
// scripts take what they call at document creation. A page of the remote stand-in plays the
// attacker (key_capture_probe.js) over each transport.

#include <fstream>
#include <set>
#include <sstream>

#include "bridge/bridge_names.h"
#include "shell_fixture.h"

namespace orvanta::e2e {
namespace {

using namespace std::chrono_literals;
using nlohmann::json;

using PageScriptCapture = ShellFixture;

std::string probe_script(const std::string& origin) {
  std::ifstream in(std::string(ORVANTA_SOURCE_DIR) + "/tests/e2e/key_capture_probe.js");
  std::ostringstream text;
  text << in.rdbuf();
  return replaced_all(replaced_all(text.str(), "%ORIGIN%", origin), "%TO_IPC_HOOK%",
                      bridge_names::kToIpcHook);
}

// The replacements that were shown a text containing `needle`.
std::set<std::string> seen_by(const json& seen, const std::string& needle) {
  std::set<std::string> names;
  for (const auto& entry : seen) {
    if (entry[1].get<std::string>().find(needle) != std::string::npos)
      names.insert(entry[0].get<std::string>());
  }
  return names;
}

TEST_F(PageScriptCapture, ReplacedFunctionsNeverSeeTheKeyOrTheAnswer) {
  const std::string script = probe_script(origin());
  struct Case {
    const char* channel;
    // A page that may not connect elsewhere tries the request channel, which fails, and then
    // sends over the message channel: the key takes both roads.
    const char* csp;
  };
  for (const Case& road : {Case{"request", ""}, Case{"message", "connect-src 'self'"}}) {
    SCOPED_TRACE(road.channel);
    const std::string path = std::string("/capture-") + road.channel + ".html";
    serve_page(path, script, road.csp);
    auto program = launch({{"windows", {{{"url", origin() + path}}}}});
    const auto results = next_checkin();
    ASSERT_TRUE(results) << program->error_output();
    EXPECT_EQ((*results)["channel"], road.channel);
    EXPECT_EQ((*results)["missing"], json::array()) << "replacements without a target";
    const std::string name = std::string("capture-") + road.channel;
    EXPECT_EQ((*results)["greeting"],
              json({{"ok", "Hello, " + name + "! You've been greeted from C++!"}}));
    const auto key = (*results)["key"].value("ok", std::string());
    ASSERT_EQ(key.size(), 20u) << (*results)["key"];

    const auto& seen = (*results)["seen"];
    EXPECT_EQ(seen_by(seen, key), std::set<std::string>{});
    EXPECT_EQ(seen_by(seen, "greeted from C++"), std::set<std::string>{});
    // The replacements were in place and on the road: serialising the arguments met the page's
    // own toJSON.
    EXPECT_EQ(seen_by(seen, name).count("Object.prototype.toJSON"), 1u) << seen.dump();

    program->signal(SIGTERM);
    EXPECT_EQ(program->wait(20s), 0) << program->error_output();
  }
}

}  // namespace
}  // namespace orvanta::e2e
