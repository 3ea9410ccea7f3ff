#include "runtime/window_groups.h"

#include <array>

#include "bridge/commands/builtin_commands.h"
#include "bridge/commands/command_arguments.h"

namespace orvanta {
namespace {

using platform::WindowQuery;
using platform::WindowReport;

// How a query command reads its answer out of the platform's report, and which parts it needs.
struct Reading {
  std::string_view command;
  // Has to cover every member that the reader touches, as the platform is asked for these parts
  // only.
  WindowQuery query;
  // A plain function pointer, which lets the whole table be a compile-time constant.
  Result<AnswerValue> (*read)(const WindowReport&);
};

// Each constant sets one flag and leaves the others at their defaults, so a query asks for one
// part of the report.
constexpr WindowQuery kState{.state = true};
constexpr WindowQuery kContent{.content = true};
constexpr WindowQuery kBounds{.bounds = true};
constexpr WindowQuery kStatus{.status = true};
constexpr WindowQuery kMonitors{.monitors = true};

// The report's member as the answer.
template <auto member>
Result<AnswerValue> field(const WindowReport& report) {
  // The member is a template argument, so each table row gets its own function with the signature
  // Reading expects.
  return AnswerValue(report.*member);
}

// The monitor that the member indexes; null when there is none.
template <auto member>
Result<AnswerValue> monitor(const WindowReport& report) {
  const std::optional<std::size_t> index = report.*member;
  // An index past the end counts as no monitor: with two monitors, index 2 answers null and index
  // 1 the second monitor.
  if (!index || *index >= report.monitors.size()) return AnswerValue(std::optional<MonitorInfo>());
  return AnswerValue(std::optional<MonitorInfo>(report.monitors[*index]));
}

Result<AnswerValue> cursor_position(const WindowReport& report) {
  // An absent cursor position is an error, unlike an absent monitor, which answers null.
  if (!report.cursor) return make_error("cursor_position is not supported on this platform");
  return AnswerValue(*report.cursor);
}

// A web view fills its window's client area, so its bounds are the client area's.
constexpr std::array kReadings = {
    Reading{"scale_factor", kContent, field<&WindowReport::scale_factor>},
    Reading{"inner_position", kBounds, field<&WindowReport::inner_position>},
    Reading{"outer_position", kBounds, field<&WindowReport::outer_position>},
    Reading{"inner_size", kContent, field<&WindowReport::inner_size>},
    Reading{"outer_size", kBounds, field<&WindowReport::outer_size>},
    Reading{"is_fullscreen", kState, field<&WindowReport::fullscreen>},
    Reading{"is_minimized", kState, field<&WindowReport::minimized>},
    Reading{"is_maximized", kState, field<&WindowReport::maximized>},
    Reading{"is_focused", kStatus, field<&WindowReport::focused>},
    Reading{"is_decorated", kStatus, field<&WindowReport::decorated>},
    Reading{"is_resizable", kStatus, field<&WindowReport::resizable>},
    Reading{"is_maximizable", kStatus, field<&WindowReport::maximizable>},
    Reading{"is_minimizable", kStatus, field<&WindowReport::minimizable>},
    Reading{"is_closable", kStatus, field<&WindowReport::closable>},
    Reading{"is_visible", kStatus, field<&WindowReport::visible>},
    Reading{"is_enabled", kStatus, field<&WindowReport::enabled>},
    Reading{"is_always_on_top", kStatus, field<&WindowReport::always_on_top>},
    Reading{"title", kStatus, field<&WindowReport::title>},
    Reading{"theme", kStatus, field<&WindowReport::theme>},
    Reading{"current_monitor", kMonitors, monitor<&WindowReport::current_monitor>},
    Reading{"primary_monitor", kMonitors, monitor<&WindowReport::primary_monitor>},
    Reading{"available_monitors", kMonitors, field<&WindowReport::monitors>},
    Reading{"cursor_position", kMonitors, cursor_position},
    Reading{"webview_position", kBounds, field<&WindowReport::inner_position>},
    Reading{"webview_size", kContent, field<&WindowReport::inner_size>},
};

const Reading* find_reading(std::string_view command) {
  for (const auto& reading : kReadings) {
    // The pointer refers to the constant table, so it stays valid for the whole run.
    if (reading.command == command) return &reading;
  }
  return nullptr;
}

void answer(const ReplyChannel& reply, AnswerShape shape, Result<AnswerValue> value) {
  if (!value) return (void)reply.reject_text(value.error());
  // Writing the value in the command's shape can fail too, so a reply is rejected either for a
  // missing value or for one that could not be written.
  auto written = write_answer(shape, *value);
  if (!written) return (void)reply.reject_text(written.error());
  reply.resolve(*written);
}

std::optional<MonitorInfo> monitor_containing(const std::vector<MonitorInfo>& monitors, double x, double y) {
  for (const auto& monitor : monitors) {
    const double left = static_cast<double>(monitor.position.x);
    const double top = static_cast<double>(monitor.position.y);
    // Left and top edges belong to the monitor, right and bottom ones do not. With monitors 1920
    // wide at x 0 and x 1920, the point x 1920 falls only on the second. If monitors overlap, the
    // first in the list wins.
    if (x >= left && x < left + static_cast<double>(monitor.size.width) && y >= top &&
        y < top + static_cast<double>(monitor.size.height)) {
      return monitor;
    }
  }
  return std::nullopt;
}

void monitor_from_point(const WindowGroupServices& services, const CommandRequest& request,
                        const std::string& label, AnswerShape shape) {
  auto x = number_argument(request.payload, request.command, "x");
  if (!x) return (void)request.reply.reject_text(x.error());
  auto y = number_argument(request.payload, request.command, "y");
  if (!y) return (void)request.reply.reject_text(y.error());
  services.platform.query_window(
      label, kMonitors,
      [reply = request.reply, shape, x = *x, y = *y](Result<WindowReport> report) {
        if (!report) return (void)reply.reject_text(report.error());
        answer(reply, shape, AnswerValue(monitor_containing(report->monitors, x, y)));
      });
}

// What the title bar's button does: nothing for a window that may not be resized or maximised.
void toggle_maximize(const WindowGroupServices& services, const std::string& label,
                     const ReplyChannel& reply) {
  services.platform.query_window(
      label, WindowQuery{.state = true, .status = true},
      [&platform = services.platform, label, reply](Result<WindowReport> report) {
        if (!report) return (void)reply.reject_text(report.error());
        if (!report->resizable || !report->maximizable) return (void)reply.resolve(nullptr);
        platform.set_maximized(label, !report->maximized, [reply](Result<void> done) {
          if (!done) return (void)reply.reject_text(done.error());
          reply.resolve(nullptr);
        });
      });
}

void run_command(const WindowGroupServices& services, const WindowCommand& entry,
                 const CommandRequest& request) {
  const bool webview = entry.group == "webview";
  auto given = optional_string_argument(request.payload, request.command, "label");
  if (!given) return (void)request.reply.reject_text(given.error());
  const std::string label = given->value_or(webview ? request.webview_label : request.window_label);
  // Each window holds one web view of the same label.
  if (!services.windows.contains(label)) {
    return (void)request.reply.reject_text(webview ? "webview not found" : "window not found");
  }

  const std::string_view command = entry.command;
  if (command == "get_all_windows") {
    return answer(request.reply, entry.answer, AnswerValue(services.windows.labels()));
  }
  if (command == "get_all_webviews") {
    std::vector<WebviewEntry> webviews;
    for (const auto& window : services.windows.labels()) webviews.push_back({window, window});
    return answer(request.reply, entry.answer, AnswerValue(std::move(webviews)));
  }
  if (command == "monitor_from_point")
    return monitor_from_point(services, request, label, entry.answer);
  if (command == "internal_toggle_maximize") return toggle_maximize(services, label, request.reply);
  if (command == "internal_toggle_devtools") {
    return services.platform.toggle_devtools(label, [reply = request.reply](Result<void> done) {
      if (!done) return (void)reply.reject_text(done.error());
      reply.resolve(nullptr);
    });
  }
  const Reading* reading = find_reading(command);
  if (!reading) return (void)request.reply.reject_text("Command " + request.command + " not found");
  services.platform.query_window(label, reading->query,
                                 [reply = request.reply, shape = entry.answer,
                                  read = reading->read](Result<WindowReport> report) {
                                   if (!report) return (void)reply.reject_text(report.error());
                                   answer(reply, shape, read(*report));
                                 });
}

ShellPlugin query_group(const char* name, WindowGroupServices services) {
  ShellPlugin group;
  group.name = name;
  group.handler = [services, name = std::string(name)](CommandRequest&& request) {
    const WindowCommand* entry = find_window_command(name, request.command);
    if (!entry) return false;
    // Windows are touched on the loop's thread only.
    services.loop.post([services, entry, request = std::move(request)] {
      run_command(services, *entry, request);
    });
    return true;
  };
  return group;
}

}  // namespace

ShellPlugin window_group(WindowGroupServices services) {
  return query_group("window", services);
}

ShellPlugin webview_group(WindowGroupServices services) {
  return query_group("webview", services);
}

}  // namespace orvanta
