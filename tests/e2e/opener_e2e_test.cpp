// The link opener end to end: link clicks and the opener's commands from the local start page and
// from the remote stand-in, in headless Chromium. The desktop's opener is the one stand-in: a
// recording xdg-open found first on PATH, so nothing ever reaches the machine's real handlers.

#include <algorithm>
#include <cstdlib>
#include <fstream>

#include "shell_fixture.h"

namespace orvanta::e2e {
namespace {

using namespace std::chrono_literals;
namespace fs = std::filesystem;

class Opener : public ShellFixture {
 protected:
  void SetUp() override {
    ShellFixture::SetUp();
    fs::create_directories(home_ / "bin");
    fs::create_directories(calls_folder());
    // One file per call, renamed into place whole, because calls run at the same time on
    // different worker threads. A target naming "refuse-this" makes the opener fail.
    const auto program = home_ / "bin" / "xdg-open";
    std::ofstream(program) << "#!/bin/sh\ncalls='" + calls_folder().string() + "'\n" +
                                  R"(case "$1" in *refuse-this*) exit 4 ;; esac
printf '%s\0' "$@" > "$calls/.call-$$"
mv "$calls/.call-$$" "$calls/call-$$"
)";
    fs::permissions(program, fs::perms::owner_all);
  }

  fs::path calls_folder() const { return home_ / "opener-calls"; }

  // The harness passes its environment on, so the stand-in comes first for the system hand-off.
  std::map<std::string, std::string> stand_in_environment() const {
    const char* path = std::getenv("PATH");
    return {{"PATH", (home_ / "bin").string() + ":" + (path ? path : "/usr/bin:/bin")}};
  }

  // The arguments of every finished call of the stand-in, one list per call.
  std::vector<std::vector<std::string>> opener_calls() const {
    std::vector<std::vector<std::string>> calls;
    for (const auto& entry : fs::directory_iterator(calls_folder())) {
      if (entry.path().filename().string().rfind("call-", 0) != 0) continue;
      std::ifstream file(entry.path(), std::ios::binary);
      std::vector<std::string> arguments;
      for (std::string argument; std::getline(file, argument, '\0');) arguments.push_back(argument);
      calls.push_back(std::move(arguments));
    }
    return calls;
  }

  // Link clicks are not awaited: waits for the expected number of calls, then a moment more so
  // that a surplus call would show too.
  std::vector<std::vector<std::string>> opener_calls_once(std::size_t expected) const {
    const auto deadline = std::chrono::steady_clock::now() + 10s;
    while (opener_calls().size() < expected && std::chrono::steady_clock::now() < deadline) {
      std::this_thread::sleep_for(50ms);
    }
    std::this_thread::sleep_for(500ms);
    return opener_calls();
  }
};

// Shared by the test pages: settling calls, clicking as the user would, and looking at the
// opener member of the global API object.
constexpr const char* kPageHelpers = R"(
function settle(promise, ms = 5000) {
  return Promise.race([
    promise.then((value) => ({ ok: value === undefined ? "undefined" : value }),
                 (error) => ({ error: String(error) })),
    new Promise((resolve) => setTimeout(() => resolve({ none: true }), ms)),
  ]);
}
// A simple request, so pages of any origin can report without a preflight.
function report(results) {
  return fetch(%ORIGIN% + "/demo/checkin", { method: "POST", mode: "no-cors",
                                             body: JSON.stringify(results) });
}
// Added after the shell's own click listener, so it runs later: notes whether the shell cancelled
// the click, then cancels every click itself so that the page never leaves and the browser never
// opens anything on its own.
let lastClickPrevented = null;
addEventListener("click", (event) => {
  lastClickPrevented = event.defaultPrevented;
  event.preventDefault();
});
function click(element, options = {}) {
  lastClickPrevented = "no click arrived";
  element.dispatchEvent(new MouseEvent("click", { bubbles: true, cancelable: true, composed: true,
                                                  button: 0, ...options }));
  return lastClickPrevented;
}
function anchor(href, target, parent = document.body) {
  const a = document.createElement("a");
  a.href = href;
  if (target) a.target = target;
  a.textContent = href;
  parent.appendChild(a);
  return a;
}
function openerMember() {
  const api = window.__ORVANTA__;
  const opener = api?.opener;
  if (!opener) return "missing";
  try { api.opener = {}; } catch (_) {}
  try { delete api.opener; } catch (_) {}
  let strictAssignment = "no error";
  try { (() => { "use strict"; api.opener = {}; })(); } catch (error) { strictAssignment = error.name; }
  return {
    kept: api.opener === opener,
    enumerable: Object.keys(api).includes("opener"),
    strictAssignment,
    functions: Object.keys(opener).map((key) => key + ": " + typeof opener[key]).sort(),
  };
}
)";

