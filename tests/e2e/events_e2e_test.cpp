// Events between pages and the native side: through the real start-up path in headless Chromium.

#include "shell_fixture.h"

namespace orvanta::e2e {
namespace {

using namespace std::chrono_literals;

using Events = ShellFixture;

constexpr const char* kEventHelpers = R"(
const events = () => window.__ORVANTA__.event;
const until = async (test) => { for (let i = 0; i < 150 && !test(); i++) await new Promise((r) => setTimeout(r, 20)); };
)";

// The child's emit names a label that fits neither listener: the one for kind Any must hear it,
// the one for window "main" must not. until() stops at the first delivery, so the later 300 ms
// pause also gives a wrong second delivery, or an "empty" event after stop(), time to arrive
// before the lists are reported. "tick" is emitted twice to show that once() counts one.
TEST_F(Events, LocalPagesListenOnceUnlistenAndReachEachOther) {
  // The start page listens; a child document of it emits to a label nobody has.
  const std::string script = probe_helpers(origin()) + kEventHelpers + R"(
if (location.hostname === "orvanta.localhost" && window !== top) {
  addEventListener("load", () => events().emitTo({ kind: "Webview", label: "unrelated" }, "ping", "from the child"));
} else if (location.hostname === "orvanta.localhost") addEventListener("load", async () => {
  const results = {};
  const got = [];
  await events().listen("ping", (e) => got.push(["any", e.payload]), { target: { kind: "Any" } });
  await events().listen("ping", (e) => got.push(["window", e.payload]), { target: { kind: "Window", label: "main" } });
  let ticks = 0;
  await events().once("tick", () => ticks++);
  const empty = [];
  const stop = await events().listen("empty", (e) => empty.push(e.payload));
  const frame = document.createElement("iframe");
  frame.src = "/index.html?child";
  document.body.append(frame);
  await until(() => got.length > 0);
  await events().emit("tick", 1);
  await events().emit("tick", 2);
  await events().emit("empty");
  await until(() => empty.length > 0);
  await stop();
  await events().emit("empty", "after unlisten");
  await new Promise((r) => setTimeout(r, 300));
  results.got = got;
  results.ticks = ticks;
  results.empty = empty;
  results.neverIssued = await settle(core().invoke("plugin:event|unlisten", { event: "ping", eventId: 4000000000 }));
  results.cjk = await settle(core().invoke("plugin:event|emit", { event: "\u4e8b\u4ef6:a/b-c_d" }));
  results.space = await settle(core().invoke("plugin:event|listen", { event: "a b", target: { kind: "Any" }, handler: 1 }));
  results.target = await settle(core().invoke("plugin:event|emit_to", { event: "a", target: { kind: "Tray" } }));
  await report(results);
});)";
  auto program = launch_start_page(script);
  // The script reports once, at its end, so this one check-in carries the results of each step.
  // The ASSERT must come before the lines below, which dereference it.
  const auto results = next_checkin();
  ASSERT_TRUE(results) << program->error_output();
  EXPECT_EQ((*results)["got"], nlohmann::json::parse(R"([["any", "from the child"]])"));
  EXPECT_EQ((*results)["ticks"], 1);
  EXPECT_EQ((*results)["empty"], nlohmann::json({nullptr}));
  // Unlistening an id the page was never given is answered as a success, so a page can unlisten
  // without first knowing whether the listener exists.
  EXPECT_EQ((*results)["neverIssued"], nlohmann::json({{"ok", nullptr}}));
  EXPECT_EQ((*results)["cjk"], nlohmann::json({{"ok", nullptr}}));
  // The space is what makes "a b" invalid; the target and handler are given so that the name is
  // what gets refused.
  EXPECT_EQ((*results)["space"],
            nlohmann::json({{"error", "invalid args `event` for command `listen`: Event name must include only "
                                      "alphanumeric characters, `-`, `/`, `:` and `_`."}}));
  // An unknown target kind is refused with the list of known kinds, and the text is compared
  // whole, so a change of wording or order in that list fails here.
  EXPECT_EQ((*results)["target"],
            nlohmann::json({{"error", "invalid args `target` for command `emit_to`: unknown variant string \"Tray\", "
                                      "expected one of `Any`, `AnyLabel`, `App`, `Window`, `Webview`, `WebviewWindow`"}}));
  // Stopping is part of the test: after SIGTERM the program must end within 20 seconds with exit
  // code 0, not die of the signal.
  program->signal(SIGTERM);
  EXPECT_EQ(program->wait(20s), 0) << program->error_output();
}

