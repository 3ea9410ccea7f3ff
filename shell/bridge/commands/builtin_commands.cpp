/*
 * Keeps the constant table of page commands, each row giving a group, a command name, the shape of
 * its answer and its argument keys, and writes typed answers as JSON. Lookups scan the table by
 * group and command; a row's shape is the kind of value that write_answer checks an answer against
 * before JsonOf converts it. answer_shapes_json exports the whole table as one object, using
 * argument_keys to split the key text and answer_shape_name to spell the shape. The functions only
 * read constants, so they need no set-up and may be called in any order.
 */
#include "bridge/commands/builtin_commands.h"

#include <array>

namespace orvanta {
namespace {

using Shape = AnswerShape;

// The shape number doubles as variant index and name index, so the counts have to agree: Other is
// 11, and 11 + 1 equals the 12 alternatives. The order is not checked here and must be kept by
// hand.
static_assert(std::variant_size_v<AnswerValue> == static_cast<std::size_t>(Shape::Other) + 1,
              "one answer alternative per shape");

// A command is identified by group and name together, since names recur: "close" is in both window
// and resources, and "set_icon" is in window, menu and tray. The last text lists argument keys
// separated by exactly one space, because argument_keys splits at each space and two in a row
// would give an empty key. A trailing question mark, as in "directory path?", is plain text to the
// code here and is exported with the key. The array's length is deduced from the rows, so adding
// one needs no count changed.
constexpr std::array kCommands = {
    WindowCommand{"window", "get_all_windows", Shape::Labels},
    WindowCommand{"window", "scale_factor", Shape::Number},
    WindowCommand{"window", "inner_position", Shape::Position},
    WindowCommand{"window", "outer_position", Shape::Position},
    WindowCommand{"window", "inner_size", Shape::Size},
    WindowCommand{"window", "outer_size", Shape::Size},
    WindowCommand{"window", "is_fullscreen", Shape::Flag},
    WindowCommand{"window", "is_minimized", Shape::Flag},
    WindowCommand{"window", "is_maximized", Shape::Flag},
    WindowCommand{"window", "is_focused", Shape::Flag},
    WindowCommand{"window", "is_decorated", Shape::Flag},
    WindowCommand{"window", "is_resizable", Shape::Flag},
    WindowCommand{"window", "is_maximizable", Shape::Flag},
    WindowCommand{"window", "is_minimizable", Shape::Flag},
    WindowCommand{"window", "is_closable", Shape::Flag},
    WindowCommand{"window", "is_visible", Shape::Flag},
    WindowCommand{"window", "is_enabled", Shape::Flag},
    WindowCommand{"window", "is_always_on_top", Shape::Flag},
    WindowCommand{"window", "title", Shape::Text},
    WindowCommand{"window", "theme", Shape::Theme},
    WindowCommand{"window", "current_monitor", Shape::Monitor},
    WindowCommand{"window", "primary_monitor", Shape::Monitor},
    WindowCommand{"window", "monitor_from_point", Shape::Monitor, "x y"},
    WindowCommand{"window", "available_monitors", Shape::Monitors},
    WindowCommand{"window", "cursor_position", Shape::Position},
    WindowCommand{"window", "internal_toggle_maximize", Shape::Nothing},
    // Commands that change a window: no handler here yet, and none is granted to any page.
    WindowCommand{"window", "create", Shape::Nothing, "options"},
    WindowCommand{"window", "center", Shape::Nothing},
    WindowCommand{"window", "close", Shape::Nothing},
    WindowCommand{"window", "destroy", Shape::Nothing},
    WindowCommand{"window", "hide", Shape::Nothing},
    WindowCommand{"window", "show", Shape::Nothing},
    WindowCommand{"window", "maximize", Shape::Nothing},
    WindowCommand{"window", "minimize", Shape::Nothing},
    WindowCommand{"window", "unmaximize", Shape::Nothing},
    WindowCommand{"window", "unminimize", Shape::Nothing},
    WindowCommand{"window", "toggle_maximize", Shape::Nothing},
    WindowCommand{"window", "set_focus", Shape::Nothing},
    WindowCommand{"window", "start_dragging", Shape::Nothing},
    WindowCommand{"window", "request_user_attention", Shape::Nothing, "value"},
    WindowCommand{"window", "set_background_color", Shape::Nothing, "color"},
    WindowCommand{"window", "set_always_on_bottom", Shape::Nothing, "value"},
    WindowCommand{"window", "set_always_on_top", Shape::Nothing, "value"},
    WindowCommand{"window", "set_badge_count", Shape::Nothing, "value"},
    WindowCommand{"window", "set_badge_label", Shape::Nothing, "value"},
    WindowCommand{"window", "set_closable", Shape::Nothing, "value"},
    WindowCommand{"window", "set_content_protected", Shape::Nothing, "value"},
    WindowCommand{"window", "set_cursor_grab", Shape::Nothing, "value"},
    WindowCommand{"window", "set_cursor_icon", Shape::Nothing, "value"},
    WindowCommand{"window", "set_cursor_position", Shape::Nothing, "value"},
    WindowCommand{"window", "set_cursor_visible", Shape::Nothing, "value"},
    WindowCommand{"window", "set_decorations", Shape::Nothing, "value"},
    WindowCommand{"window", "set_effects", Shape::Nothing, "value"},
    WindowCommand{"window", "set_enabled", Shape::Nothing, "value"},
    WindowCommand{"window", "set_focusable", Shape::Nothing, "value"},
    WindowCommand{"window", "set_fullscreen", Shape::Nothing, "value"},
    WindowCommand{"window", "set_icon", Shape::Nothing, "value"},
    WindowCommand{"window", "set_ignore_cursor_events", Shape::Nothing, "value"},
    WindowCommand{"window", "set_max_size", Shape::Nothing, "value"},
    WindowCommand{"window", "set_maximizable", Shape::Nothing, "value"},
    WindowCommand{"window", "set_min_size", Shape::Nothing, "value"},
    WindowCommand{"window", "set_minimizable", Shape::Nothing, "value"},
    WindowCommand{"window", "set_overlay_icon", Shape::Nothing, "value"},
    WindowCommand{"window", "set_position", Shape::Nothing, "value"},
    WindowCommand{"window", "set_progress_bar", Shape::Nothing, "value"},
    WindowCommand{"window", "set_resizable", Shape::Nothing, "value"},
    WindowCommand{"window", "set_shadow", Shape::Nothing, "value"},
    WindowCommand{"window", "set_simple_fullscreen", Shape::Nothing, "value"},
    WindowCommand{"window", "set_size", Shape::Nothing, "value"},
    WindowCommand{"window", "set_size_constraints", Shape::Nothing, "value"},
    WindowCommand{"window", "set_skip_taskbar", Shape::Nothing, "value"},
    WindowCommand{"window", "set_theme", Shape::Nothing, "value"},
    WindowCommand{"window", "set_title", Shape::Nothing, "value"},
    WindowCommand{"window", "set_title_bar_style", Shape::Nothing, "value"},
    WindowCommand{"window", "set_visible_on_all_workspaces", Shape::Nothing, "value"},
    WindowCommand{"window", "start_resize_dragging", Shape::Nothing, "value"},
    WindowCommand{"webview", "get_all_webviews", Shape::Webviews},
    WindowCommand{"webview", "webview_position", Shape::Position},
    WindowCommand{"webview", "webview_size", Shape::Size},
    WindowCommand{"webview", "internal_toggle_devtools", Shape::Nothing},
    // Commands that change a web view: no handler here yet, and none is granted to any page.
    WindowCommand{"webview", "create_webview", Shape::Nothing, "windowLabel options"},
    WindowCommand{"webview", "create_webview_window", Shape::Nothing, "options"},
    WindowCommand{"webview", "clear_all_browsing_data", Shape::Nothing},
    WindowCommand{"webview", "print", Shape::Nothing},
    WindowCommand{"webview", "set_webview_focus", Shape::Nothing},
    WindowCommand{"webview", "webview_close", Shape::Nothing},
    WindowCommand{"webview", "webview_hide", Shape::Nothing},
    WindowCommand{"webview", "webview_show", Shape::Nothing},
    WindowCommand{"webview", "reparent", Shape::Nothing, "window"},
    WindowCommand{"webview", "set_webview_background_color", Shape::Nothing, "color"},
    WindowCommand{"webview", "set_webview_auto_resize", Shape::Nothing, "value"},
    WindowCommand{"webview", "set_webview_position", Shape::Nothing, "value"},
    WindowCommand{"webview", "set_webview_size", Shape::Nothing, "value"},
    WindowCommand{"webview", "set_webview_zoom", Shape::Nothing, "value"},
    // The other groups write their answers themselves; the table holds their argument keys.
    WindowCommand{"app", "identifier", Shape::Text},
    WindowCommand{"app", "name", Shape::Text},
    WindowCommand{"app", "version", Shape::Text},
    WindowCommand{"app", "shell_version", Shape::Text},
    WindowCommand{"app", "bundle_type", Shape::Other},
    WindowCommand{"app", "default_window_icon", Shape::Other},
    WindowCommand{"app", "fetch_data_store_identifiers", Shape::Other},
    WindowCommand{"app", "app_hide", Shape::Nothing},
    WindowCommand{"app", "app_show", Shape::Nothing},
    WindowCommand{"app", "remove_data_store", Shape::Nothing, "uuid"},
    WindowCommand{"app", "set_app_theme", Shape::Nothing, "theme"},
    WindowCommand{"app", "set_dock_visibility", Shape::Nothing, "visible"},
    WindowCommand{"image", "new", Shape::Number, "rgba width height"},
    WindowCommand{"image", "from_bytes", Shape::Number, "bytes"},
    WindowCommand{"image", "from_path", Shape::Number, "path"},
    WindowCommand{"image", "rgba", Shape::Other, "rid"},
    WindowCommand{"image", "size", Shape::Size, "rid"},
    WindowCommand{"resources", "close", Shape::Nothing, "rid"},
    WindowCommand{"menu", "new", Shape::Other, "kind options"},
    WindowCommand{"menu", "create_default", Shape::Other},
    WindowCommand{"menu", "append", Shape::Nothing, "rid kind items"},
    WindowCommand{"menu", "prepend", Shape::Nothing, "rid kind items"},
    WindowCommand{"menu", "insert", Shape::Nothing, "rid kind items position"},
    WindowCommand{"menu", "remove", Shape::Nothing, "rid kind item"},
    WindowCommand{"menu", "remove_at", Shape::Other, "rid kind position"},
    WindowCommand{"menu", "items", Shape::Other, "rid kind"},
    WindowCommand{"menu", "get", Shape::Other, "rid kind id"},
    WindowCommand{"menu", "popup", Shape::Nothing, "rid kind window at"},
    WindowCommand{"menu", "set_as_app_menu", Shape::Other, "rid kind"},
    WindowCommand{"menu", "set_as_help_menu_for_nsapp", Shape::Other, "rid kind"},
    WindowCommand{"menu", "set_as_windows_menu_for_nsapp", Shape::Other, "rid kind"},
    WindowCommand{"menu", "set_as_window_menu", Shape::Other, "rid kind window"},
    WindowCommand{"menu", "text", Shape::Text, "rid kind"},
    WindowCommand{"menu", "set_text", Shape::Nothing, "rid kind text"},
    WindowCommand{"menu", "is_enabled", Shape::Flag, "rid kind"},
    WindowCommand{"menu", "set_enabled", Shape::Nothing, "rid kind enabled"},
    WindowCommand{"menu", "is_checked", Shape::Flag, "rid kind"},
    WindowCommand{"menu", "set_checked", Shape::Nothing, "rid kind checked"},
    WindowCommand{"menu", "set_accelerator", Shape::Nothing, "rid kind accelerator"},
    WindowCommand{"menu", "set_icon", Shape::Nothing, "rid kind icon"},
    WindowCommand{"path", "resolve_directory", Shape::Text, "directory path?"},
    WindowCommand{"path", "dirname", Shape::Text, "path"},
    WindowCommand{"path", "extname", Shape::Text, "path"},
    WindowCommand{"path", "is_absolute", Shape::Flag, "path"},
    WindowCommand{"path", "normalize", Shape::Text, "path"},
    WindowCommand{"path", "basename", Shape::Text, "path ext?"},
    WindowCommand{"path", "join", Shape::Text, "paths"},
    WindowCommand{"path", "resolve", Shape::Text, "paths"},
    WindowCommand{"event", "listen", Shape::Number, "event target handler"},
    WindowCommand{"event", "unlisten", Shape::Nothing, "event eventId"},
    WindowCommand{"event", "emit", Shape::Nothing, "event payload?"},
    WindowCommand{"event", "emit_to", Shape::Nothing, "target event payload?"},
    // No tray group is registered on this platform; its calls are refused by name.
    WindowCommand{"tray", "new", Shape::Other, "options handler"},
    WindowCommand{"tray", "get_by_id", Shape::Other, "id"},
    WindowCommand{"tray", "remove_by_id", Shape::Nothing, "id"},
    WindowCommand{"tray", "set_icon", Shape::Nothing, "rid icon"},
    WindowCommand{"tray", "set_menu", Shape::Nothing, "rid menu"},
    WindowCommand{"tray", "set_tooltip", Shape::Nothing, "rid tooltip"},
    WindowCommand{"tray", "set_title", Shape::Nothing, "rid title"},
    WindowCommand{"tray", "set_visible", Shape::Nothing, "rid visible"},
    WindowCommand{"tray", "set_temp_dir_path", Shape::Nothing, "rid path"},
    WindowCommand{"tray", "set_icon_as_template", Shape::Nothing, "rid asTemplate"},
    WindowCommand{"tray", "set_show_menu_on_left_click", Shape::Nothing, "rid onLeft"},
};

// Indexed by shape number, so each name sits at its enumerator's place: "size" is entry 6, as
// Shape::Size is. The array's length comes from the variant; one name too many fails to compile,
// but one too few compiles and leaves an empty last name.
constexpr std::array<std::string_view, std::variant_size_v<AnswerValue>> kShapeNames = {
    "labels", "webviews", "number", "flag", "text", "theme",
    "size",   "position", "monitor", "monitors", "nothing", "other"};

// The nested braces become an object, not an array, because each inner list is a pair whose first
// element is a string. The library decides this from the contents, so an element of another form
// would turn the result into an array.
nlohmann::json size_json(const PhysicalSize& size) {
  return {{"width", size.width}, {"height", size.height}};
}

nlohmann::json position_json(const PhysicalPosition& position) {
  return {{"x", position.x}, {"y", position.y}};
}

// Reuses the size and position helpers twice, once for the full monitor and once for its work
// area, so both parts have the same form. The work area is nested under one key although
// MonitorInfo holds it as two flat fields.
nlohmann::json monitor_json(const MonitorInfo& monitor) {
  // The name key is present even when the system gives no name; its value is then null.
  return {{"name", monitor.name ? nlohmann::json(*monitor.name) : nlohmann::json()},
          {"size", size_json(monitor.size)},
          {"position", position_json(monitor.position)},
          {"workArea",
           {{"size", size_json(monitor.work_area_size)},
            {"position", position_json(monitor.work_area_position)}}},
          {"scaleFactor", monitor.scale_factor}};
}

// One overload per alternative of AnswerValue. std::visit must compile for each of them, so a new
// alternative that no overload accepts stops the build here.
struct JsonOf {
  nlohmann::json operator()(const std::vector<std::string>& labels) const { return labels; }
  nlohmann::json operator()(const std::vector<WebviewEntry>& webviews) const {
    // An explicit array keeps the answer a list when there are no web views: the page gets [] and
    // not null.
    nlohmann::json list = nlohmann::json::array();
    for (const auto& entry : webviews) {
      list.push_back({{"label", entry.label}, {"windowLabel", entry.window_label}});
    }
    return list;
  }
  // The value is stored as a floating-point number even when whole. JSON has no NaN or infinity,
  // and the library writes those as null.
  nlohmann::json operator()(double number) const { return number; }
  nlohmann::json operator()(bool flag) const { return flag; }
  nlohmann::json operator()(const std::string& text) const { return text; }
  nlohmann::json operator()(const std::optional<Theme>& theme) const {
    // No theme is a valid answer and becomes null; this test must come before the dereference
    // below. A theme other than Dark is written as "light".
    if (!theme) return nullptr;
    return *theme == Theme::Dark ? "dark" : "light";
  }
  nlohmann::json operator()(const PhysicalSize& size) const { return size_json(size); }
  nlohmann::json operator()(const PhysicalPosition& position) const { return position_json(position); }
  nlohmann::json operator()(const std::optional<MonitorInfo>& monitor) const {
    // No monitor is likewise null, a successful answer and not an error.
    return monitor ? monitor_json(*monitor) : nlohmann::json();
  }
  nlohmann::json operator()(const std::vector<MonitorInfo>& monitors) const {
    // Keeps the order of the vector, and gives [] when it is empty.
    nlohmann::json list = nlohmann::json::array();
    for (const auto& monitor : monitors) list.push_back(monitor_json(monitor));
    return list;
  }
  nlohmann::json operator()(std::monostate) const { return nullptr; }
  nlohmann::json operator()(const OtherAnswer& other) const { return other.value; }
};

}  // namespace

// The span views the static table without copying it, so it stays valid for the whole run of the
// program.
std::span<const WindowCommand> window_commands() {
  return kCommands;
}

// Scans from the top and returns the first row in which both texts match exactly, case included,
// or nullptr when there is none. The pointer refers to the static table, so callers may keep it
// and must not free it.
const WindowCommand* find_window_command(std::string_view group, std::string_view command) {
  // Iterates by reference because the address of the row is returned; a copy would be gone when
  // the loop ends.
  for (const auto& entry : kCommands) {
    if (entry.group == group && entry.command == command) return &entry;
  }
  return nullptr;
}

// The shape is used as an index without a range check, so it must be one of the declared
// enumerators. The returned view refers to a string literal and does not expire.
std::string_view answer_shape_name(AnswerShape shape) {
  return kShapeNames[static_cast<std::size_t>(shape)];
}

// Checks the kind of the value, not its content: the variant's index must equal the shape's
// number. A bool (index 3) given for Shape::Number (2) fails with "the answer is a flag where a
// number is due". Optional kinds that hold nothing still match their shape and give null.
Result<nlohmann::json> write_answer(AnswerShape shape, const AnswerValue& value) {
  if (value.index() != static_cast<std::size_t>(shape)) {
    return make_error("the answer is a " + std::string(kShapeNames[value.index()]) + " where a " +
                      std::string(answer_shape_name(shape)) + " is due");
  }
  // The visitor needs no shape, since the check above has established that the held alternative is
  // the one due.
  return std::visit(JsonOf{}, value);
}

// Cuts the key text at its spaces into owned strings, in table order. "rid kind position" gives
// three keys, and an empty text skips the loop and gives an empty list.
std::vector<std::string> argument_keys(const WindowCommand& command) {
  std::vector<std::string> keys;
  std::string_view rest = command.arguments;
  while (!rest.empty()) {
    const auto space = rest.find(' ');
    // For the last key, space is npos and substr takes everything that is left.
    keys.emplace_back(rest.substr(0, space));
    // The npos test ends the loop: npos + 1 wraps to 0, so substr would return the same last key
    // again without end. With "x y", the first pass leaves "y" and the second leaves nothing.
    rest = space == std::string_view::npos ? std::string_view() : rest.substr(space + 1);
  }
  return keys;
}

// Builds a fresh object on each call, nested as group, then command, then answer and arguments.
// The library's default object sorts its keys, so the table's order is not kept, and if a group
// and command pair were repeated, the later row would replace the earlier one, while
// find_window_command would return the first.
nlohmann::json answer_shapes_json() {
  nlohmann::json shapes = nlohmann::json::object();
  for (const auto& entry : kCommands) {
    // Indexing creates the group's object at its first command. The monitor_from_point row becomes
    // {"answer": "monitor", "arguments": ["x", "y"]}; a row with no keys gets an empty array.
    shapes[std::string(entry.group)][std::string(entry.command)] = {
        {"answer", answer_shape_name(entry.answer)}, {"arguments", argument_keys(entry)}};
  }
  return shapes;
}

}  // namespace orvanta
