// Event names, targets, which listeners an emission reaches, the native registry and the scripts
// that reach pages.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "bridge/events/event_name.h"
#include "bridge/events/event_registry.h"
#include "bridge/events/event_scripts.h"
#include "bridge/events/event_target.h"

namespace orvanta {
namespace {

using Kind = EventTarget::Kind;

// Names are placed between single quotes in the scripts sent to pages, so a quote, a backslash or
// a line separator must be refused here. Letters and numbers of other scripts are accepted,
// malformed UTF-8 is not, and the empty name is valid.
TEST(Events, NamesTakeLettersNumbersAndFourPunctuationMarksOnly) {
  const std::pair<const char*, bool> cases[] = {
      {"", true},
      {"orvanta://resize", true},
      {"a-b/c:d_e09", true},
      {"\xE4\xBA\x8B\xE4\xBB\xB6", true},        // CJK letters
      {"\xD9\xA3\xE2\x85\xA7", true},            // an Arabic-Indic digit, a Roman numeral
      {"has space", false},
      {"has.dot", false},
      {"quote'", false},
      {"back\\slash", false},
      {"line\xE2\x80\xA8separator", false},       // U+2028 would end a script string
      {"\xF0\x9F\x98\x80", false},                // an emoji is no letter
      {"\xC3", false},                            // cut-off UTF-8
      {"\xC0\xAF", false},                        // overlong "/"
  };
  for (const auto& [name, valid] : cases) EXPECT_EQ(is_valid_event_name(name), valid) << name;
}

// Unknown members are ignored, and so is a label on a kind that takes none, which is why App comes
// back with an empty label. The kinds that need a label fail without one, and the label must be a
// string.
TEST(Events, TargetsAreTaggedObjects) {
  const auto ok = [](const char* text) { return parse_event_target(nlohmann::json::parse(text)); };
  EXPECT_EQ(ok(R"({"kind": "Any"})").value(), EventTarget::any());
  EXPECT_EQ(ok(R"({"kind": "Window", "label": "main", "extra": 1})").value(), (EventTarget{Kind::Window, "main"}));
  EXPECT_EQ(ok(R"({"kind": "App", "label": "ignored"})").value(), (EventTarget{Kind::App, ""}));
  const std::pair<const char*, const char*> failures[] = {
      {R"("Any")", "invalid type: string \"Any\", expected an event target"},
      {R"({})", "missing field `kind`"},
      {R"({"kind": "Tray"})", "unknown variant string \"Tray\", expected one of `Any`, `AnyLabel`, `App`, `Window`, `Webview`, `WebviewWindow`"},
      {R"({"kind": "Webview"})", "missing field `label`"},
      {R"({"kind": "AnyLabel", "label": 3})", "invalid type: integer `3`, expected a string"},
  };
  for (const auto& [text, error] : failures) EXPECT_EQ(ok(text).error(), error) << text;
  EXPECT_EQ(event_target_json({Kind::WebviewWindow, "w"}), nlohmann::json({{"kind", "WebviewWindow"}, {"label", "w"}}));
  EXPECT_EQ(event_target_json({Kind::App, ""}), nlohmann::json({{"kind", "App"}}));
}

// Each digit stands for the listener at the same position in the list. For AnyLabel main the row
// 1001110 reaches Any and the Window, Webview and WebviewWindow listeners labelled main, but not
// the AnyLabel listener itself. An emission to the Window target main reaches Any and that
// window's listener, while to_window also reaches the WebviewWindow listener.
TEST(Events, EachEmissionReachesTheListenersOfItsRow) {
  const std::vector<EventTarget> listeners = {
      {Kind::Any, ""},        {Kind::AnyLabel, "main"}, {Kind::App, ""},
      {Kind::Window, "main"}, {Kind::Webview, "main"},  {Kind::WebviewWindow, "main"},
      {Kind::Window, "other"},
  };
  // One row per emission: which of the listeners above it reaches, in order.
  const std::pair<Emission, std::string> rows[] = {
      {Emission::everyone(), "1111111"},
      {Emission::to({Kind::Any, ""}), "1111111"},
      {Emission::to({Kind::AnyLabel, "main"}), "1001110"},
      {Emission::to({Kind::App, ""}), "1010000"},
      {Emission::to({Kind::Window, "main"}), "1001000"},
      {Emission::to({Kind::Webview, "main"}), "1000100"},
      {Emission::to({Kind::WebviewWindow, "main"}), "1000010"},
      {Emission::to({Kind::Window, "other"}), "1000001"},
      {Emission::to_window("main"), "1001010"},
  };
  for (const auto& [emission, expected] : rows) {
    std::string reached;
    for (const auto& listener : listeners) reached += reaches(emission, listener) ? '1' : '0';
    EXPECT_EQ(reached, expected) << expected;
  }
}

TEST(Events, TheRegistryFollowsItsDocumentsAndKnowsWhoListensAsTheWindow) {
  EventRegistry registry;
  const auto document = [](const char* label) { return Document::open({"null", "", true, label, label}, [](std::string) {}); };
  const Document main = document("main");
  const Document other = document("other");
  const std::uint32_t a = registry.next_event_id();
  const std::uint32_t b = registry.next_event_id();
  const std::uint32_t c = registry.next_event_id();
  EXPECT_NE(a, b);
  ASSERT_TRUE(registry.add(main, "ping", a, EventTarget::any()));
  ASSERT_TRUE(registry.add(main, "orvanta://close-requested", b, {Kind::Window, "main"}));
  ASSERT_TRUE(registry.add(other, "ping", c, {Kind::Webview, "other"}));

  const auto deliveries = registry.collect("ping", Emission::to({Kind::Webview, "other"}));
  ASSERT_EQ(deliveries.size(), 2u);
  EXPECT_EQ(deliveries[0].document, main);
  EXPECT_EQ(deliveries[0].ids, std::vector<std::uint32_t>{a});
  EXPECT_EQ(deliveries[1].ids, std::vector<std::uint32_t>{c});
  EXPECT_TRUE(registry.has_window_listener("orvanta://close-requested", "main"));
  EXPECT_FALSE(registry.has_window_listener("orvanta://close-requested", "other"));

  // Only the document that listened can unlisten: not another web view, not another document of
  // the same web view (a parent and its frame), not no document at all; an id never issued
  // changes nothing.
  const Document frame_in_main = Document::open({"null", "", false, "main", "main"}, [](std::string) {});
  ASSERT_TRUE(registry.add(frame_in_main, "other-name", registry.next_event_id(), EventTarget::any()));
  EXPECT_FALSE(registry.remove(main, "ping", 999));
  EXPECT_FALSE(registry.remove(other, "ping", a));
  EXPECT_FALSE(registry.remove(frame_in_main, "ping", a));
  EXPECT_FALSE(registry.remove(Document(), "ping", a));
  EXPECT_EQ(registry.collect("ping", Emission::everyone()).size(), 2u);
  EXPECT_TRUE(registry.remove(main, "ping", a));
  EXPECT_FALSE(registry.remove(main, "ping", a));
  frame_in_main.close();
  EXPECT_EQ(registry.collect("ping", Emission::everyone()).size(), 1u);

  // A document that goes takes its listeners along.
  main.close();
  EXPECT_FALSE(registry.has_window_listener("orvanta://close-requested", "main"));
  EXPECT_EQ(registry.size(), 1u);
  EXPECT_FALSE(registry.add(main, "ping", registry.next_event_id(), EventTarget::any()));
  EXPECT_EQ(registry.size(), 1u);
}

// Fills the page to exactly the limit, where each add must still succeed, and then expects the
// very next one to be refused with an error.
TEST(Events, APageCanHoldOnlySoManyListeners) {
  EventRegistry registry;
  const Document page = Document::open({}, [](std::string) {});
  for (std::size_t i = 0; i < kMaxListenersPerDocument; ++i) {
    ASSERT_TRUE(registry.add(page, "e", registry.next_event_id(), EventTarget::any()));
  }
  EXPECT_EQ(registry.add(page, "e", registry.next_event_id(), EventTarget::any()).error(),
            "too many event listeners in this page");
}

// The payload is already JSON text and goes in unchanged, and the ids become an array. The emit
// script does nothing when the page has no listener function yet.
TEST(Events, ScriptsCarryTheNameInQuotesAndEverythingElseAsJson) {
  EXPECT_EQ(emit_script("a:b", "{\"x\":1}", {3, 4}),
            "(function () { const fn = window['__internal_unstable_listeners_function_id__']; fn && "
            "fn({event: 'a:b', payload: {\"x\":1}}, [3,4]) })()");
  // The event id 7 becomes the property name and 42 the handler to call. The fallbacks to an empty
  // object create each level on first use and keep listeners that are already there; configurable
  // allows the property to be deleted later.
  EXPECT_EQ(listen_script("e", 7, {Kind::Window, "main"}, 42),
            "(function () { window['__internal_unstable_listeners_object_id__'] = "
            "window['__internal_unstable_listeners_object_id__'] || {}; "
            "window['__internal_unstable_listeners_object_id__']['e'] = "
            "window['__internal_unstable_listeners_object_id__']['e'] || {}; "
            "Object.defineProperty(window['__internal_unstable_listeners_object_id__']['e'], '7', "
            "{ value: { target: {\"kind\":\"Window\",\"label\":\"main\"}, handlerId: 42 }, configurable: true }); })()");
  // The page looks up the handler id through the event id, so the caller needs only the latter. An
  // unknown event or id falls through without an error.
  EXPECT_EQ(unlisten_script("e", 7),
            "(function () { const listeners = (window['__internal_unstable_listeners_object_id__'] || {})['e']; "
            "const listener = listeners && listeners[7]; if (listener) "
            "window.__ORVANTA_INTERNALS__.unregisterCallback(listener.handlerId); })()");
}

}  // namespace
}  // namespace orvanta