// The child finds its id as the first property name under "child-ping" in the listener table of
// its own window, which works because it has registered just one listener for that event. It posts
// the id only after listen() has resolved, so the parent cannot emit before the child is
// listening.
TEST_F(Events, AParentCannotRemoveItsChildFramesListener) {
  // The child listens and tells its parent the id; the parent unlistens that id as its own, then
  // emits: the child must still hear it.
  const std::string script = probe_helpers(origin()) + kEventHelpers + R"(
if (location.hostname === "orvanta.localhost" && window !== top) addEventListener("load", async () => {
  const heard = [];
  await events().listen("child-ping", (e) => { heard.push(e.payload); parent.postMessage({ heard }, "*"); });
  const id = Number(Object.getOwnPropertyNames(window["__internal_unstable_listeners_object_id__"]["child-ping"])[0]);
  parent.postMessage({ id }, "*");
});
if (location.hostname === "orvanta.localhost" && window === top) addEventListener("load", async () => {
  let childId, heard = [];
  addEventListener("message", (e) => {
    if (e.data.id !== undefined) childId = e.data.id;
    if (e.data.heard) heard = e.data.heard;
  });
  const frame = document.createElement("iframe");
  frame.src = "/index.html?child";
  document.body.append(frame);
  await until(() => childId !== undefined);
  const results = { removed: await settle(core().invoke("plugin:event|unlisten", { event: "child-ping", eventId: childId })) };
  await events().emit("child-ping", "after the parent's unlisten");
  await until(() => heard.length > 0);
  results.heard = heard;
  await report(results);
});)";
  auto program = launch_start_page(script);
  const auto results = next_checkin();
  ASSERT_TRUE(results) << program->error_output();
  // If the listener had been removed, until() would run out after about 3 seconds and the parent
  // would report an empty list, which fails here rather than hanging.
  EXPECT_EQ((*results)["heard"], nlohmann::json({"after the parent's unlisten"}))
      << "the parent removed its child's listener";
  // The answer is a success although the child's listener stays, so it proves nothing about
  // removal; the delivery checked above does.
  EXPECT_EQ((*results)["removed"], nlohmann::json({{"ok", nullptr}}));
  program->signal(SIGTERM);
  EXPECT_EQ(program->wait(20s), 0) << program->error_output();
}