std::string page_helpers(const std::string& origin) {
  return replaced_all(kPageHelpers, "%ORIGIN%", nlohmann::json(origin).dump());
}

const nlohmann::json kOpenerMember = {
    {"kept", true},
    {"enumerable", false},
    {"strictAssignment", "TypeError"},
    {"functions", {"openPath: function", "openUrl: function", "revealItemInDir: function"}}};

// Links added to the start page, clicked with these keys and buttons; whether the shell hands the
// link to the system instead of letting the page follow it.
struct ClickCase {
  const char* name;
  const char* href;
  const char* target;
  // Where the link is added: the page's body, or an open shadow root that hides it from the
  // click's target at the window.
  const char* parent;
  const char* options;
  bool handed_over;
};

const ClickCase kClickCases[] = {
    {"ctrlClickOffSite", "https://example.org/ctrl", "", "document.body", "{ ctrlKey: true }",
     true},
    {"shiftClickOffSite", "https://example.org/shift?q=1#part", "", "document.body",
     "{ shiftKey: true }", true},
    {"newWindowMailto", "mailto:ana@example.org", "_blank", "document.body", "{}", true},
    {"newWindowInShadowRoot", "https://example.org/shadow", "_blank", "shadowRoot", "{}", true},
    {"newWindowSameOrigin", "/index.html?other", "_blank", "document.body", "{}", false},
    {"plainMailto", "mailto:ana@example.org?subject=plain", "", "document.body", "{}", false},
    {"plainOffSite", "https://example.org/plain", "", "document.body", "{}", false},
    {"altHeld", "https://example.org/alt", "_blank", "document.body", "{ altKey: true }", false},
    {"metaHeld", "https://example.org/meta", "_blank", "document.body", "{ metaKey: true }", false},
    {"middleButton", "https://example.org/middle", "_blank", "document.body", "{ button: 1 }",
     false},
    {"newWindowFtp", "ftp://example.org/file", "_blank", "document.body", "{}", false},
    {"newWindowScript", "javascript:void 0", "_blank", "document.body", "{}", false},
};

std::string click_cases_script() {
  std::string script = "const clickCases = {\n";
  for (const auto& c : kClickCases) {
    script += "  " + std::string(c.name) + ": () => click(anchor(" + nlohmann::json(c.href).dump() +
              ", " + nlohmann::json(c.target).dump() + ", " + c.parent + "), " + c.options + "),\n";
  }
  return script + "};\n";
}

std::vector<std::string> single_arguments(const std::vector<std::vector<std::string>>& calls) {
  std::vector<std::string> targets;
  for (const auto& arguments : calls) {
    EXPECT_EQ(arguments.size(), 1u) << nlohmann::json(arguments).dump();
    if (!arguments.empty()) targets.push_back(arguments.front());
  }
  std::sort(targets.begin(), targets.end());
  return targets;
}

