// The window's own events: what the Linux window signals may report, how each event reaches pages,
// and that pages cannot send the window shell's events themselves.

#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include "bridge/events/event_arguments.h"
#include "runtime/close_requests.h"
#include "runtime/window_events.h"
#ifndef _WIN32
#include "platform/engine/chromium/window_signals.h"
#endif

namespace orvanta {
namespace {

using Kind = platform::WindowEvent::Kind;

// A single event with all these fields filled passes through shell_event once per kind, so a
// payload that picks up another kind's field fails the comparison. Sizes and positions must come
// out unscaled: with a scale factor of 2, the width of 2560 is still reported as 2560, not 1280.
TEST(WindowEvents, EachEventHasItsNameAndPayloadInPhysicalPixels) {
  platform::WindowEvent event;
  event.label = "main";
  event.width = 2560;
  event.height = 1440;
  // A negative coordinate must keep its sign in the move payload and in the drag positions.
  event.x = -20;
  event.y = 40;
  event.scale_factor = 2;
  event.dark = true;
  const struct {
    Kind kind;
    const char* name;
    // A nullptr here becomes JSON null, expected for events that carry no data. The event's paths
    // are never filled, so drag-enter and drag-drop must still send an empty array instead of
    // leaving the key out.
    nlohmann::json payload;
  } cases[] = {
      {Kind::Resized, "orvanta://resize", {{"width", 2560}, {"height", 1440}}},
      {Kind::Moved, "orvanta://move", {{"x", -20}, {"y", 40}}},
      {Kind::Focused, "orvanta://focus", nullptr},
      {Kind::Blurred, "orvanta://blur", nullptr},
      {Kind::ScaleChanged, "orvanta://scale-change", {{"scaleFactor", 2.0}, {"size", {{"width", 2560}, {"height", 1440}}}}},
      {Kind::ThemeChanged, "orvanta://theme-changed", "dark"},
      {Kind::DragEntered, "orvanta://drag-enter", {{"paths", nlohmann::json::array()}, {"position", {{"x", -20}, {"y", 40}}}}},
      {Kind::DragOver, "orvanta://drag-over", {{"position", {{"x", -20}, {"y", 40}}}}},
      {Kind::Dropped, "orvanta://drag-drop", {{"paths", nlohmann::json::array()}, {"position", {{"x", -20}, {"y", 40}}}}},
      {Kind::DragLeft, "orvanta://drag-leave", nullptr},
  };
  for (const auto& each : cases) {
    event.kind = each.kind;
    const ShellEvent shell = shell_event(event);
    EXPECT_EQ(shell.name, each.name);
    EXPECT_EQ(shell.payload, each.payload) << each.name;
  }
  // The table ran with dark set, so the other theme value needs its own check.
  event.kind = Kind::ThemeChanged;
  event.dark = false;
  EXPECT_EQ(shell_event(event).payload, "light");
}

TEST(WindowEvents, PagesListenToTheShellsEventsButCannotSendThem) {
  const nlohmann::json listen = {{"event", "orvanta://resize"}, {"target", {{"kind", "Any"}}}, {"handler", 1}};
  EXPECT_TRUE(listen_arguments(listen));
  const nlohmann::json target = {{"kind", "Window"}, {"label", "main"}};
  // The flag selects the command the arguments are parsed for, emit when false and emit_to when
  // true, and the refusal must name that command. The target stays in the arguments both times,
  // and the accepted name below shows that it is not what causes the refusal.
  for (const bool with_target : {false, true}) {
    const nlohmann::json emit = {{"event", "orvanta://close-requested"}, {"target", target}};
    const auto refused = emit_arguments(emit, with_target);
    ASSERT_FALSE(refused);
    EXPECT_EQ(refused.error(), std::string("invalid args `event` for command `") + (with_target ? "emit_to" : "emit") +
                                   "`: Event names beginning with `orvanta://` are sent only by the window shell.");
    // The prefix is the shell's only at the start of a name.
    const nlohmann::json elsewhere = {{"event", "app:orvanta://resize"}, {"target", target}};
    EXPECT_TRUE(emit_arguments(elsewhere, with_target));
  }
}

// The steps build on one registry: listeners are added one after another, and the same close
// request is repeated to see when its answer changes. A true answer means that a listener holds
// the close.
TEST(WindowEvents, OnlyAListenerAsTheWindowHoldsItsCloseAndEveryListenerOfTheWindowHearsOfIt) {
  EventRegistry registry;
  std::vector<std::string> scripts;
  // The callback keeps a reference to scripts, which is therefore declared before the document.
  // Each script sent to the page lands there and can be counted.
  const Document page = Document::open({"http://orvanta.localhost", "", true, "main", "main"},
                                       [&scripts](std::string script) { scripts.push_back(std::move(script)); });
  const std::string name = "orvanta://close-requested";
  ASSERT_TRUE(registry.add(page, name, registry.next_event_id(), EventTarget::any()));
  // This target has the window's label but the Webview kind, so it must not hold the close.
  ASSERT_TRUE(registry.add(page, name, registry.next_event_id(), {EventTarget::Kind::Webview, "main"}));
  EXPECT_FALSE(request_window_close(registry, "main"));
  // Two listeners are registered, yet one script is expected. The count is checked here because
  // later requests may add more.
  ASSERT_EQ(scripts.size(), 1u) << "the listener of any target hears of the close";

  const EventTarget as_window = {EventTarget::Kind::WebviewWindow, "main"};
  // Holding depends on both the event name and the target: the same target with another name does
  // not hold.
  EXPECT_TRUE(holds_close(name, as_window));
  EXPECT_FALSE(holds_close("orvanta://destroyed", as_window));
  ASSERT_TRUE(registry.add(page, name, registry.next_event_id(), as_window));
  EXPECT_TRUE(request_window_close(registry, "main"));
  // The hold belongs to the label "main", so a request for another window is not held by it.
  EXPECT_FALSE(request_window_close(registry, "other"));
  // No listener is removed from the registry by hand. Closing the document alone must end its
  // hold, or a page that is gone could still keep its window open.
  page.close();
  EXPECT_FALSE(request_window_close(registry, "main"));
}

#ifndef _WIN32
TEST(WindowSignals, OnlyWellFormedReportsBecomeEvents) {
  // The label comes from the caller, as the reports themselves carry none.
  const auto read = [](const char* text) { return linux_backend::window_event_from_signal(text, "main"); };
  const auto resized = read(R"({"kind":"resize","width":1280,"height":720})");
  ASSERT_TRUE(resized);
  EXPECT_EQ(resized->label, "main");
  EXPECT_EQ(resized->kind, Kind::Resized);
  EXPECT_EQ(resized->width, 1280u);
  const auto moved = read(R"({"kind":"move","x":-8,"y":30})");
  ASSERT_TRUE(moved);
  EXPECT_EQ(moved->x, -8);
  const auto scaled = read(R"({"kind":"scale","scaleFactor":1.5,"width":1920,"height":1080})");
  ASSERT_TRUE(scaled);
  EXPECT_EQ(scaled->scale_factor, 1.5);
  EXPECT_TRUE(read(R"({"kind":"theme","dark":true})")->dark);
  EXPECT_EQ(read(R"({"kind":"blur"})")->kind, Kind::Blurred);
  // Drag reports nest their coordinates under position, while move reports have x and y at the top
  // level.
  const auto dropped = read(R"({"kind":"drop","position":{"x":10,"y":20}})");
  ASSERT_TRUE(dropped);
  EXPECT_EQ(dropped->kind, Kind::Dropped);
  EXPECT_EQ(dropped->y, 20);
  EXPECT_EQ(read(R"({"kind":"drag-leave"})")->kind, Kind::DragLeft);
  // Rejected inputs include text that is not a JSON object, unknown or non-string kinds, missing
  // fields, wrong types, negative or fractional sizes and a zero scale. The width 99999999999 is
  // well formed JSON but exceeds 4294967295, the largest unsigned 32-bit value.
  for (const char* malformed :
       {"", "[]", "null", R"({"kind":"close"})", R"({"kind":7})", R"({"kind":"resize","width":-1,"height":2})",
        R"({"kind":"resize","width":1.5,"height":2})", R"({"kind":"resize","width":1})",
        R"({"kind":"resize","width":99999999999,"height":2})", R"({"kind":"move","x":"1","y":2})",
        R"({"kind":"scale","scaleFactor":0,"width":1,"height":1})", R"({"kind":"theme","dark":"yes"})",
        R"({"kind":"drop"})", R"({"kind":"drag-over","position":{"x":1}})"}) {
    EXPECT_FALSE(read(malformed)) << malformed;
  }
  // A document's start tells the client area but is no event of the window.
  EXPECT_FALSE(read(R"({"kind":"start","scaleFactor":2,"width":2560,"height":1440})"));
}

// Each case feeds one report and the previously known area to client_area_after_signal and checks
// the area that results.
TEST(WindowSignals, TheClientAreaFollowsStartsResizesAndScaleChanges) {
  using linux_backend::ClientArea;
  // The scale of 2 shows where a result got its scale: a resize to 2000 by 1000 keeps the 2, while
  // start and scale reports replace it with their own.
  const std::optional<ClientArea> known = ClientArea{2560, 1440, 2};
  struct Case {
    const char* report;
    // An empty value means that no client area is known yet.
    std::optional<ClientArea> before;
    std::optional<ClientArea> after;
  };
  const Case cases[] = {
      {R"({"kind":"start","scaleFactor":1.5,"width":1920,"height":1080})", std::nullopt, ClientArea{1920, 1080, 1.5}},
      {R"({"kind":"start","scaleFactor":1,"width":800,"height":600})", known, ClientArea{800, 600, 1}},
      {R"({"kind":"resize","width":2000,"height":1000})", known, ClientArea{2000, 1000, 2}},
      // Without a known scale a size alone tells too little.
      {R"({"kind":"resize","width":2000,"height":1000})", std::nullopt, std::nullopt},
      {R"({"kind":"scale","scaleFactor":1,"width":1280,"height":720})", known, ClientArea{1280, 720, 1}},
      {R"({"kind":"focus"})", known, known},
      {R"({"kind":"move","x":5,"y":5})", std::nullopt, std::nullopt},
      // Malformed reports change nothing.
      {R"({"kind":"start","scaleFactor":0,"width":1,"height":1})", known, known},
      {R"({"kind":"start","width":1,"height":1})", std::nullopt, std::nullopt},
      {R"({"kind":"resize","width":-1,"height":1})", known, known},
      {R"({"kind":"scale","scaleFactor":"2","width":1,"height":1})", known, known},
      {"not json", known, known},
      {"[]", known, known},
  };
  for (const auto& c : cases) {
    const auto after = linux_backend::client_area_after_signal(c.report, c.before);
    // Both sides must agree on having a value before either is read. After this check, a present
    // result guarantees a present expectation, and two empty ones leave nothing to compare.
    ASSERT_EQ(after.has_value(), c.after.has_value()) << c.report;
    if (!after) continue;
    EXPECT_EQ(after->width, c.after->width) << c.report;
    EXPECT_EQ(after->height, c.after->height) << c.report;
    EXPECT_EQ(after->scale_factor, c.after->scale_factor) << c.report;
  }
}
#endif

}  // namespace
}  // namespace orvanta
