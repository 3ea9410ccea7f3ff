/*
 * Answers queries about open windows and web views and runs the maximise and developer-tools
 * toggles. A handler first settles its target with target_label, which sends any refusal itself,
 * then either answers from the list of open windows or asks the platform and replies from the
 * callback. The callbacks capture copies of the reply channel, the shape and the arguments, so
 * they do not depend on the request or the row still being there. Both groups run on the same
 * WindowGroup struct and differ only in its `webview` flag and their rows.
 */
#include "groups/window/window_groups.h"

#include <memory>

#include "bridge/commands/command_arguments.h"
#include "groups/window/window_table.h"

namespace orvanta {
namespace {

using platform::WindowQuery;
using platform::WindowReport;

// Replies exactly once on each path. Both a failed value and a value that write_answer cannot put
// in the row's shape end as a rejection with the error's text.
void answer(const ReplyChannel& reply, AnswerShape shape, Result<AnswerValue> value) {
  if (!value) return (void)reply.reject_text(value.error());
  auto written = write_answer(shape, *value);
  if (!written) return (void)reply.reject_text(written.error());
  reply.resolve(*written);
}

// The label the command works on, refused before the platform is asked when no window has it.
std::optional<std::string> target_label(const WindowGroup& group, const CommandRequest& request) {
  auto given = optional_string_argument(request.payload, request.command, "label");
  if (!given) {
    // The refusal is sent here, so a caller that gets nullopt must return without replying again.
    request.reply.reject_text(given.error());
    return std::nullopt;
  }
  std::string label = given->value_or(group.webview ? request.webview_label : request.window_label);
  // Web view labels are checked against the same list of windows, because a window's one web view
  // carries the window's label.
  if (!group.services.windows.contains(label)) {
    request.reply.reject_text(group.webview ? "webview not found" : "window not found");
    return std::nullopt;
  }
  return label;
}

// The left and top edges count as inside, the right and bottom edges as outside, so monitors side
// by side share no point: with one at x 0, 1920 wide, and the next at 1920, x = 1920 belongs to
// the second. Where monitors overlap, the first in the list wins; a point on none gives an empty
// optional.
std::optional<MonitorInfo> monitor_containing(const std::vector<MonitorInfo>& monitors, double x,
                                              double y) {
  for (const auto& monitor : monitors) {
    const double left = static_cast<double>(monitor.position.x);
    const double top = static_cast<double>(monitor.position.y);
    if (x >= left && x < left + static_cast<double>(monitor.size.width) && y >= top &&
        y < top + static_cast<double>(monitor.size.height)) {
      return monitor;
    }
  }
  return std::nullopt;
}

// `rows` is a template parameter because the two tables are arrays of different lengths. The
// handlers share one constant WindowGroup, which holds references to the platform and the window
// list, so both must outlive the plugin's commands.
ShellPlugin query_group(const char* name, WindowGroupServices services, bool webview,
                        const auto& rows) {
  ShellPlugin group;
  group.name = name;
  group.commands =
      CommandTable::bind(rows, std::make_shared<const WindowGroup>(WindowGroup{services, webview}));
  return group;
}

}  // namespace

namespace window_reading {

// Has its own reader instead of `field` because a missing cursor must be refused with an error,
// not answered as an empty value.
Result<AnswerValue> cursor_position(const WindowReport& report) {
  if (!report.cursor) return make_error("cursor_position is not supported on this platform");
  return AnswerValue(*report.cursor);
}

}  // namespace window_reading

void answer_report(const WindowGroup& group, const CommandDeclaration& row,
                   CommandRequest&& request, WindowQuery part, window_reading::Reading read) {
  const auto label = target_label(group, request);
  if (!label) return;
  // `read` is a plain function pointer and `shape` a copy taken from the row, so both stay valid
  // however late the platform calls back.
  group.services.platform.query_window(
      *label, part, [reply = request.reply, shape = row.answer, read](Result<WindowReport> report) {
        if (!report) return (void)reply.reject_text(report.error());
        answer(reply, shape, read(*report));
      });
}

// The target does not narrow the list, but its label is still checked: a call that names an
// unknown window is refused, not answered.
void get_all_windows(const WindowGroup& group, const CommandDeclaration& row,
                     CommandRequest&& request, StopToken) {
  if (!target_label(group, request)) return;
  answer(request.reply, row.answer, AnswerValue(group.services.windows.labels()));
}

void get_all_webviews(const WindowGroup& group, const CommandDeclaration& row,
                      CommandRequest&& request, StopToken) {
  if (!target_label(group, request)) return;
  std::vector<WebviewEntry> webviews;
  // A window and its web view have the same label, so it fills both halves of the entry: a window
  // "main" gives {"main", "main"}.
  for (const auto& window : group.services.windows.labels()) webviews.push_back({window, window});
  answer(request.reply, row.answer, AnswerValue(std::move(webviews)));
}

// The label only names the window whose report is asked for; the point alone picks the monitor.
// Both coordinates are read before the platform is asked, so a bad argument costs no query.
void monitor_from_point(const WindowGroup& group, const CommandDeclaration& row,
                        CommandRequest&& request, StopToken) {
  const auto label = target_label(group, request);
  if (!label) return;
  auto x = number_argument(request.payload, request.command, "x");
  if (!x) return (void)request.reply.reject_text(x.error());
  auto y = number_argument(request.payload, request.command, "y");
  if (!y) return (void)request.reply.reject_text(y.error());
  group.services.platform.query_window(
      *label, window_reading::kMonitors,
      [reply = request.reply, shape = row.answer, x = *x, y = *y](Result<WindowReport> report) {
        if (!report) return (void)reply.reject_text(report.error());
        answer(reply, shape, AnswerValue(monitor_containing(report->monitors, x, y)));
      });
}

// What the title bar's button does: nothing for a window that may not be resized or maximised.
void toggle_maximize(const WindowGroup& group, const CommandDeclaration&, CommandRequest&& request,
                     StopToken) {
  const auto label = target_label(group, request);
  if (!label) return;
  // Both parts are needed: `state` for the maximised flag, `status` for the resizable and
  // maximizable flags. The platform is captured by reference for the second call, so it must
  // outlive this callback.
  group.services.platform.query_window(*label, WindowQuery{.state = true, .status = true},
                                       [&platform = group.services.platform, label = *label,
                                        reply = request.reply](Result<WindowReport> report) {
                                         if (!report)
                                           return (void)reply.reject_text(report.error());
                                         // A window that may not change still counts as success,
                                         // so the page gets null and not an error.
                                         if (!report->resizable || !report->maximizable)
                                           return (void)reply.resolve(nullptr);
                                         // The new state is the opposite of the one just reported:
                                         // a maximised window gets false. The reply waits for this
                                         // second call, so the page hears of its failure too.
                                         platform.set_maximized(
                                             label, !report->maximized, [reply](Result<void> done) {
                                               if (!done)
                                                 return (void)reply.reject_text(done.error());
                                               reply.resolve(nullptr);
                                             });
                                       });
}

void toggle_devtools(const WindowGroup& group, const CommandDeclaration&, CommandRequest&& request,
                     StopToken) {
  const auto label = target_label(group, request);
  if (!label) return;
  // The page gets null only after the platform reports that the toggle is done.
  group.services.platform.toggle_devtools(*label, [reply = request.reply](Result<void> done) {
    if (!done) return (void)reply.reject_text(done.error());
    reply.resolve(nullptr);
  });
}

ShellPlugin window_group(WindowGroupServices services) {
  return query_group("window", services, false, window_table::kWindowCommands);
}

// The true flag makes a call without a label fall back to the calling web view's label and words
// the refusal as "webview not found".
ShellPlugin webview_group(WindowGroupServices services) {
  return query_group("webview", services, true, window_table::kWebviewCommands);
}

}  // namespace orvanta
