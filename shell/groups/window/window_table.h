/*
 * A row holds a command's name, argument names, answer shape, thread and, for those that run, a
 * handler. Most handlers are instances of report_answer: its first argument says which part of the
 * report to request, its second which value to take out. The two must agree, since a member
 * outside the requested part has not been asked for: scale and inner size go with kContent,
 * positions and outer size with kBounds, fullscreen, minimized and maximized with kState, the
 * other flags, title and theme with kStatus, monitors and cursor with kMonitors. The shape must
 * also suit the member's type.
 */
#pragma once
// The `window` and `webview` groups' commands. A query row's handler reads one part of the
// platform's report (window_handlers.h); web views fill their windows' client areas, so their
// bounds are the client area's.

#include <array>

#include "bridge/commands/command_row.h"
#include "groups/window/window_handlers.h"

namespace orvanta::window_table {

using Shape = AnswerShape;
using Thread = CommandThread;
using namespace window_reading;
using Report = platform::WindowReport;

// Windows are touched on the loop's thread only.
inline constexpr std::array kWindowCommands = std::to_array<CommandRow<WindowGroup>>({
    {"get_all_windows", "", Shape::Labels, Thread::Loop, get_all_windows},
    {"scale_factor", "", Shape::Number, Thread::Loop,
     report_answer<kContent, field<&Report::scale_factor>>},
    {"inner_position", "", Shape::Position, Thread::Loop,
     report_answer<kBounds, field<&Report::inner_position>>},
    {"outer_position", "", Shape::Position, Thread::Loop,
     report_answer<kBounds, field<&Report::outer_position>>},
    {"inner_size", "", Shape::Size, Thread::Loop,
     report_answer<kContent, field<&Report::inner_size>>},
    {"outer_size", "", Shape::Size, Thread::Loop,
     report_answer<kBounds, field<&Report::outer_size>>},
    {"is_fullscreen", "", Shape::Flag, Thread::Loop,
     report_answer<kState, field<&Report::fullscreen>>},
    {"is_minimized", "", Shape::Flag, Thread::Loop,
     report_answer<kState, field<&Report::minimized>>},
    {"is_maximized", "", Shape::Flag, Thread::Loop,
     report_answer<kState, field<&Report::maximized>>},
    {"is_focused", "", Shape::Flag, Thread::Loop, report_answer<kStatus, field<&Report::focused>>},
    {"is_decorated", "", Shape::Flag, Thread::Loop,
     report_answer<kStatus, field<&Report::decorated>>},
    {"is_resizable", "", Shape::Flag, Thread::Loop,
     report_answer<kStatus, field<&Report::resizable>>},
    {"is_maximizable", "", Shape::Flag, Thread::Loop,
     report_answer<kStatus, field<&Report::maximizable>>},
    {"is_minimizable", "", Shape::Flag, Thread::Loop,
     report_answer<kStatus, field<&Report::minimizable>>},
    {"is_closable", "", Shape::Flag, Thread::Loop,
     report_answer<kStatus, field<&Report::closable>>},
    {"is_visible", "", Shape::Flag, Thread::Loop, report_answer<kStatus, field<&Report::visible>>},
    {"is_enabled", "", Shape::Flag, Thread::Loop, report_answer<kStatus, field<&Report::enabled>>},
    {"is_always_on_top", "", Shape::Flag, Thread::Loop,
     report_answer<kStatus, field<&Report::always_on_top>>},
    {"title", "", Shape::Text, Thread::Loop, report_answer<kStatus, field<&Report::title>>},
    {"theme", "", Shape::Theme, Thread::Loop, report_answer<kStatus, field<&Report::theme>>},
    {"current_monitor", "", Shape::Monitor, Thread::Loop,
     report_answer<kMonitors, monitor<&Report::current_monitor>>},
    {"primary_monitor", "", Shape::Monitor, Thread::Loop,
     report_answer<kMonitors, monitor<&Report::primary_monitor>>},
    {"monitor_from_point", "x y", Shape::Monitor, Thread::Loop, monitor_from_point},
    {"available_monitors", "", Shape::Monitors, Thread::Loop,
     report_answer<kMonitors, field<&Report::monitors>>},
    {"cursor_position", "", Shape::Position, Thread::Loop,
     report_answer<kMonitors, cursor_position>},
    {"internal_toggle_maximize", "", Shape::Nothing, Thread::Loop, toggle_maximize},
    // Commands that change a window or web view: no handler here yet, and none is granted to any
    // page.
    {"create", "options", Shape::Nothing, Thread::Loop},
    {"center", "", Shape::Nothing, Thread::Loop},
    {"close", "", Shape::Nothing, Thread::Loop},
    {"destroy", "", Shape::Nothing, Thread::Loop},
    {"hide", "", Shape::Nothing, Thread::Loop},
    {"show", "", Shape::Nothing, Thread::Loop},
    {"maximize", "", Shape::Nothing, Thread::Loop},
    {"minimize", "", Shape::Nothing, Thread::Loop},
    {"unmaximize", "", Shape::Nothing, Thread::Loop},
    {"unminimize", "", Shape::Nothing, Thread::Loop},
    {"toggle_maximize", "", Shape::Nothing, Thread::Loop},
    {"set_focus", "", Shape::Nothing, Thread::Loop},
    {"start_dragging", "", Shape::Nothing, Thread::Loop},
    {"request_user_attention", "value", Shape::Nothing, Thread::Loop},
    {"set_background_color", "color", Shape::Nothing, Thread::Loop},
    {"set_always_on_bottom", "value", Shape::Nothing, Thread::Loop},
    {"set_always_on_top", "value", Shape::Nothing, Thread::Loop},
    {"set_badge_count", "value", Shape::Nothing, Thread::Loop},
    {"set_badge_label", "value", Shape::Nothing, Thread::Loop},
    {"set_closable", "value", Shape::Nothing, Thread::Loop},
    {"set_content_protected", "value", Shape::Nothing, Thread::Loop},
    {"set_cursor_grab", "value", Shape::Nothing, Thread::Loop},
    {"set_cursor_icon", "value", Shape::Nothing, Thread::Loop},
    {"set_cursor_position", "value", Shape::Nothing, Thread::Loop},
    {"set_cursor_visible", "value", Shape::Nothing, Thread::Loop},
    {"set_decorations", "value", Shape::Nothing, Thread::Loop},
    {"set_effects", "value", Shape::Nothing, Thread::Loop},
    {"set_enabled", "value", Shape::Nothing, Thread::Loop},
    {"set_focusable", "value", Shape::Nothing, Thread::Loop},
    {"set_fullscreen", "value", Shape::Nothing, Thread::Loop},
    {"set_icon", "value", Shape::Nothing, Thread::Loop},
    {"set_ignore_cursor_events", "value", Shape::Nothing, Thread::Loop},
    {"set_max_size", "value", Shape::Nothing, Thread::Loop},
    {"set_maximizable", "value", Shape::Nothing, Thread::Loop},
    {"set_min_size", "value", Shape::Nothing, Thread::Loop},
    {"set_minimizable", "value", Shape::Nothing, Thread::Loop},
    {"set_overlay_icon", "value", Shape::Nothing, Thread::Loop},
    {"set_position", "value", Shape::Nothing, Thread::Loop},
    {"set_progress_bar", "value", Shape::Nothing, Thread::Loop},
    {"set_resizable", "value", Shape::Nothing, Thread::Loop},
    {"set_shadow", "value", Shape::Nothing, Thread::Loop},
    {"set_simple_fullscreen", "value", Shape::Nothing, Thread::Loop},
    {"set_size", "value", Shape::Nothing, Thread::Loop},
    {"set_size_constraints", "value", Shape::Nothing, Thread::Loop},
    {"set_skip_taskbar", "value", Shape::Nothing, Thread::Loop},
    {"set_theme", "value", Shape::Nothing, Thread::Loop},
    {"set_title", "value", Shape::Nothing, Thread::Loop},
    {"set_title_bar_style", "value", Shape::Nothing, Thread::Loop},
    {"set_visible_on_all_workspaces", "value", Shape::Nothing, Thread::Loop},
    {"start_resize_dragging", "value", Shape::Nothing, Thread::Loop},
});

// These rows run with the group's `webview` flag set, so a missing label means the calling web
// view. Position and size reuse the window report's inner members, with the same parts as
// inner_position and inner_size above: for a window with an 800 x 600 client area, webview_size
// answers 800 x 600 whatever the frame adds. If one of those members moves to another part of the
// report, the rows of both tables have to change together.
inline constexpr std::array kWebviewCommands = std::to_array<CommandRow<WindowGroup>>({
    {"get_all_webviews", "", Shape::Webviews, Thread::Loop, get_all_webviews},
    {"webview_position", "", Shape::Position, Thread::Loop,
     report_answer<kBounds, field<&Report::inner_position>>},
    {"webview_size", "", Shape::Size, Thread::Loop,
     report_answer<kContent, field<&Report::inner_size>>},
    {"internal_toggle_devtools", "", Shape::Nothing, Thread::Loop, toggle_devtools},
    // Commands that change a window or web view: no handler here yet, and none is granted to any
    // page.
    {"create_webview", "windowLabel options", Shape::Nothing, Thread::Loop},
    {"create_webview_window", "options", Shape::Nothing, Thread::Loop},
    {"clear_all_browsing_data", "", Shape::Nothing, Thread::Loop},
    {"print", "", Shape::Nothing, Thread::Loop},
    {"set_webview_focus", "", Shape::Nothing, Thread::Loop},
    {"webview_close", "", Shape::Nothing, Thread::Loop},
    {"webview_hide", "", Shape::Nothing, Thread::Loop},
    {"webview_show", "", Shape::Nothing, Thread::Loop},
    {"reparent", "window", Shape::Nothing, Thread::Loop},
    {"set_webview_background_color", "color", Shape::Nothing, Thread::Loop},
    {"set_webview_auto_resize", "value", Shape::Nothing, Thread::Loop},
    {"set_webview_position", "value", Shape::Nothing, Thread::Loop},
    {"set_webview_size", "value", Shape::Nothing, Thread::Loop},
    {"set_webview_zoom", "value", Shape::Nothing, Thread::Loop},
});

}  // namespace orvanta::window_table