// The page first tries to pass for the window and waits 500 ms for anything that gets through;
// only then is a real resize asked for, so the two cannot be confused. After the width reaches
// 1000 a further 200 ms lets late resize events in, because the last payload is compared with the
// page's final size.
TEST_F(Events, TheWindowTellsItsListenersOfAResizeAndAPageCannotForgeItsEvents) {
  const std::string script = probe_helpers(origin()) + kEventHelpers + R"(
if (location.hostname === "orvanta.localhost" && window === top) addEventListener("load", async () => {
  const got = { window: [], webview: [], focus: [] };
  await events().listen("orvanta://resize", (e) => got.window.push(e.payload), { target: { kind: "Window", label: "main" } });
  await events().listen("orvanta://resize", (e) => got.webview.push(e.payload), { target: { kind: "Webview", label: "main" } });
  await events().listen("orvanta://focus", (e) => got.focus.push(e.payload));
  const results = { signal: typeof window.__orvantaWindowSignal };
  // What a page can do to pass for the window: events of its own making, and the shell's name.
  dispatchEvent(new Event("resize"));
  dispatchEvent(new FocusEvent("focus"));
  results.emitted = await settle(events().emit("orvanta://resize", { width: 1, height: 1 }));
  await new Promise((r) => setTimeout(r, 500));
  results.forged = got.window.length + got.webview.length;
  __orvantaHarnessInput(JSON.stringify({ window: { width: 1000, height: 600 } }));
  await until(() => got.window.length > 0 && innerWidth === 1000);
  await new Promise((r) => setTimeout(r, 200));
  results.last = got.window[got.window.length - 1];
  results.expected = { width: Math.round(innerWidth * devicePixelRatio), height: Math.round(innerHeight * devicePixelRatio) };
  results.webview = got.webview.length;
  await report(results);
});)";
  // The launches in these tests that pass true are the ones whose scripts call
  // __orvantaHarnessInput.
  auto program = launch_start_page(script, true);
  const auto results = next_checkin();
  ASSERT_TRUE(results) << program->error_output();
  // The page must not find __orvantaWindowSignal on its window object, or it could try to call it
  // itself.
  EXPECT_EQ((*results)["signal"], "undefined");
  EXPECT_EQ((*results)["emitted"],
            nlohmann::json({{"error", "invalid args `event` for command `emit`: Event names beginning with "
                                      "`orvanta://` are sent only by the window shell."}}));
  // The count covers both resize listeners, after the DOM events made by the page and the refused
  // emit.
  EXPECT_EQ((*results)["forged"], 0);
  // The payload is in physical pixels: with a devicePixelRatio of 1.5, an inner width of 1000 is
  // expected as 1500. The height is taken from innerHeight, not from the 600 asked for.
  EXPECT_EQ((*results)["last"], (*results)["expected"]);
  // Both listeners use the label "main", so this shows that the target's kind counts as well as
  // its label.
  EXPECT_EQ((*results)["webview"], 0) << "a listener as the web view got the window's resize";
  program->signal(SIGTERM);
  EXPECT_EQ(program->wait(20s), 0) << program->error_output();
}

// The page listens in the capture phase on window and again on document, so a drag event that
// reached the DOM would be noted early, even if something later stopped it. Each payload is kept
// under its event name, so repeated drag-over events overwrite one another instead of adding up.
// The drop is sent only once drag-over has been heard, or until() has given up.
TEST_F(Events, FilesDroppedOnTheWindowReachItsListenersAndNotThePage) {
  const std::string script = probe_helpers(origin()) + kEventHelpers + R"(
const drag = (type) => __orvantaHarnessInput(JSON.stringify({ drag: { type, x: 40, y: 30, files: ["/tmp/a.txt"] } }));
if (location.hostname === "orvanta.localhost" && window === top) addEventListener("load", async () => {
  const page = [];
  for (const kind of ["dragenter", "dragover", "drop"]) {
    addEventListener(kind, (e) => { page.push(kind); e.preventDefault(); }, true);
    document.addEventListener(kind, (e) => { page.push(kind); e.preventDefault(); });
  }
  const got = {};
  for (const name of ["drag-enter", "drag-over", "drag-drop"]) {
    await events().listen("orvanta://" + name, (e) => { got[name] = e.payload; }, { target: { kind: "Webview", label: "main" } });
  }
  drag("dragEnter");
  drag("dragOver");
  await until(() => got["drag-over"]);
  drag("drop");
  await until(() => got["drag-drop"]);
  await report({ got, page, scale: devicePixelRatio });
});)";
  auto program = launch_start_page(script, true);
  const auto results = next_checkin();
  ASSERT_TRUE(results) << program->error_output();
  const double scale = (*results)["scale"].get<double>();
  // The drag is given at 40, 30 in page units and expected in physical pixels, rounded by adding a
  // half and truncating. With a scale of 1.25 that is 50 and 38, since 37.5 + 0.5 is 38.
  const nlohmann::json position = {{"x", static_cast<int>(40 * scale + 0.5)}, {"y", static_cast<int>(30 * scale + 0.5)}};
  // The input names /tmp/a.txt, yet the expected list of paths is empty here and in the drop
  // below.
  EXPECT_EQ((*results)["got"]["drag-enter"], nlohmann::json({{"paths", nlohmann::json::array()}, {"position", position}}));
  // Drag-over is expected to carry the position alone, with no paths key at all.
  EXPECT_EQ((*results)["got"]["drag-over"], nlohmann::json({{"position", position}}));
  EXPECT_EQ((*results)["got"]["drag-drop"], nlohmann::json({{"paths", nlohmann::json::array()}, {"position", position}}));
  EXPECT_EQ((*results)["page"], nlohmann::json::array()) << "the page's own handlers saw the files";
  program->signal(SIGTERM);
  EXPECT_EQ(program->wait(20s), 0) << program->error_output();
}

