/*
 * Turns the JSON form of a window definition into the record, starting from the record's defaults
 * and overwriting the members whose keys are present. JSON text is parsed under a callback that
 * watches for unknown and repeated keys, then goes through the same reader as a parsed value. That
 * reader first checks the keys against a name table built from `kFields`, then walks `kFields` in
 * order and lets each row's function decode one value and store it. A failure is returned in place
 * of the record, so no half-filled definition gets out.
 */
#include "context/window_definition_json.h"

#include <algorithm>
#include <array>
#include <bitset>
#include <cstdint>
#include <initializer_list>
#include <limits>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include "context/proxy_url.h"
#include "support/ascii_case.h"

namespace orvanta {
namespace {

using nlohmann::json;

// ---- value decoders: each checks one JSON value against the form of one field ----

std::string found(const json& value) {
  // The library's word for the type. Integers and fractions both read as "number", so a refused
  // 1.5 is reported as "found number".
  return std::string(value.type_name());
}

Error type_error(std::string_view key, std::string_view expected, const json& value) {
  return make_error("invalid type for field `" + std::string(key) + "`: expected " +
                    std::string(expected) + ", found " + found(value));
}

// Nothing is converted: 1, "true" and null are all refused.
Result<bool> decode_flag(const json& value, std::string_view key) {
  if (!value.is_boolean()) return type_error(key, "a boolean", value);
  return value.get<bool>();
}

// Integers and fractions are both taken, so 800 and 800.0 store the same width. No range is
// checked, so zero and negative numbers pass.
Result<double> decode_number(const json& value, std::string_view key) {
  if (!value.is_number()) return type_error(key, "a number", value);
  return value.get<double>();
}

Result<std::string> decode_text(const json& value, std::string_view key) {
  if (!value.is_string()) return type_error(key, "a string", value);
  return value.get<std::string>();
}

// A whole number in [0, max]; fractions, negatives and larger numbers fail.
std::optional<std::uint64_t> whole_number(const json& value, std::uint64_t max) {
  // The parser stores a non-negative integer as unsigned, but a value built in code from an `int`
  // is signed even when positive, so both forms are tested. With a max of 255, 255 passes, while
  // 256, -1 and the fraction form 255.0 give none.
  if (value.is_number_unsigned()) {
    const auto number = value.get<std::uint64_t>();
    if (number <= max) return number;
  } else if (value.is_number_integer()) {
    const auto number = value.get<std::int64_t>();
    // The sign is tested before the cast, because -1 cast to unsigned would become the largest
    // 64-bit number.
    if (number >= 0 && static_cast<std::uint64_t>(number) <= max) {
      return static_cast<std::uint64_t>(number);
    }
  }
  return std::nullopt;
}

// Makes a decoder accept null, which becomes none; other values must still satisfy `Decode`. The
// result has the shape of a decoder itself, so it can be handed to `field` like the plain ones.
template <typename T, Result<T> (*Decode)(const json&, std::string_view)>
Result<std::optional<T>> decode_optional(const json& value, std::string_view key) {
  if (value.is_null()) return std::optional<T>();
  auto decoded = Decode(value, key);
  if (!decoded) return make_error(decoded.error());
  return std::optional<T>(std::move(decoded).value());
}

// Rejects keys of a nested object other than `names`.
Result<void> only_keys(const json& object, std::string_view key,
                       std::initializer_list<std::string_view> names) {
  // Iteration follows the library's object, which sorts its keys, so with several foreign keys the
  // alphabetically first is reported, not the first one written.
  for (const auto& item : object.items()) {
    if (std::find(names.begin(), names.end(), item.key()) != names.end()) continue;
    std::string text =
        "unknown field `" + item.key() + "` in `" + std::string(key) + "`, expected one of ";
    bool first = true;
    for (const auto name : names) {
      text += (first ? "`" : ", `") + std::string(name) + "`";
      first = false;
    }
    return make_error(std::move(text));
  }
  return {};
}

// A member that must be present in a nested object.
Result<const json*> member(const json& object, std::string_view key, const char* name) {
  const auto it = object.find(name);
  if (it == object.end()) {
    return make_error("missing field `" + std::string(name) + "` in `" + std::string(key) + "`");
  }
  // Points into `object` instead of copying, so the result is valid only while that object lives
  // unchanged.
  return &*it;
}

// Builds the dotted name for messages, such as `preventOverflow.width`. The first part is the key
// as the input spelled it, alias included.
std::string nested(std::string_view key, std::string_view name) {
  return std::string(key) + "." + std::string(name);
}

// ---- colours ----

constexpr const char* kNoColorForm = "data did not match any variant of untagged enum Color";

// Compares with fixed characters, so the answer does not depend on the locale and a negative
// `char` needs no cast, unlike with `std::isspace`.
bool is_blank(char c) {
  return c == ' ' || c == '\t' || c == '\n' || c == '\r' || c == '\f' || c == '\v';
}

// '7' gives 7, 'c' and 'C' give 12. Other characters give -1, which the caller must test before
// using the result as a digit.
int hex_digit(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  return -1;
}

// Reads a colour text with or without the leading '#', ignoring blanks around it. For example "
// #f80 " is trimmed to "f80", widened to "ff8800" and gives red 255, green 136, blue 0 and alpha
// 255.
Result<Color> color_from_hex(std::string_view text) {
  while (!text.empty() && is_blank(text.front())) text.remove_prefix(1);
  while (!text.empty() && is_blank(text.back())) text.remove_suffix(1);
  if (!text.empty() && text.front() == '#') text.remove_prefix(1);
  std::string digits;
  if (text.size() == 3) {
    // The short form doubles each digit, so "f" means ff (255) and not 0f (15).
    for (const char c : text) digits += std::string(2, c);
  } else if (text.size() == 6 || text.size() == 8) {
    digits = std::string(text);
  } else {
    return make_error(
        "Invalid hex color length, must be either 3, 6 or 8, for example: #fff, #ffffff, or "
        "#ffffffff");
  }
  // Alpha starts opaque; six digits fill the first three channels and leave it so, eight digits
  // overwrite it.
  std::array<std::uint8_t, 4> channels = {0, 0, 0, 255};
  // The length is 6 or 8 by now, so `i + 1` stays inside the text and `i / 2` is at most 3.
  for (std::size_t i = 0; i < digits.size(); i += 2) {
    const int high = hex_digit(digits[i]);
    const int low = hex_digit(digits[i + 1]);
    if (high < 0 || low < 0) {
      return make_error("Invalid hex color `" + std::string(text) +
                        "`, the digits must be 0-9, a-f or A-F");
    }
    channels[i / 2] = static_cast<std::uint8_t>(high * 16 + low);
  }
  return Color{channels[0], channels[1], channels[2], channels[3]};
}

// Takes three or four whole numbers from 0 to 255; [255, 128, 0] gets alpha 255. A misfit returns
// none without a reason, and `read_color` turns that into its general message.
std::optional<Color> color_from_array(const json& value) {
  if (value.size() != 3 && value.size() != 4) return std::nullopt;
  std::array<std::uint8_t, 4> channels = {0, 0, 0, 255};
  for (std::size_t i = 0; i < value.size(); ++i) {
    const auto channel = whole_number(value[i], 255);
    if (!channel) return std::nullopt;
    channels[i] = static_cast<std::uint8_t>(*channel);
  }
  return Color{channels[0], channels[1], channels[2], channels[3]};
}

// Unlike the other forms, the object must spell out alpha. Keys in an object are distinct, so a
// size of exactly four with all four names found also proves that no foreign key is present.
std::optional<Color> color_from_object(const json& value) {
  if (value.size() != 4) return std::nullopt;
  std::array<std::uint8_t, 4> channels = {};
  const std::array<const char*, 4> names = {"red", "green", "blue", "alpha"};
  for (std::size_t i = 0; i < names.size(); ++i) {
    const auto it = value.find(names[i]);
    if (it == value.end()) return std::nullopt;
    const auto channel = whole_number(*it, 255);
    if (!channel) return std::nullopt;
    channels[i] = static_cast<std::uint8_t>(*channel);
  }
  return Color{channels[0], channels[1], channels[2], channels[3]};
}

// Gives `read_color` the two-parameter shape that `decode_optional` expects of a decoder.
Result<Color> decode_color(const json& value, std::string_view /*key*/) {
  return read_color(value);
}

// ---- the value forms of the fields that are not plain flags, numbers or texts ----

Result<std::string> decode_proxy_url(const json& value, std::string_view key) {
  auto text = decode_text(value, key);
  if (!text) return text;
  if (auto endpoint = parse_proxy_url(*text); !endpoint) return make_error(endpoint.error());
  return text;
}

// Letter case is ignored and any text other than "dark" means light, so an unknown name is not an
// error. Null does not reach this point: `decode_optional` has already turned it into none.
Result<Theme> decode_theme(const json& value, std::string_view key) {
  if (!value.is_string()) return type_error(key, "a string or null", value);
  return ascii_lower(value.get<std::string>()) == "dark" ? Theme::Dark : Theme::Light;
}

// Unknown names fall back to the visible style, whatever their letter case. The table uses this
// decoder without `decode_optional`, so null is refused; leaving the key out is the way to keep
// the default.
Result<TitleBarStyle> decode_title_bar_style(const json& value, std::string_view key) {
  if (!value.is_string()) return type_error(key, "a string", value);
  const std::string style = ascii_lower(value.get<std::string>());
  if (style == "transparent") return TitleBarStyle::Transparent;
  if (style == "overlay") return TitleBarStyle::Overlay;
  return TitleBarStyle::Visible;
}

// Stricter than the theme and the title bar style: the text must match exactly, so "Suspend"
// fails, and an unknown name is an error.
Result<BackgroundThrottling> decode_background_throttling(const json& value, std::string_view key) {
  if (!value.is_string()) return type_error(key, "a string or null", value);
  const auto& text = value.get_ref<const std::string&>();
  if (text == "disabled") return BackgroundThrottling::Disabled;
  if (text == "suspend") return BackgroundThrottling::Suspend;
  if (text == "throttle") return BackgroundThrottling::Throttle;
  return make_error("unknown variant `" + text + "` for field `" + std::string(key) +
                    "`, expected one of `disabled`, `suspend`, `throttle`");
}

// The flag off keeps the window where the system puts it, exactly as a missing value does, so it
// is stored as none: definitions that behave alike compare equal.
Result<std::optional<PreventOverflow>> decode_prevent_overflow(const json& value,
                                                               std::string_view key) {
  // Null is handled here and not by `decode_optional`, because `false` must give none as well and
  // that wrapper yields none for null alone.
  if (value.is_null()) return std::optional<PreventOverflow>();
  if (value.is_boolean()) {
    if (!value.get<bool>()) return std::optional<PreventOverflow>();
    return std::optional<PreventOverflow>(PreventOverflow(true));
  }
  if (!value.is_object()) {
    return type_error(key, "a boolean or an object with `width` and `height`", value);
  }
  if (auto status = only_keys(value, key, {"width", "height"}); !status) {
    return make_error(status.error());
  }
  OverflowMargin margin;
  for (const char* name : {"width", "height"}) {
    // Once the object form is used, both sizes are required; the zeros in `margin` never stand in
    // for a missing one.
    auto item = member(value, key, name);
    if (!item) return make_error(item.error());
    // The limit is the largest 32-bit value, so the narrowing cast below loses nothing.
    const auto number = whole_number(**item, std::numeric_limits<std::uint32_t>::max());
    if (!number) {
      return type_error(nested(key, name), "a whole number from 0 to 4294967295", **item);
    }
    (std::string_view(name) == "width" ? margin.width : margin.height) =
        static_cast<std::uint32_t>(*number);
  }
  return std::optional<PreventOverflow>(PreventOverflow(margin));
}

// Both coordinates are required once an object is given. They may be fractional or negative, since
// `decode_number` checks the type alone.
Result<LogicalPosition> decode_position(const json& value, std::string_view key) {
  if (!value.is_object()) return type_error(key, "an object with `x` and `y` or null", value);
  if (auto status = only_keys(value, key, {"x", "y"}); !status) return make_error(status.error());
  LogicalPosition position;
  for (const char* name : {"x", "y"}) {
    auto item = member(value, key, name);
    if (!item) return make_error(item.error());
    auto number = decode_number(**item, nested(key, name));
    if (!number) return make_error(number.error());
    (std::string_view(name) == "x" ? position.x : position.y) = *number;
  }
  return position;
}

// The match is exact, and the text itself is kept, not an enum value.
Result<std::string> decode_effect_state(const json& value, std::string_view key) {
  auto text = decode_text(value, key);
  if (!text) return text;
  if (*text == "followsWindowActiveState" || *text == "active" || *text == "inactive") return text;
  return make_error("unknown variant `" + *text + "` for field `" + std::string(key) +
                    "`, expected one of `followsWindowActiveState`, `active`, `inactive`");
}

// Effect names pass through as written: the names beyond the Windows ones belong to other systems
// and the window shell ignores what its system does not offer.
Result<WindowEffects> decode_window_effects(const json& value, std::string_view key) {
  // `effects` is required but may be an empty array; `state`, `radius` and `color` may each be
  // missing or null, and both leave none.
  if (!value.is_object()) return type_error(key, "an object with `effects` or null", value);
  if (auto status = only_keys(value, key, {"effects", "state", "radius", "color"}); !status) {
    return make_error(status.error());
  }
  WindowEffects effects;
  auto list = member(value, key, "effects");
  if (!list) return make_error(list.error());
  const std::string list_key = nested(key, "effects");
  if (!(*list)->is_array()) return type_error(list_key, "an array of strings", **list);
  for (const auto& name : **list) {
    // List items are decoded under the list's own name, so the message for a bad item says
    // `windowEffects.effects` and gives no index.
    auto text = decode_text(name, list_key);
    if (!text) return make_error(text.error());
    effects.effects.push_back(std::move(text).value());
  }
  if (const auto it = value.find("state"); it != value.end()) {
    auto state = decode_optional<std::string, decode_effect_state>(*it, nested(key, "state"));
    if (!state) return make_error(state.error());
    effects.state = std::move(state).value();
  }
  if (const auto it = value.find("radius"); it != value.end()) {
    auto radius = decode_optional<double, decode_number>(*it, nested(key, "radius"));
    if (!radius) return make_error(radius.error());
    effects.radius = *radius;
  }
  if (const auto it = value.find("color"); it != value.end()) {
    auto color = decode_optional<Color, decode_color>(*it, nested(key, "color"));
    if (!color) return make_error(color.error());
    effects.color = *color;
  }
  return effects;
}

// ---- the table of fields ----

using FieldReader = Result<void> (*)(const json& value, std::string_view key,
                                     WindowDefinition& out);

// Binds a decoder and a member pointer into one plain function, which lets rows with different
// value types share the `FieldReader` type. The member is assigned after decoding has succeeded,
// so a failed value leaves `out` as it was.
template <auto Member, auto Decode>
Result<void> field(const json& value, std::string_view key, WindowDefinition& out) {
  auto decoded = Decode(value, key);
  if (!decoded) return make_error(decoded.error());
  out.*Member = std::move(decoded).value();
  return {};
}

// This shorthand and the next two refuse null, because their decoders insist on the exact type.
// Use them for members that are not optional.
template <auto Member>
constexpr FieldReader flag = field<Member, decode_flag>;
template <auto Member>
constexpr FieldReader number = field<Member, decode_number>;
template <auto Member>
constexpr FieldReader text = field<Member, decode_text>;
// The optional shorthands store none for null, the same state those members have when the key is
// missing.
template <auto Member>
constexpr FieldReader optional_number = field<Member, decode_optional<double, decode_number>>;
template <auto Member>
constexpr FieldReader optional_text = field<Member, decode_optional<std::string, decode_text>>;

using W = WindowDefinition;

// One row ties a key and its other spellings to the function that stores the value. The views must
// refer to text that outlives the table, as the string literals below do.
struct FieldSpec {
  std::string_view key;
  std::array<std::string_view, 2> aliases;  // empty views for none
  FieldReader read;
};

// In the order of the record's members.
const std::array<FieldSpec, 54> kFields = {{
    {"label", {}, text<&W::label>},
    {"create", {}, flag<&W::create>},
    {"url", {}, text<&W::url>},
    {"userAgent", {"user-agent"}, optional_text<&W::user_agent>},
    {"dragDropEnabled", {"drag-drop-enabled"}, flag<&W::drag_drop_enabled>},
    {"center", {}, flag<&W::center>},
    {"x", {}, optional_number<&W::x>},
    {"y", {}, optional_number<&W::y>},
    {"width", {}, number<&W::width>},
    {"height", {}, number<&W::height>},
    {"minWidth", {"min-width"}, optional_number<&W::min_width>},
    {"minHeight", {"min-height"}, optional_number<&W::min_height>},
    {"maxWidth", {"max-width"}, optional_number<&W::max_width>},
    {"maxHeight", {"max-height"}, optional_number<&W::max_height>},
    {"preventOverflow", {"prevent-overflow"}, field<&W::prevent_overflow, decode_prevent_overflow>},
    {"resizable", {}, flag<&W::resizable>},
    {"maximizable", {}, flag<&W::maximizable>},
    {"minimizable", {}, flag<&W::minimizable>},
    {"closable", {}, flag<&W::closable>},
    {"title", {}, text<&W::title>},
    {"fullscreen", {}, flag<&W::fullscreen>},
    {"focus", {}, flag<&W::focus>},
    {"focusable", {}, flag<&W::focusable>},
    {"transparent", {}, flag<&W::transparent>},
    {"maximized", {}, flag<&W::maximized>},
    {"visible", {}, flag<&W::visible>},
    {"decorations", {}, flag<&W::decorations>},
    {"alwaysOnBottom", {"always-on-bottom"}, flag<&W::always_on_bottom>},
    {"alwaysOnTop", {"always-on-top"}, flag<&W::always_on_top>},
    {"visibleOnAllWorkspaces", {"visible-on-all-workspaces"}, flag<&W::visible_on_all_workspaces>},
    {"contentProtected", {"content-protected"}, flag<&W::content_protected>},
    {"skipTaskbar", {"skip-taskbar"}, flag<&W::skip_taskbar>},
    {"windowClassname", {}, optional_text<&W::window_classname>},
    {"theme", {}, field<&W::theme, decode_optional<Theme, decode_theme>>},
    {"titleBarStyle", {"title-bar-style"}, field<&W::title_bar_style, decode_title_bar_style>},
    {"trafficLightPosition",
     {"traffic-light-position"},
     field<&W::traffic_light_position, decode_optional<LogicalPosition, decode_position>>},
    {"hiddenTitle", {"hidden-title"}, flag<&W::hidden_title>},
    {"acceptFirstMouse", {"accept-first-mouse"}, flag<&W::accept_first_mouse>},
    {"tabbingIdentifier", {"tabbing-identifier"}, optional_text<&W::tabbing_identifier>},
    {"additionalBrowserArgs",
     {"additional-browser-args"},
     optional_text<&W::additional_browser_args>},
    {"shadow", {}, flag<&W::shadow>},
    {"windowEffects",
     {"window-effects"},
     field<&W::window_effects, decode_optional<WindowEffects, decode_window_effects>>},
    {"incognito", {}, flag<&W::incognito>},
    {"parent", {}, optional_text<&W::parent>},
    {"proxyUrl",
     {"proxy-url"},
     field<&W::proxy_url, decode_optional<std::string, decode_proxy_url>>},
    {"zoomHotkeysEnabled", {"zoom-hotkeys-enabled"}, flag<&W::zoom_hotkeys_enabled>},
    {"browserExtensionsEnabled",
     {"browser-extensions-enabled"},
     flag<&W::browser_extensions_enabled>},
    {"useHttpsScheme", {"use-https-scheme"}, flag<&W::use_https_scheme>},
    {"devtools", {}, field<&W::devtools, decode_optional<bool, decode_flag>>},
    {"backgroundColor",
     {"background-color"},
     field<&W::background_color, decode_optional<Color, decode_color>>},
    {"backgroundThrottling",
     {"background-throttling"},
     field<&W::background_throttling,
           decode_optional<BackgroundThrottling, decode_background_throttling>>},
    {"javascriptDisabled", {"javascript-disabled"}, flag<&W::javascript_disabled>},
    {"allowLinkPreview", {"allow-link-preview"}, flag<&W::allow_link_preview>},
    {"disableInputAccessoryView",
     {"disable-input-accessory-view", "disable_input_accessory_view"},
     flag<&W::disable_input_accessory_view>},
}};

struct NameEntry {
  std::string_view name;
  // Index of the row in `kFields`, and also the bit that `KeyChecker` sets for it; all spellings
  // of one key share it.
  std::size_t field;
};

// Flattens the table into one entry per spelling, the key before its aliases. The start of the
// list is label 0, create 1, url 2, userAgent 3, user-agent 3. This order shows in the
// unknown-field message and in the accepted names.
std::vector<NameEntry> build_names() {
  std::vector<NameEntry> names;
  for (std::size_t i = 0; i < kFields.size(); ++i) {
    names.push_back({kFields[i].key, i});
    for (const auto alias : kFields[i].aliases) {
      if (!alias.empty()) names.push_back({alias, i});
    }
  }
  return names;
}

const std::vector<NameEntry>& name_table() {
  // Built on the first call and then shared. The language makes this initialisation happen once
  // even when threads race for it.
  static const std::vector<NameEntry> names = build_names();
  return names;
}

// The comparison is exact, so "UserAgent" is unknown. A linear search serves a list of this size.
std::optional<std::size_t> field_of(std::string_view name) {
  for (const auto& entry : name_table()) {
    if (entry.name == name) return entry.field;
  }
  return std::nullopt;
}

// Lists the aliases along with the keys, so the message shows every spelling the reader would
// take.
Error unknown_field(std::string_view name) {
  std::string text = "unknown field `" + std::string(name) + "`, expected one of ";
  bool first = true;
  for (const auto& entry : name_table()) {
    text += (first ? "`" : ", `") + std::string(entry.name) + "`";
    first = false;
  }
  return make_error(std::move(text));
}

Error duplicate_field(std::string_view name) {
  return make_error("duplicate field `" + std::string(name) + "`");
}

// Notes the first problem among the keys of a top-level object, in the order they are met.
class KeyChecker {
 public:
  // Returns false from the first problem on and keeps that problem, so a caller may go on adding
  // keys without losing the earliest error.
  bool add(std::string_view name) {
    if (problem_) return false;
    const auto index = field_of(name);
    if (!index) {
      problem_ = unknown_field(name);
      return false;
    }
    // The test is on the row, not on the spelling: `userAgent` followed by `user-agent` hits the
    // same bit and counts as a duplicate.
    if (seen_.test(*index)) {
      // Names the row's main key, so an alias pair is reported as `userAgent` whichever spelling
      // came second.
      problem_ = duplicate_field(kFields[*index].key);
      return false;
    }
    seen_.set(*index);
    return true;
  }
  const std::optional<Error>& problem() const { return problem_; }

