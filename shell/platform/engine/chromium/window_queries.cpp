#include "platform/engine/chromium/window_queries.h"

#include <algorithm>
#include <cmath>
#include <memory>
#include <optional>

namespace orvanta::linux_backend {
namespace {

// What the page sees of its window and screen, in CSS pixels, read in one evaluation.
constexpr const char* kPageFacts =
    "(() => { const s = screen; return { width: innerWidth, height: innerHeight,"
    " ratio: devicePixelRatio, title: document.title, focused: document.hasFocus(),"
    " dark: matchMedia('(prefers-color-scheme: dark)').matches,"
    " screen: [s.width, s.height, s.availLeft || 0, s.availTop || 0, s.availWidth, s.availHeight] }; })()";

// The browser's and the page's answers, gathered until both that were asked for are in.
struct Gathering {
  std::string title;
  std::optional<nlohmann::json> bounds;
  std::optional<nlohmann::json> page;
  std::string error;
  int waiting = 0;
  std::function<void(Result<platform::WindowReport>)> done;
};

std::int64_t physical(double css_pixels, double ratio) {
  return static_cast<std::int64_t>(std::llround(css_pixels * ratio));
}

double number(const nlohmann::json& object, const char* key) {
  const auto found = object.find(key);
  return found != object.end() && found->is_number() ? found->get<double>() : 0;
}

double item(const nlohmann::json& list, std::size_t index) {
  return list.is_array() && index < list.size() && list[index].is_number() ? list[index].get<double>() : 0;
}

Result<platform::WindowReport> report_of(const Gathering& gathered) {
  platform::WindowReport report;
  const nlohmann::json page = gathered.page.value_or(nlohmann::json::object());
  const double ratio = number(page, "ratio") > 0 ? number(page, "ratio") : 1;
  report.scale_factor = ratio;

  if (gathered.bounds) {
    const nlohmann::json& bounds = *gathered.bounds;
    const std::string state = bounds.value("windowState", "normal");
    report.maximized = state == "maximized";
    report.minimized = state == "minimized";
    report.fullscreen = state == "fullscreen";
    const double left = number(bounds, "left");
    const double top = number(bounds, "top");
    const double width = number(bounds, "width");
    const double height = number(bounds, "height");
    report.outer_position = {physical(left, ratio), physical(top, ratio)};
    report.outer_size = {physical(width, ratio), physical(height, ratio)};
    // The frame is taken to be as wide on the sides as below, and whatever else it takes is the
    // title bar above the page.
    const double inner_width = number(page, "width");
    const double inner_height = number(page, "height");
    const double side = std::max(0.0, (width - inner_width) / 2);
    const double above = std::max(0.0, height - inner_height - side);
    report.inner_position = {physical(left + side, ratio), physical(top + above, ratio)};
  }

  if (gathered.page) {
    report.inner_size = {physical(number(page, "width"), ratio), physical(number(page, "height"), ratio)};
    const std::string title = page.value("title", "");
    report.title = title.empty() ? gathered.title : title;
    report.focused = page.value("focused", false);
    report.theme = page.value("dark", false) ? Theme::Dark : Theme::Light;
    // The page learns only about the screen its window is on.
    const nlohmann::json& screen = page.contains("screen") ? page["screen"] : nlohmann::json();
    MonitorInfo monitor;
    monitor.size = {physical(item(screen, 0), ratio), physical(item(screen, 1), ratio)};
    monitor.work_area_position = {physical(item(screen, 2), ratio), physical(item(screen, 3), ratio)};
    monitor.work_area_size = {physical(item(screen, 4), ratio), physical(item(screen, 5), ratio)};
    // A work area beyond the screen's own size belongs to a monitor away from the desktop's origin.
    if (monitor.work_area_position.x >= monitor.size.width || monitor.work_area_position.y >= monitor.size.height) {
      monitor.position = monitor.work_area_position;
    }
    monitor.scale_factor = ratio;
    report.monitors.push_back(std::move(monitor));
    report.current_monitor = 0;
    report.primary_monitor = 0;
  }
  // Chromium's application window is always shown, decorated, resizable, maximisable,
  // minimisable, closable, enabled and at the normal level: nothing from outside changes that.
  return report;
}

void settle(const std::shared_ptr<Gathering>& gathered) {
  if (--gathered->waiting > 0) return;
  if (!gathered->error.empty()) return gathered->done(make_error(gathered->error));
  gathered->done(report_of(*gathered));
}

}  // namespace

void query_engine_window(DevToolsConnection& devtools, const EngineWindow& window,
                         platform::WindowQuery query,
                         std::function<void(Result<platform::WindowReport>)> done) {
  // The client area's size and scale arrive with every document's start, resize and scale change,
  // so a question about them alone needs no trip to the page.
  const bool content_only = query.content && !query.state && !query.bounds && !query.status && !query.monitors;
  if (content_only && window.client_area) {
    platform::WindowReport report;
    report.inner_size = {window.client_area->width, window.client_area->height};
    report.scale_factor = window.client_area->scale_factor;
    return done(report);
  }
  auto gathered = std::make_shared<Gathering>();
  gathered->title = window.title;
  gathered->done = std::move(done);
  const bool ask_browser = query.state || query.bounds;
  const bool ask_page = query.content || query.bounds || query.status || query.monitors;
  gathered->waiting = (ask_browser ? 1 : 0) + (ask_page ? 1 : 0);
  if (gathered->waiting == 0) return gathered->done(report_of(*gathered));
  if (ask_browser) {
    devtools.send("Browser.getWindowBounds", {{"windowId", window.window_id}}, {},
                  [gathered](const DevToolsReply& reply) {
                    if (!reply.ok) {
                      gathered->error = "the window's bounds could not be read: " + reply.error;
                    } else {
                      gathered->bounds = reply.result.value("bounds", nlohmann::json::object());
                    }
                    settle(gathered);
                  });
  }
  if (ask_page) {
    devtools.send("Runtime.evaluate", {{"expression", kPageFacts}, {"returnByValue", true}}, window.session_id,
                  [gathered](const DevToolsReply& reply) {
                    const auto value = reply.ok ? reply.result.value("result", nlohmann::json::object())
                                                      .value("value", nlohmann::json())
                                                : nlohmann::json();
                    if (!value.is_object()) {
                      gathered->error = "the window's page could not be read: " +
                                        (reply.ok ? std::string("it gave no answer") : reply.error);
                    } else {
                      gathered->page = value;
                    }
                    settle(gathered);
                  });
  }
}

void set_engine_window_maximized(DevToolsConnection& devtools, int window_id, bool maximized,
                                 std::function<void(Result<void>)> done) {
  auto state_set = [done = std::move(done)](const DevToolsReply& reply) {
    if (!reply.ok) return done(make_error("the window's state could not be changed: " + reply.error));
    done({});
  };
  // The browser moves a minimised or full-screen window to maximised only by way of normal.
  devtools.send("Browser.setWindowBounds", {{"windowId", window_id}, {"bounds", {{"windowState", "normal"}}}}, {},
                maximized ? DevToolsConnection::ReplyHandler{} : DevToolsConnection::ReplyHandler(state_set));
  if (!maximized) return;
  devtools.send("Browser.setWindowBounds",
                {{"windowId", window_id}, {"bounds", {{"windowState", "maximized"}}}}, {}, std::move(state_set));
}

}  // namespace orvanta::linux_backend