TEST_F(Opener, TheStartPageHandsItsOffSiteLinksAndAllowedUrlsToTheSystem) {
  // Characters a shell would act on: handed over as one argument, none of them runs.
  const std::string odd_url = "https://example.org/a b//c?q='\"$(touch " +
                              (home_ / "shell-ran").string() + ")`touch " +
                              (home_ / "shell-ran").string() + "`;|&<>*";
  const std::string script = "if (location.hostname === \"orvanta.localhost\") {\n" +
                             page_helpers(origin()) +
                             R"(
addEventListener("load", async () => {
  const opener = window.__ORVANTA__.opener;
  const results = { member: openerMember(), clicks: {} };
  // The logos, clicked on their images as a user would; the shell's cancellation is what keeps
  // the page in place.
  results.logos = [...document.querySelectorAll("a[target=_blank]")].map(
      (a) => ({ href: a.href, prevented: click(a.querySelector("img") ?? a) }));
  const shadowHost = document.createElement("div");
  document.body.appendChild(shadowHost);
  const shadowRoot = shadowHost.attachShadow({ mode: "open" });
)" + click_cases_script() + R"(
  for (const [name, run] of Object.entries(clickCases)) results.clicks[name] = run();
  results.hrefs = Object.fromEntries(
      [...document.querySelectorAll("body > a"), ...shadowRoot.querySelectorAll("a")]
          .map((a) => [a.textContent, a.href]));
  results.oddUrl = await settle(opener.openUrl()" +
                             nlohmann::json(odd_url).dump() + R"());
  results.oddUrlSerialised = new URL()" + nlohmann::json(odd_url).dump() + R"().href;
  results.ftp = await settle(opener.openUrl("ftp://example.org/file"));
  results.withProgram = await settle(opener.openUrl("https://example.org/", "firefox"));
  results.handOffFails = await settle(opener.openUrl("https://example.org/refuse-this"));
  results.openPath = await settle(
      window.__ORVANTA__.core.invoke("plugin:opener|open_path", { path: "/tmp" }));
  results.revealMissing = await settle(opener.revealItemInDir("/no/such/folder/file"));
  results.revealNothing = await settle(opener.revealItemInDir([]));
  await report(results);
});
}
)";
  auto program = launch_start_page(script, false, stand_in_environment());
  const auto results = next_checkin();
  ASSERT_TRUE(results) << program->error_output();
  EXPECT_EQ((*results)["member"], kOpenerMember);

  // The page's two logo links, each cancelled in the page and handed to the system; the odd URL
  // as the engine itself writes it, its spaces and quotes percent-encoded.
  const std::string odd_url_serialised = (*results)["oddUrlSerialised"];
  EXPECT_EQ(odd_url_serialised.find_first_of(" '\"<>"), std::string::npos) << odd_url_serialised;
  std::vector<std::string> expected_targets = {odd_url_serialised};
  const auto& logos = (*results)["logos"];
  EXPECT_EQ(logos.size(), 2u) << logos.dump();
  for (const auto& logo : logos) {
    EXPECT_EQ(logo["prevented"], true) << logo.dump();
    expected_targets.push_back(logo["href"]);
  }
  for (const auto& c : kClickCases) {
    EXPECT_EQ((*results)["clicks"][c.name], c.handed_over) << c.name;
    if (c.handed_over) expected_targets.push_back((*results)["hrefs"][c.href]);
  }

  EXPECT_EQ((*results)["oddUrl"], nlohmann::json({{"ok", "undefined"}}));
  EXPECT_EQ((*results)["ftp"],
            nlohmann::json({{"error", "Not allowed to open url ftp://example.org/file"}}));
  EXPECT_EQ(
      (*results)["withProgram"],
      nlohmann::json({{"error", "Not allowed to open url https://example.org/ with firefox"}}));
  EXPECT_EQ((*results)["handOffFails"],
            nlohmann::json({{"error", "xdg-open exited with status 4"}}));
  EXPECT_EQ((*results)["openPath"],
            nlohmann::json({{"error", "Command plugin:opener|open_path not allowed by ACL"}}));
  EXPECT_EQ((*results)["revealMissing"],
            nlohmann::json({{"error", "No such file or directory (os error 2)"}}));
  EXPECT_EQ((*results)["revealNothing"], nlohmann::json({{"ok", nullptr}}));

  // The failed hand-off ran the opener too but recorded nothing.
  std::sort(expected_targets.begin(), expected_targets.end());
  EXPECT_EQ(single_arguments(opener_calls_once(expected_targets.size())), expected_targets);
  EXPECT_FALSE(fs::exists(home_ / "shell-ran"));
  program->signal(SIGTERM);
  EXPECT_EQ(program->wait(20s), 0) << program->error_output();
}