 private:
  std::bitset<kFields.size()> seen_;
  std::optional<Error> problem_;
};

}  // namespace

// The span and the names it holds refer to static storage, so callers may keep them.
std::span<const std::string_view> accepted_window_definition_names() {
  static const std::vector<std::string_view> names = [] {
    std::vector<std::string_view> out;
    for (const auto& entry : name_table()) out.push_back(entry.name);
    return out;
  }();
  return names;
}

Result<Color> read_color(const json& value) {
  if (value.is_string()) return color_from_hex(value.get_ref<const std::string&>());
  // Arrays and objects that do not fit, and values of other types such as null or a number, all
  // end in the one general message. Text returned above, with its own more exact errors.
  std::optional<Color> color;
  if (value.is_array()) color = color_from_array(value);
  if (value.is_object()) color = color_from_object(value);
  if (!color) return make_error(kNoColorForm);
  return *color;
}

// Works in two passes, keys before values, so an unknown key is reported even when another field
// has a value of the wrong type. An empty object is valid and gives the defaults.
Result<WindowDefinition> read_window_definition(const json& value) {
  if (!value.is_object()) {
    return make_error("invalid type: expected a window definition object, found " + found(value));
  }
  KeyChecker keys;
  for (const auto& item : value.items()) {
    if (!keys.add(item.key())) return *keys.problem();
  }
  WindowDefinition definition;
  // Values are decoded in table order, so of two bad values the one whose row comes first is
  // reported, wherever it stood in the input.
  for (const auto& field : kFields) {
    // At most one of the names is present: the key check has refused the rest.
    auto it = value.find(field.key);
    for (const auto alias : field.aliases) {
      if (it == value.end() && !alias.empty()) it = value.find(alias);
    }
    // A missing key is not an error; the member keeps its default.
    if (it == value.end()) continue;
    // Passes the spelling found in the input, so a type error quotes `user-agent` when that was
    // written.
    if (auto status = field.read(*it, it.key(), definition); !status) {
      return make_error(status.error());
    }
  }
  return definition;
}

Result<WindowDefinition> read_window_definition(std::string_view json_text) {
  // A parsed object keeps only the last of two equal keys, so repeats are caught while parsing.
  // The keys of the definition itself are checked here too, so that the first problem in the text
  // is the one reported.
  KeyChecker top_level;
  std::optional<Error> problem;
  // One set of keys for each object still open, the innermost last, so equal keys in sibling
  // objects do not clash. The outermost object gets a set too, but it stays empty because
  // `top_level` tracks those keys.
  std::vector<std::set<std::string>> open_objects;
  const json::parser_callback_t watch = [&](int depth, json::parse_event_t event, json& parsed) {
    switch (event) {
      case json::parse_event_t::object_start:
        open_objects.emplace_back();
        break;
      case json::parse_event_t::object_end:
        if (!open_objects.empty()) open_objects.pop_back();
        break;
      case json::parse_event_t::key: {
        // After the first problem the remaining keys are skipped, yet parsing runs on to the end
        // of the text.
        if (problem || open_objects.empty()) break;
        const auto& name = parsed.get_ref<const std::string&>();
        // Depth 1 is a key of the outermost object. In {"trafficLightPosition": {"x": 1, "x": 2}}
        // the outer key goes to `top_level`; both "x" arrive at depth 2, and the second fails to
        // insert.
        if (depth == 1) {
          if (!top_level.add(name)) problem = top_level.problem();
        } else if (!open_objects.back().insert(name).second) {
          problem = duplicate_field(name);
        }
        break;
      }
      default:
        break;
    }
    // Returning false would make the parser discard the value, so the callback records problems on
    // the side and keeps everything.
    return true;
  };
  json value;
  try {
    // The handler takes the library's base exception because parsing can raise more than syntax
    // errors: a number too large for a `double` is reported as out of range.
    value = json::parse(json_text.begin(), json_text.end(), watch);
  } catch (const json::exception& error) {
    std::string text = error.what();
    // Drops the library's "[json.exception.parse_error.101] " tag; the rest reads on its own.
    if (const auto close = text.find("] ");
        !text.empty() && text[0] == '[' && close != std::string::npos) {
      text.erase(0, close + 2);
    }
    return make_error("invalid JSON: " + text);
  }
  // Reached only with well-formed text, so a syntax error anywhere wins over an unknown or
  // repeated key found earlier.
  if (problem) return *problem;
  // The keys are checked again here and pass, as the callback has already cleared them. Text that
  // is valid JSON but no object, such as `3`, is refused by this call.
  return read_window_definition(value);
}

}  // namespace orvanta
