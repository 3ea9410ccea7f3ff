// Windows that pages open, in headless Chromium: window.open (also from a fresh frame, and as
// document.open), a same-origin link with target "_blank" (which the opener's click script leaves
// to the browser), a form aimed at a new window, a popup without an opener and a popup that would
// open a popup of its own. The shell did not make them, so each is refused: it
// never loads, and the loopback server never hears from it. The popup blocker is off, as after a
// user's click, so that every one of them is really tried.

#include "shell_fixture.h"

namespace orvanta::e2e {
namespace {

using namespace std::chrono_literals;

// Opens the popups from whichever page it runs in, then reports what the page can still see of
// them and that its own bridge still answers.
constexpr const char* kOpenPopups = R"(
addEventListener("load", async () => {
  const results = {};
  const opened = window.open("%ORIGIN%/popup/open");
  // A page would send its popup on to the local content host, out of the bridge's sight.
  try { if (opened) opened.location = "http://orvanta.localhost/index.html"; } catch (_) {}
  const blank = window.open("");
  try { if (blank) blank.document.write('<img src="%ORIGIN%/popup/written">'); } catch (_) {}
  const link = document.createElement("a");
  // Same origin as the page, so the opener's click script leaves it to the browser; its page
  // would open a popup of its own.
  link.href = "/popup/outer?by=link";
  link.target = "_blank";
  link.textContent = "same origin";
  document.body.append(link);
  link.click();
  window.open("%ORIGIN%/popup/no-opener", "", "noopener");
  const outer = window.open("%ORIGIN%/popup/outer");
  // A fresh frame's window.open, and document.open with a window's arguments, are the same.
  const frame = document.createElement("iframe");
  document.body.append(frame);
  const fromFrame = frame.contentWindow.open("%ORIGIN%/popup/from-frame");
  const fromDocument = document.open("%ORIGIN%/popup/from-document", "named", "");
  // A form aimed at a new window has no script handle at all; the engine refuses it too.
  const form = document.createElement("form");
  form.action = "/popup/form";
  form.target = "_blank";
  document.body.append(form);
  form.submit();
  results.answers = [opened, blank, outer, fromFrame, fromDocument].map((w) => w === null ? "null" : typeof w);
  await new Promise((resolve) => setTimeout(resolve, 3000));
  results.closed = [opened, blank, outer, fromFrame, fromDocument].map((w) => w === null || w.closed);
  results.greet = await settle(core().invoke("greet", { name: "opener" }));
  await report(results);
});
)";

// A popup's own page: the outer one opens the inner one, and every one reports what it got.
constexpr const char* kPopupPage = R"(
if (location.pathname === "/popup/outer") window.open("/popup/inner");
report({ popup: location.pathname, bridge: typeof window.__ORVANTA__ });
)";

struct PopupCase {
  const char* name;
  bool local_page;
};

class Popups : public ShellFixture, public ::testing::WithParamInterface<PopupCase> {
 protected:
  void SetUp() override {
    ShellFixture::SetUp();
    server_.Get(R"(/popup/.*)", [this](const httplib::Request& request, httplib::Response& response) {
      {
        std::lock_guard lock(mutex_);
        popup_requests_.push_back(request.path);
      }
      response.set_content("<!doctype html><title>popup</title><script>" + probe_helpers(origin()) +
                               kPopupPage + "</script>",
                           "text/html");
    });
  }

  std::vector<std::string> popup_requests() {
    std::lock_guard lock(mutex_);
    return popup_requests_;
  }

  std::mutex mutex_;
  std::vector<std::string> popup_requests_;
};

TEST_P(Popups, EveryWindowAPageOpensIsRefusedBeforeItsFirstRequest) {
  const std::string script = probe_helpers(origin()) + replaced_all(kOpenPopups, "%ORIGIN%", origin());
  nlohmann::json config = {{"browserArguments", {"--disable-popup-blocking"}}};
  if (GetParam().local_page) {
    // Only the start page opens them; the popups' own pages would report through the server.
    config["windows"] = {{{"url", "index.html"}}};
    config["testScripts"] = {"if (location.hostname === 'orvanta.localhost') {" + script + "}"};
    config["browserArguments"].push_back("--disable-features=LocalNetworkAccessChecks");
  } else {
    serve_page("/opener.html", script);
    config["windows"] = {{{"url", origin() + "/opener.html"}}};
  }
  auto program = launch(config);
  std::optional<nlohmann::json> results;
  std::vector<nlohmann::json> popups;
  // Whatever checks in first, the opener's report is the one awaited; a popup's is a failure.
  while (!results) {
    auto checkin = next_checkin(30s);
    ASSERT_TRUE(checkin) << program->error_output();
    if (checkin->contains("popup")) {
      popups.push_back(*checkin);
    } else {
      results = checkin;
    }
  }
  EXPECT_EQ((*results)["answers"], nlohmann::json({"null", "null", "null", "null", "null"}));
  EXPECT_EQ((*results)["closed"], nlohmann::json({true, true, true, true, true}));
  EXPECT_EQ((*results)["greet"], nlohmann::json({{"ok", "Hello, opener! You've been greeted from C++!"}}));
  // A moment more, so that a late popup would show too.
  std::this_thread::sleep_for(1s);
  while (auto late = next_checkin(0ms)) popups.push_back(*late);
  EXPECT_EQ(popups, std::vector<nlohmann::json>{});
  EXPECT_EQ(popup_requests(), std::vector<std::string>{});
  program->signal(SIGTERM);
  EXPECT_EQ(program->wait(20s), 0) << program->error_output();
}

INSTANTIATE_TEST_SUITE_P(FromEachKindOfPage, Popups,
                         ::testing::Values(PopupCase{"RemotePage", false}, PopupCase{"LocalStartPage", true}),
                         [](const ::testing::TestParamInfo<PopupCase>& each) { return std::string(each.param.name); });

}  // namespace
}  // namespace orvanta::e2e