// The same script runs in both documents and picks its part by location.search. The first reports
// 500 ms after hearing the request, so its check-in also shows that the window outlived it. Its
// listener must not outlast the navigation, or the second document's request to close would be
// held too.
TEST_F(Events, AListenerForTheCloseRequestKeepsTheWindowOpenAndItsPageCanStillNavigate) {
  // The first document holds its window's close, then leaves; the next one holds nothing.
  const std::string script = probe_helpers(origin()) + kEventHelpers + R"(
const ask_close = () => __orvantaHarnessInput(JSON.stringify({ close: true }));
if (location.hostname === "orvanta.localhost" && window === top && location.search === "") addEventListener("load", async () => {
  const got = [];
  await events().listen("orvanta://close-requested", (e) => got.push(e.payload), { target: { kind: "Window", label: "main" } });
  ask_close();
  await until(() => got.length > 0);
  await new Promise((r) => setTimeout(r, 500));
  await report({ got });
  location.href = "/index.html?next";
});
if (location.hostname === "orvanta.localhost" && window === top && location.search === "?next") addEventListener("load", async () => {
  await report({ next: location.search });
  ask_close();
});)";
  auto program = launch_start_page(script, true);
  const auto held = next_checkin();
  ASSERT_TRUE(held) << program->error_output();
  EXPECT_EQ((*held)["got"], nlohmann::json({nullptr}));
  // The second check-in comes from the document at ?next, so it must be read after the first one.
  const auto next = next_checkin();
  ASSERT_TRUE(next) << "the page did not navigate after holding its window's close\n" << program->error_output();
  EXPECT_EQ((*next)["next"], "?next");
  // No signal is sent here: the program has to end by itself, with code 0, because the second
  // document's close request goes through.
  EXPECT_EQ(program->wait(20s), 0) << program->error_output();
}

// The commands are called with just an event and a target, so listen lacks its handler and
// unlisten its eventId. Getting the ACL text rather than an argument error shows that permission
// is decided before the arguments matter.
TEST_F(Events, TheRemotePageIsRefusedEveryEventCommand) {
  serve_page("/remote.html", probe_helpers(origin()) + R"(
addEventListener("load", async () => {
  const results = {};
  for (const command of ["listen", "unlisten", "emit", "emit_to"]) {
    results[command] = await settle(core().invoke("plugin:event|" + command, { event: "a", target: { kind: "Any" } }));
  }
  results.api = await settle(window.__ORVANTA__.event.listen("a", () => {}));
  await report(results);
});)");
  // The window opens straight on the served page, so that page has to be in place before the
  // launch.
  auto program = launch({{"windows", {{{"url", origin() + "/remote.html"}}}}});
  const auto results = next_checkin();
  ASSERT_TRUE(results) << program->error_output();
  for (const char* command : {"listen", "unlisten", "emit", "emit_to"}) {
    EXPECT_EQ((*results)[command],
              nlohmann::json({{"error", std::string("Command plugin:event|") + command + " not allowed by ACL"}}));
  }
  // The script API's listen() must end in the same refusal as the raw command, passed on to the
  // caller as an error.
  EXPECT_EQ((*results)["api"], nlohmann::json({{"error", "Command plugin:event|listen not allowed by ACL"}}));
  program->signal(SIGTERM);
  EXPECT_EQ(program->wait(20s), 0) << program->error_output();
}

}  // namespace
}  // namespace orvanta::e2e
