#pragma once
// The handlers that the window and webview tables name. Most read one part of the platform's
// report on the target window: `report_answer` asks for that part and answers what `read` takes
// out of it.

#include <cstddef>
#include <optional>

#include "bridge/commands/command_row.h"
#include "platform/window_query.h"

namespace orvanta {

struct WindowGroup;

namespace window_reading {

inline constexpr platform::WindowQuery kState{.state = true};
inline constexpr platform::WindowQuery kContent{.content = true};
inline constexpr platform::WindowQuery kBounds{.bounds = true};
inline constexpr platform::WindowQuery kStatus{.status = true};
inline constexpr platform::WindowQuery kMonitors{.monitors = true};

using Reading = Result<AnswerValue> (*)(const platform::WindowReport&);

// The report's member as the answer.
template <auto member>
Result<AnswerValue> field(const platform::WindowReport& report) {
  return AnswerValue(report.*member);
}

// The monitor that the member indexes; null when there is none.
template <auto member>
Result<AnswerValue> monitor(const platform::WindowReport& report) {
  const std::optional<std::size_t> index = report.*member;
  if (!index || *index >= report.monitors.size()) return AnswerValue(std::optional<MonitorInfo>());
  return AnswerValue(std::optional<MonitorInfo>(report.monitors[*index]));
}

Result<AnswerValue> cursor_position(const platform::WindowReport& report);

}  // namespace window_reading

// Asks the platform for the part of the report and answers what `read` takes out of it.
void answer_report(const WindowGroup& group, const CommandDeclaration& row,
                   CommandRequest&& request, platform::WindowQuery part,
                   window_reading::Reading read);

template <const platform::WindowQuery& part, window_reading::Reading read>
void report_answer(const WindowGroup& group, const CommandDeclaration& row,
                   CommandRequest&& request, StopToken) {
  answer_report(group, row, std::move(request), part, read);
}

void get_all_windows(const WindowGroup& group, const CommandDeclaration& row,
                     CommandRequest&& request, StopToken);
void get_all_webviews(const WindowGroup& group, const CommandDeclaration& row,
                      CommandRequest&& request, StopToken);
void monitor_from_point(const WindowGroup& group, const CommandDeclaration& row,
                        CommandRequest&& request, StopToken);
void toggle_maximize(const WindowGroup& group, const CommandDeclaration& row,
                     CommandRequest&& request, StopToken);
void toggle_devtools(const WindowGroup& group, const CommandDeclaration& row,
                     CommandRequest&& request, StopToken);

}  // namespace orvanta
