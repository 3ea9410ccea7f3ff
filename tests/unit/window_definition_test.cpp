#include <gtest/gtest.h>

#include <functional>
#include <set>
#include <string>

#include "context/browser_arguments.h"
#include "context/proxy_url.h"
#include "context/shell_config.h"
#include "context/window_definition_json.h"
#include "context/window_url.h"

namespace orvanta {
namespace {

using nlohmann::json;

constexpr const char* kHexLengthError =
    "Invalid hex color length, must be either 3, 6 or 8, for example: #fff, #ffffff, or #ffffffff";
constexpr const char* kNoColorForm = "data did not match any variant of untagged enum Color";

// ---- the reader ----

TEST(WindowDefinitionReader, EmptyObjectGivesTheDefaults) {
  const auto read = read_window_definition("{}");
  ASSERT_TRUE(read) << read.error();
  EXPECT_EQ(read->label, "main");
  EXPECT_EQ(read->url, "index.html");
  EXPECT_EQ(read->width, 800);
  EXPECT_EQ(read->height, 600);
  EXPECT_TRUE(read->create);
  EXPECT_FALSE(read->has_position());
  EXPECT_EQ(*read, WindowDefinition{});
  // The parsed-value form agrees with the text form.
  const auto from_value = read_window_definition(json::object());
  ASSERT_TRUE(from_value) << from_value.error();
  EXPECT_EQ(*from_value, *read);
}

// One non-default value for every field and the record it must give; every name of the field,
// aliases included, must give the same record.
struct FieldCase {
  const char* key;
  json value;
  std::function<void(WindowDefinition&)> expect;
};

std::vector<FieldCase> field_cases() {
  using W = WindowDefinition;
  return {
      {"label", "settings", [](W& w) { w.label = "settings"; }},
      {"create", false, [](W& w) { w.create = false; }},
      {"url", "https://example.com/", [](W& w) { w.url = "https://example.com/"; }},
      {"userAgent", "Agent/1", [](W& w) { w.user_agent = "Agent/1"; }},
      {"dragDropEnabled", false, [](W& w) { w.drag_drop_enabled = false; }},
      {"center", true, [](W& w) { w.center = true; }},
      {"x", 10.5, [](W& w) { w.x = 10.5; }},
      {"y", -20, [](W& w) { w.y = -20; }},
      {"width", 1024, [](W& w) { w.width = 1024; }},
      {"height", 333.25, [](W& w) { w.height = 333.25; }},
      {"minWidth", 100, [](W& w) { w.min_width = 100; }},
      {"minHeight", 101, [](W& w) { w.min_height = 101; }},
      {"maxWidth", 2000, [](W& w) { w.max_width = 2000; }},
      {"maxHeight", 2001, [](W& w) { w.max_height = 2001; }},
      {"preventOverflow", json{{"width", 8}, {"height", 4}},
       [](W& w) {
         w.prevent_overflow = PreventOverflow(OverflowMargin{8, 4});
       }},
      {"resizable", false, [](W& w) { w.resizable = false; }},
      {"maximizable", false, [](W& w) { w.maximizable = false; }},
      {"minimizable", false, [](W& w) { w.minimizable = false; }},
      {"closable", false, [](W& w) { w.closable = false; }},
      {"title", "Hello", [](W& w) { w.title = "Hello"; }},
      {"fullscreen", true, [](W& w) { w.fullscreen = true; }},
      {"focus", false, [](W& w) { w.focus = false; }},
      {"focusable", false, [](W& w) { w.focusable = false; }},
      {"transparent", true, [](W& w) { w.transparent = true; }},
      {"maximized", true, [](W& w) { w.maximized = true; }},
      {"visible", false, [](W& w) { w.visible = false; }},
      {"decorations", false, [](W& w) { w.decorations = false; }},
      {"alwaysOnBottom", true, [](W& w) { w.always_on_bottom = true; }},
      {"alwaysOnTop", true, [](W& w) { w.always_on_top = true; }},
      {"visibleOnAllWorkspaces", true, [](W& w) { w.visible_on_all_workspaces = true; }},
      {"contentProtected", true, [](W& w) { w.content_protected = true; }},
      {"skipTaskbar", true, [](W& w) { w.skip_taskbar = true; }},
      {"windowClassname", "OrvantaWindow", [](W& w) { w.window_classname = "OrvantaWindow"; }},
      {"theme", "Dark", [](W& w) { w.theme = Theme::Dark; }},
      {"titleBarStyle", "Overlay", [](W& w) { w.title_bar_style = TitleBarStyle::Overlay; }},
      {"trafficLightPosition", json{{"x", 12}, {"y", 16.5}},
       [](W& w) {
         w.traffic_light_position = LogicalPosition{12, 16.5};
       }},
      {"hiddenTitle", true, [](W& w) { w.hidden_title = true; }},
      {"acceptFirstMouse", true, [](W& w) { w.accept_first_mouse = true; }},
      {"tabbingIdentifier", "tabs", [](W& w) { w.tabbing_identifier = "tabs"; }},
      {"additionalBrowserArgs", "--foo", [](W& w) { w.additional_browser_args = "--foo"; }},
      {"shadow", false, [](W& w) { w.shadow = false; }},
      {"windowEffects",
       json{
           {"effects", {"mica", "blur"}}, {"state", "active"}, {"radius", 4}, {"color", "#102030"}},
       [](W& w) {
         w.window_effects = WindowEffects{{"mica", "blur"}, "active", 4.0, Color{16, 32, 48, 255}};
       }},
      {"incognito", true, [](W& w) { w.incognito = true; }},
      {"parent", "main", [](W& w) { w.parent = "main"; }},
      {"proxyUrl", "socks5://127.0.0.1:1080",
       [](W& w) { w.proxy_url = "socks5://127.0.0.1:1080"; }},
      {"zoomHotkeysEnabled", true, [](W& w) { w.zoom_hotkeys_enabled = true; }},
      {"browserExtensionsEnabled", true, [](W& w) { w.browser_extensions_enabled = true; }},
      {"useHttpsScheme", true, [](W& w) { w.use_https_scheme = true; }},
      {"devtools", false, [](W& w) { w.devtools = false; }},
      {"backgroundColor", json::array({1, 2, 3}),
       [](W& w) {
         w.background_color = Color{1, 2, 3};
       }},
      {"backgroundThrottling", "suspend",
       [](W& w) { w.background_throttling = BackgroundThrottling::Suspend; }},
      {"javascriptDisabled", true, [](W& w) { w.javascript_disabled = true; }},
      {"allowLinkPreview", false, [](W& w) { w.allow_link_preview = false; }},
      {"disableInputAccessoryView", true, [](W& w) { w.disable_input_accessory_view = true; }},
  };
}

std::string kebab_case(std::string_view key) {
  std::string out;
  for (const char c : key) {
    if (c >= 'A' && c <= 'Z') {
      out += '-';
      out += static_cast<char>(c - 'A' + 'a');
    } else {
      out += c;
    }
  }
  return out;
}

TEST(WindowDefinitionReader, EveryFieldReadsUnderEachOfItsNames) {
  const auto cases = field_cases();
  ASSERT_EQ(cases.size(), 54u);
  const auto names = accepted_window_definition_names();
  std::set<std::string> covered;
  for (const auto& c : cases) {
    WindowDefinition expected;
    c.expect(expected);
    ASSERT_NE(expected, WindowDefinition{}) << c.key;
    std::vector<std::string> spellings = {c.key};
    // The one camelCase key without a kebab-case alias.
    const bool has_alias = std::string_view(c.key) != "windowClassname";
    if (has_alias && kebab_case(c.key) != c.key) spellings.push_back(kebab_case(c.key));
    if (std::string_view(c.key) == "disableInputAccessoryView") {
      spellings.push_back("disable_input_accessory_view");
    }
    for (const auto& name : spellings) {
      SCOPED_TRACE(name);
      const json object = {{name, c.value}};
      const auto from_value = read_window_definition(object);
      ASSERT_TRUE(from_value) << from_value.error();
      EXPECT_EQ(*from_value, expected);
      const auto from_text = read_window_definition(object.dump());
      ASSERT_TRUE(from_text) << from_text.error();
      EXPECT_EQ(*from_text, expected);
      covered.insert(name);
    }
  }
  // Every accepted name was exercised, and nothing else was accepted.
  EXPECT_EQ(covered, std::set<std::string>(names.begin(), names.end()));
}

TEST(WindowDefinitionReader, AcceptedNameTableHasTheKeysTheirAliasesAndTheThirdName) {
  const auto names = accepted_window_definition_names();
  EXPECT_EQ(names.size(), 83u);
  EXPECT_EQ(std::set<std::string_view>(names.begin(), names.end()).size(), names.size());
  EXPECT_EQ(names.front(), "label");
  EXPECT_EQ(names.back(), "disable_input_accessory_view");
}

struct FailureCase {
  const char* json_text;
  std::string error;
};

TEST(WindowDefinitionReader, RefusesRepeatedKeysAndAliasPairs) {
  const std::vector<FailureCase> cases = {
      {R"({"dragDropEnabled": true, "drag-drop-enabled": false})",
       "duplicate field `dragDropEnabled`"},
      {R"({"drag-drop-enabled": true, "drag-drop-enabled": true})",
       "duplicate field `dragDropEnabled`"},
      {R"({"width": 1, "width": 2})", "duplicate field `width`"},
      {R"({"disable-input-accessory-view": true, "disable_input_accessory_view": true})",
       "duplicate field `disableInputAccessoryView`"},
      {R"({"windowEffects": {"effects": [], "effects": ["mica"]}})", "duplicate field `effects`"},
      {R"({"backgroundColor": {"red": 1, "red": 1, "green": 2, "blue": 3, "alpha": 4}})",
       "duplicate field `red`"},
      // The first problem in the text is the one reported.
      {R"({"width": 1, "nope": 1, "width": 2})", "unknown field `nope`"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.json_text);
    const auto read = read_window_definition(c.json_text);
    ASSERT_FALSE(read);
    EXPECT_EQ(read.error().substr(0, c.error.size()), c.error);
  }
  // A parsed object cannot repeat a key, but it can carry an alias pair.
  const auto pair = read_window_definition(json{{"minWidth", 1}, {"min-width", 1}});
  ASSERT_FALSE(pair);
  EXPECT_EQ(pair.error(), "duplicate field `minWidth`");
}

TEST(WindowDefinitionReader, UnknownKeyIsNamedWithTheAcceptedNames) {
  for (const char* key :
       {"foo", "Width", "drag_drop_enabled", "disable_input-accessory-view", ""}) {
    SCOPED_TRACE(key);
    const auto read = read_window_definition(json{{key, true}});
    ASSERT_FALSE(read);
    const std::string prefix =
        "unknown field `" + std::string(key) +
        "`, expected one of `label`, `create`, `url`, `userAgent`, `user-agent`, ";
    EXPECT_EQ(read.error().substr(0, prefix.size()), prefix);
    EXPECT_NE(read.error().find("`windowClassname`, `theme`"), std::string::npos);
    const std::string suffix = ", `disable-input-accessory-view`, `disable_input_accessory_view`";
    ASSERT_GT(read.error().size(), suffix.size());
    EXPECT_EQ(read.error().substr(read.error().size() - suffix.size()), suffix);
  }
}

TEST(WindowDefinitionReader, RefusesValuesOfTheWrongType) {
  const std::vector<FailureCase> cases = {
      {R"({"width": "800"})", "invalid type for field `width`: expected a number, found string"},
      {R"({"height": null})", "invalid type for field `height`: expected a number, found null"},
      {R"({"center": 1})", "invalid type for field `center`: expected a boolean, found number"},
      {R"({"drag-drop-enabled": "yes"})",
       "invalid type for field `drag-drop-enabled`: expected a boolean, found string"},
      {R"({"label": null})", "invalid type for field `label`: expected a string, found null"},
      {R"({"url": ["index.html"]})",
       "invalid type for field `url`: expected a string, found array"},
      {R"({"x": true})", "invalid type for field `x`: expected a number, found boolean"},
      {R"({"userAgent": 5})",
       "invalid type for field `userAgent`: expected a string, found number"},
      {R"({"devtools": "on"})",
       "invalid type for field `devtools`: expected a boolean, found string"},
      {R"({"theme": 1})",
       "invalid type for field `theme`: expected a string or null, found number"},
      {R"({"titleBarStyle": null})",
       "invalid type for field `titleBarStyle`: expected a string, found null"},
      {R"({"backgroundThrottling": "Suspend"})",
       "unknown variant `Suspend` for field `backgroundThrottling`, expected one of `disabled`, "
       "`suspend`, `throttle`"},
      {R"({"preventOverflow": 1})",
       "invalid type for field `preventOverflow`: expected a boolean or an object with `width` and "
       "`height`, found number"},
      {R"({"preventOverflow": {"width": 1.5, "height": 0}})",
       "invalid type for field `preventOverflow.width`: expected a whole number from 0 to "
       "4294967295, found number"},
      {R"({"prevent-overflow": {"width": 0, "height": -1}})",
       "invalid type for field `prevent-overflow.height`: expected a whole number from 0 to "
       "4294967295, found number"},
      {R"({"preventOverflow": {"width": 4294967296, "height": 0}})",
       "invalid type for field `preventOverflow.width`: expected a whole number from 0 to "
       "4294967295, found number"},
      {R"({"preventOverflow": {"width": 1}})", "missing field `height` in `preventOverflow`"},
      {R"({"preventOverflow": {"width": 1, "height": 1, "depth": 1}})",
       "unknown field `depth` in `preventOverflow`, expected one of `width`, `height`"},
      {R"({"trafficLightPosition": [1, 2]})",
       "invalid type for field `trafficLightPosition`: expected an object with `x` and `y` or "
       "null, "
       "found array"},
      {R"({"trafficLightPosition": {"x": 1, "y": "2"}})",
       "invalid type for field `trafficLightPosition.y`: expected a number, found string"},
      {R"({"windowEffects": {}})", "missing field `effects` in `windowEffects`"},
      {R"({"windowEffects": {"effects": "mica"}})",
       "invalid type for field `windowEffects.effects`: expected an array of strings, found "
       "string"},
      {R"({"windowEffects": {"effects": [1]}})",
       "invalid type for field `windowEffects.effects`: expected a string, found number"},
      {R"({"windowEffects": {"effects": [], "state": "on"}})",
       "unknown variant `on` for field `windowEffects.state`, expected one of "
       "`followsWindowActiveState`, `active`, `inactive`"},
      {R"({"windowEffects": {"effects": [], "color": "#12"}})", kHexLengthError},
      {R"({"backgroundColor": "#12345"})", kHexLengthError},
      {R"({"backgroundColor": true})", kNoColorForm},
      {R"({"proxyUrl": "ftp://proxy:21"})",
       "invalid proxy URL `ftp://proxy:21`: the scheme must be `http` or `socks5`"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.json_text);
    const auto read = read_window_definition(c.json_text);
    ASSERT_FALSE(read);
    EXPECT_EQ(read.error(), c.error);
  }
}

TEST(WindowDefinitionReader, RefusesWhatIsNotAnObject) {
  for (const char* text : {"[]", "null", "3", "\"main\"", "true"}) {
    SCOPED_TRACE(text);
    const auto read = read_window_definition(text);
    ASSERT_FALSE(read);
    EXPECT_EQ(read.error().rfind("invalid type: expected a window definition object, found ", 0),
              0u);
  }
  for (const char* text : {"", "{", "{\"width\": }", "{} {}", "{\"width\": 1e999}"}) {
    SCOPED_TRACE(text);
    const auto read = read_window_definition(text);
    ASSERT_FALSE(read);
    EXPECT_EQ(read.error().rfind("invalid JSON: ", 0), 0u) << read.error();
  }
}

TEST(WindowDefinitionReader, OptionalFieldsTakeNullAsNone) {
  const auto read = read_window_definition(
      R"({"x": null, "userAgent": null, "theme": null, "preventOverflow": null,
          "trafficLightPosition": null, "windowEffects": null, "proxyUrl": null, "devtools": null,
          "backgroundColor": null, "backgroundThrottling": null, "parent": null})");
  ASSERT_TRUE(read) << read.error();
  EXPECT_EQ(*read, WindowDefinition{});
}

TEST(WindowDefinitionReader, PositionNeedsBothCoordinates) {
  struct Case {
    const char* json_text;
    bool has_position;
  };
  for (const auto& c :
       {Case{R"({"x": 10})", false}, Case{R"({"y": 10})", false},
        Case{R"({"x": 10, "y": null})", false}, Case{R"({"x": 0, "y": 0})", true}}) {
    SCOPED_TRACE(c.json_text);
    const auto read = read_window_definition(c.json_text);
    ASSERT_TRUE(read) << read.error();
    EXPECT_EQ(read->has_position(), c.has_position);
  }
}

TEST(WindowDefinitionReader, PreventOverflowFalseIsLikeMissing) {
  const auto off = read_window_definition(R"({"preventOverflow": false})");
  ASSERT_TRUE(off) << off.error();
  EXPECT_EQ(*off, WindowDefinition{});
  const auto on = read_window_definition(R"({"prevent-overflow": true})");
  ASSERT_TRUE(on) << on.error();
  EXPECT_EQ(on->prevent_overflow, PreventOverflow(true));
}

TEST(WindowDefinitionReader, ThemeAndTitleBarStyleCompareInLowerCase) {
  struct ThemeCase {
    json value;
    std::optional<Theme> theme;
  };
  for (const auto& c : std::vector<ThemeCase>{{"dark", Theme::Dark},
                                              {"DaRk", Theme::Dark},
                                              {"light", Theme::Light},
                                              {"sepia", Theme::Light},
                                              {"", Theme::Light},
                                              {nullptr, std::nullopt}}) {
    const auto read = read_window_definition(json{{"theme", c.value}});
    ASSERT_TRUE(read) << read.error();
    EXPECT_EQ(read->theme, c.theme) << c.value;
  }
  struct StyleCase {
    const char* value;
    TitleBarStyle style;
  };
  for (const auto& c :
       {StyleCase{"transparent", TitleBarStyle::Transparent},
        StyleCase{"TRANSPARENT", TitleBarStyle::Transparent},
        StyleCase{"overlay", TitleBarStyle::Overlay}, StyleCase{"visible", TitleBarStyle::Visible},
        StyleCase{"hidden", TitleBarStyle::Visible}}) {
    const auto read = read_window_definition(json{{"title-bar-style", c.value}});
    ASSERT_TRUE(read) << read.error();
    EXPECT_EQ(read->title_bar_style, c.style) << c.value;
  }
}

TEST(WindowDefinitionReader, BackgroundThrottlingTakesItsThreeNames) {
  struct Case {
    const char* value;
    BackgroundThrottling throttling;
  };
  for (const auto& c : {Case{"disabled", BackgroundThrottling::Disabled},
                        Case{"suspend", BackgroundThrottling::Suspend},
                        Case{"throttle", BackgroundThrottling::Throttle}}) {
    const auto read = read_window_definition(json{{"background-throttling", c.value}});
    ASSERT_TRUE(read) << read.error();
    EXPECT_EQ(read->background_throttling, c.throttling);
  }
}

TEST(WindowDefinitionReader, MainWindowDiffersFromEmptyDefinitionInFourValues) {
  const auto empty = read_window_definition("{}");
  ASSERT_TRUE(empty) << empty.error();
  const WindowDefinition main_window =
      shipped_shell_config("https://app.orvanta.io").app.windows[0];
  EXPECT_EQ(main_window.url, "https://app.orvanta.io/#/square");
  EXPECT_NE(main_window.url, empty->url);
  EXPECT_NE(main_window.title, empty->title);
  EXPECT_NE(main_window.width, empty->width);
  EXPECT_NE(main_window.height, empty->height);
  WindowDefinition aligned = main_window;
  aligned.url = empty->url;
  aligned.title = empty->title;
  aligned.width = empty->width;
  aligned.height = empty->height;
  EXPECT_EQ(aligned, *empty);
}

// ---- colours ----

TEST(ColorReader, ReadsTheFourForms) {
  struct Case {
    json value;
    Color color;
  };
  const std::vector<Case> cases = {
      {"#fff", {255, 255, 255, 255}},
      {"abc", {0xaa, 0xbb, 0xcc, 255}},
      {"  #A0b1C2\t", {0xa0, 0xb1, 0xc2, 255}},
      {"#a0b1c2d3", {0xa0, 0xb1, 0xc2, 0xd3}},
      {"00000000", {0, 0, 0, 0}},
      {json::array({1, 2, 3}), {1, 2, 3, 255}},
      {json::array({0, 128, 255, 7}), {0, 128, 255, 7}},
      {json{{"red", 9}, {"green", 8}, {"blue", 7}, {"alpha", 6}}, {9, 8, 7, 6}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.value.dump());
    const auto color = read_color(c.value);
    ASSERT_TRUE(color) << color.error();
    EXPECT_EQ(*color, c.color);
  }
}

TEST(ColorReader, RefusesDataInNoForm) {
  struct Case {
    json value;
    std::string error;
  };
  const std::vector<Case> cases = {
      {"", kHexLengthError},
      {"#", kHexLengthError},
      {"#ff", kHexLengthError},
      {"#ffff", kHexLengthError},
      {"##fff", kHexLengthError},  // only one "#" is dropped
      {"#fffffff", kHexLengthError},
      {"#fffffffff", kHexLengthError},
      {json::array({1, 2}), kNoColorForm},
      {json::array({1, 2, 3, 4, 5}), kNoColorForm},
      {json::array({256, 0, 0}), kNoColorForm},
      {json::array({-1, 0, 0}), kNoColorForm},
      {json::array({1.5, 0, 0}), kNoColorForm},
      {json::array({"1", 0, 0}), kNoColorForm},
      {json{{"red", 1}, {"green", 2}, {"blue", 3}}, kNoColorForm},
      {json{{"red", 1}, {"green", 2}, {"blue", 3}, {"alpha", 300}}, kNoColorForm},
      {json{{"red", 1}, {"green", 2}, {"blue", 3}, {"opacity", 4}}, kNoColorForm},
      {true, kNoColorForm},
      {7, kNoColorForm},
      {nullptr, kNoColorForm},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.value.dump());
    const auto color = read_color(c.value);
    ASSERT_FALSE(color);
    EXPECT_EQ(color.error(), c.error);
  }
  // Right length, wrong digits: a failure of its own, not the length message.
  for (const char* text : {"#ggg", "12345z", "#12 456"}) {
    const auto color = read_color(text);
    ASSERT_FALSE(color) << text;
    EXPECT_NE(color.error(), kHexLengthError);
    EXPECT_NE(color.error().find("Invalid hex color"), std::string::npos);
  }
}

// ---- URL forms ----

TEST(WindowUrl, ClassifiesTheThreeForms) {
  struct Case {
    const char* text;
    WindowUrlForm form;
  };
  for (const auto& c :
       {Case{"https://app.orvanta.io/#/square", WindowUrlForm::External},
        Case{"http://localhost:8080/", WindowUrlForm::External},
        Case{"HTTPS://Example.com", WindowUrlForm::External},
        Case{"orvanta://localhost/index.html", WindowUrlForm::CustomScheme},
        Case{"about:blank", WindowUrlForm::CustomScheme},
        Case{"index.html", WindowUrlForm::LocalPath},
        Case{"/pages/about.html", WindowUrlForm::LocalPath},
        Case{"pages/a.html?x=1#top", WindowUrlForm::LocalPath},
        Case{"https://", WindowUrlForm::LocalPath}, Case{"", WindowUrlForm::LocalPath}}) {
    SCOPED_TRACE(c.text);
    const auto classified = classify_window_url(c.text);
    EXPECT_EQ(classified.form, c.form);
    EXPECT_EQ(classified.address.has_value(), c.form != WindowUrlForm::LocalPath);
    if (c.form == WindowUrlForm::LocalPath) {
      EXPECT_EQ(classified.path, c.text);
    }
  }
}

TEST(WindowUrl, ResolvesPathsAgainstTheBaseAddress) {
  struct Case {
    const char* base;
    const char* text;
    std::optional<std::string> href;  // none: the resolution fails
  };
  const std::vector<Case> cases = {
      {"http://orvanta.localhost/start?x=1", "index.html", "http://orvanta.localhost/start?x=1"},
      {"http://orvanta.localhost/", "about.html", "http://orvanta.localhost/about.html"},
      {"http://orvanta.localhost/", "/a/b/../c.html?q#f", "http://orvanta.localhost/a/c.html?q#f"},
      {"http://orvanta.localhost/", "../../etc/passwd", "http://orvanta.localhost/etc/passwd"},
      {"orvanta://localhost/", "index.html", "orvanta://localhost/"},
      {"orvanta://localhost/", "pages/a.html", "orvanta://localhost/pages/a.html"},
      {"http://orvanta.localhost/", "https://app.orvanta.io/#/square",
       "https://app.orvanta.io/#/square"},
      {"http://orvanta.localhost/", "orvanta://other/x", "orvanta://other/x"},
      {"http://orvanta.localhost/", "//evil.example/x", std::nullopt},
      {"http://orvanta.localhost/", "\\\\evil.example\\x", std::nullopt},
      {"orvanta://localhost/", "//evil.example/x", std::nullopt},
      {"http://orvanta.localhost/", "https://", std::nullopt},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(std::string(c.base) + " + " + c.text);
    const auto base = parse_url(c.base);
    ASSERT_TRUE(base) << base.error();
    const auto resolved = resolve_window_url(c.text, *base);
    ASSERT_EQ(resolved.ok(), c.href.has_value())
        << (resolved ? resolved->href() : resolved.error());
    if (resolved) {
      EXPECT_EQ(resolved->href(), *c.href);
    }
  }
}

// ---- browser arguments ----

TEST(BrowserArguments, BuildsTheDefaultsAutoplayAndProxy) {
  constexpr const char* kDefaults =
      "--disable-features=msWebOOUI,msPdfOOUI,msSmartScreenProtection "
      "--autoplay-policy=no-user-gesture-required";
  EXPECT_EQ(kDefaultBrowserArguments.size(), 62u);
  struct Case {
    std::optional<std::string> additional;
    std::optional<std::string> proxy;
    std::string arguments;
  };
  const std::vector<Case> cases = {
      {std::nullopt, std::nullopt, kDefaults},
      {std::nullopt, "http://proxy.local:3128",
       std::string(kDefaults) + " --proxy-server=http://proxy.local:3128"},
      {std::nullopt, "HTTP://Proxy.Local",
       std::string(kDefaults) + " --proxy-server=http://proxy.local:80"},
      {std::nullopt, "socks5://127.0.0.1:1080",
       std::string(kDefaults) + " --proxy-server=socks5://127.0.0.1:1080"},
      {std::nullopt, "socks5://[::1]:9050/",
       std::string(kDefaults) + " --proxy-server=socks5://[::1]:9050"},
      {std::nullopt, "http://user:secret@proxy:8080",
       std::string(kDefaults) + " --proxy-server=http://proxy:8080"},
      // Refused by the reader; a definition built in code carrying one gets no proxy switch.
      {std::nullopt, "ftp://proxy:21", kDefaults},
      {std::nullopt, "not a url", kDefaults},
      {"--lang=de", std::nullopt, "--lang=de"},
      {"--lang=de", "http://proxy.local:3128", "--lang=de"},
      {"", std::nullopt, ""},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.proxy.value_or("no proxy"));
    WindowDefinition definition;
    definition.additional_browser_args = c.additional;
    definition.proxy_url = c.proxy;
    EXPECT_EQ(browser_arguments(definition), c.arguments);
  }
  EXPECT_EQ(browser_arguments(shipped_shell_config("https://app.orvanta.io").app.windows[0]),
            kDefaults);
}

TEST(ProxyUrl, RefusesWhatTheProxySwitchCannotCarry) {
  for (const char* text : {"socks5://proxy", "socks4://proxy:1080", "https://proxy:443",
                           "proxy:8080", "http://", "socks5://a\"b:1080", "socks5://a'b:1080",
                           "http://[zz]:80", "socks5://:1080", "http://pr\xc3\xb6xy:8080"}) {
    SCOPED_TRACE(text);
    const auto endpoint = parse_proxy_url(text);
    ASSERT_FALSE(endpoint);
    EXPECT_EQ(endpoint.error().rfind("invalid proxy URL `", 0), 0u) << endpoint.error();
  }
}

}  // namespace
}  // namespace orvanta