// URLs a handler could read as more than one URL: split at a line break, take an option from it,
// log in with it, or attach a file from it. Refused by the command and on the click's road alike.
TEST_F(Opener, UnsafeUrlsNeverReachTheSystem) {
  const std::vector<std::string> unsafe = {"http://attacker.invalid/a\nb", "https://x/\r\n--help",
                                           "http://user:pass@host/", "mailto:x@y?attach=/etc/passwd",
                                           "mailto:x@y?%41ttachment=/etc/passwd"};
  // Links that the engine lets keep what makes them unsafe, clicked as a user would.
  const std::vector<std::string> unsafe_links = {"http://user:pass@host/from-a-link",
                                                 "mailto:x@y?Attach=/etc/passwd"};
  const std::string script = "if (location.hostname === \"orvanta.localhost\") {\n" + page_helpers(origin()) +
                             "const unsafe = " + nlohmann::json(unsafe).dump() + ";\n" +
                             "const unsafeLinks = " + nlohmann::json(unsafe_links).dump() + ";\n" + R"(
addEventListener("load", async () => {
  const opener = window.__ORVANTA__.opener;
  const results = { commands: [], clicks: [] };
  for (const url of unsafe) results.commands.push(await settle(opener.openUrl(url)));
  for (const href of unsafeLinks) results.clicks.push(click(anchor(href, "_blank")));
  // A safe URL last: once it has arrived, anything refused before it would have too.
  results.safe = await settle(opener.openUrl("https://example.org/safe"));
  await report(results);
});
}
)";
  auto program = launch_start_page(script, false, stand_in_environment());
  const auto results = next_checkin();
  ASSERT_TRUE(results) << program->error_output();
  ASSERT_EQ((*results)["commands"].size(), unsafe.size());
  for (std::size_t i = 0; i < unsafe.size(); ++i) {
    EXPECT_EQ((*results)["commands"][i], nlohmann::json({{"error", "Not allowed to open url " + unsafe[i]}}))
        << nlohmann::json(unsafe[i]).dump();
  }
  // The shell took the clicks from the page, and then refused them.
  EXPECT_EQ((*results)["clicks"], nlohmann::json({true, true}));
  EXPECT_EQ((*results)["safe"], nlohmann::json({{"ok", "undefined"}}));
  EXPECT_EQ(single_arguments(opener_calls_once(1)), std::vector<std::string>{"https://example.org/safe"});
  program->signal(SIGTERM);
  EXPECT_EQ(program->wait(20s), 0) << program->error_output();
}

TEST_F(Opener, TheRemotePageAndItsChildFramesCancelOffSiteClicksAndAreRefused) {
  // localhost and 127.0.0.1 are different sites, so the child frame runs apart from its parent.
  const std::string child_origin = "http://localhost:" + origin().substr(origin().rfind(':') + 1);
  serve_page("/child.html", page_helpers(origin()) + R"(
addEventListener("load", () => {
  parent.postMessage({ member: openerMember(),
                       clickPrevented: click(anchor("https://example.org/from-child", "_blank")) }, "*");
});)");
  serve_page("/remote.html", page_helpers(origin()) + R"(
const childReport = new Promise((resolve) => addEventListener("message", (e) => resolve(e.data)));
addEventListener("load", async () => {
  const opener = window.__ORVANTA__.opener;
  const results = { member: openerMember() };
  results.clickPrevented = click(anchor("https://example.org/off-site", "_blank"));
  results.openUrl = await settle(opener.openUrl("https://example.org/"));
  results.reveal = await settle(opener.revealItemInDir("/tmp"));
  const frame = document.createElement("iframe");
  frame.src = ")" + child_origin +
                                 R"(/child.html";
  document.body.appendChild(frame);
  results.child = await Promise.race([childReport, new Promise((r) => setTimeout(() => r("silent"), 10000))]);
  await report(results);
});)");
  auto program =
      launch({{"windows", {{{"url", origin() + "/remote.html"}}}}}, stand_in_environment());
  const auto results = next_checkin();
  ASSERT_TRUE(results) << program->error_output();
  EXPECT_EQ((*results)["member"], kOpenerMember);
  EXPECT_EQ((*results)["clickPrevented"], true);
  EXPECT_EQ((*results)["openUrl"],
            nlohmann::json({{"error", "Command plugin:opener|open_url not allowed by ACL"}}));
  EXPECT_EQ(
      (*results)["reveal"],
      nlohmann::json({{"error", "Command plugin:opener|reveal_item_in_dir not allowed by ACL"}}));
  EXPECT_EQ((*results)["child"],
            nlohmann::json({{"member", kOpenerMember}, {"clickPrevented", true}}));
  // The cancelled clicks' own calls were refused too.
  EXPECT_EQ(opener_calls_once(0), std::vector<std::vector<std::string>>{});
  program->signal(SIGTERM);
  EXPECT_EQ(program->wait(20s), 0) << program->error_output();
}

}  // namespace
}  // namespace orvanta::e2e
