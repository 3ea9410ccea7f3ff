#include "platform/linux/window_builder.h"

#include <algorithm>

#include "platform/linux/launch_page.h"
#include "platform/linux/session_setup.h"

namespace orvanta::linux_backend {
namespace {

constexpr auto kWindowTimeout = std::chrono::seconds(30);
constexpr int kMeasureAttempts = 20;
constexpr int kInsistingMeasurements = 5;
constexpr int kLaunchPageAttempts = 1000;

// Waits in the page until the window has taken the requested outer size and the page has followed
// it (or a moment has passed), then reports the page's size and the screen's work area. The outer
// size can change before the page's own size does, so a side whose outer size changed counts as
// settled only once the page's size on that side differs from before the resize. While `insist`
// holds, an unsettled window answers null and is measured again: sizes read before a slow resize
// lands would count the old window as frame. A window manager may never give the exact size, so
// in the end whatever the window has is measured.
std::string measure_script(int width, int height, const WindowBuilder::Sizes& before, bool insist) {
  return "(async (w, h, ow, oh, iw, ih, insist) => {"
         " const settled = () => outerWidth === w && outerHeight === h &&"
         " (w === ow || innerWidth !== iw) && (h === oh || innerHeight !== ih);"
         " for (let i = 0; i < 60 && !settled(); i++) await new Promise(r => setTimeout(r, 16));"
         " if (insist && !settled()) return null;"
         " return [innerWidth, innerHeight, screen.availWidth, screen.availHeight]; })(" +
         std::to_string(width) + ", " + std::to_string(height) + ", " + std::to_string(before.outer_width) +
         ", " + std::to_string(before.outer_height) + ", " + std::to_string(before.inner_width) + ", " +
         std::to_string(before.inner_height) + ", " + (insist ? "true" : "false") + ")";
}

// The launch page, once loaded, reports the window's sizes before any resize.
constexpr const char* kLaunchPageSizes =
    "location.protocol === 'data:' && document.readyState === 'complete'"
    " ? [outerWidth, outerHeight, innerWidth, innerHeight] : null";

int rounded(double value) { return static_cast<int>(value + 0.5); }

}  // namespace

WindowBuilder::WindowBuilder(Parts parts, std::shared_ptr<const platform::WindowRequest> request,
                             unsigned window_number, Done done)
    : parts_(parts),
      request_(std::move(request)),
      launch_page_(launch_page_url(request_->definition.title, window_number)),
      marker_(launch_page_marker(window_number)),
      done_(std::move(done)),
      timeout_(parts.io, kWindowTimeout) {}

void WindowBuilder::start() {
  timeout_.async_wait([self = weak_from_this()](std::error_code error) {
    const auto builder = self.lock();
    if (!builder || error) return;
    builder->fail("waiting for the window", "the web view runtime did not open it in time");
  });
}

bool WindowBuilder::claims(const nlohmann::json& target_info) const {
  return done_ && target_id_.empty() && target_info.value("type", "") == "page" &&
         target_info.value("url", "").find(marker_) != std::string::npos;
}

std::function<void(const DevToolsReply&)> WindowBuilder::then(
    std::function<void(const DevToolsReply&)> step) {
  return [self = weak_from_this(), step = std::move(step)](const DevToolsReply& reply) {
    const auto builder = self.lock();
    if (!builder || !builder->done_) return;
    step(reply);
  };
}

void WindowBuilder::attach(const std::string& target_id) {
  target_id_ = target_id;
  parts_.devtools.send("Target.attachToTarget", {{"targetId", target_id}, {"flatten", true}}, {},
                       then([this](const DevToolsReply& reply) {
                         if (!reply.ok) return fail("Target.attachToTarget", reply.error);
                         session_id_ = reply.result.value("sessionId", "");
                         prepare_webview();
                       }));
}

// Installs everything the web view needs before its first navigation. Commands on one session run
// in order, so only the last reply has to be awaited; any failure fails the window.
void WindowBuilder::prepare_webview() {
  parts_.targets.add_session(session_id_, TargetRegistry::Session{target_id_, request_, true});
  auto failure = std::make_shared<std::string>();
  prepare_session(parts_.devtools, session_id_, SessionSetup{request_, true, false, parts_.hooks}, failure);
  parts_.devtools.send("Browser.getWindowForTarget", {{"targetId", target_id_}}, {},
                       then([this, failure](const DevToolsReply& reply) {
                         if (!failure->empty()) return fail("preparing the web view", *failure);
                         if (!reply.ok) return fail("Browser.getWindowForTarget", reply.error);
                         window_id_ = reply.result.value("windowId", 0);
                         await_launch_page(0);
                       }));
}

// A new window starts on an empty document that its launch page then replaces; sizing and the
// first navigation wait for the launch page, or the replacement would cancel them.
void WindowBuilder::await_launch_page(int attempt) {
  parts_.devtools.send(
      "Runtime.evaluate",
      {{"expression", kLaunchPageSizes}, {"returnByValue", true}},
      session_id_, then([this, attempt](const DevToolsReply& reply) {
        const auto sizes = reply.result.value("result", nlohmann::json::object())
                               .value("value", nlohmann::json());
        const auto whole = [](const nlohmann::json& value) { return value.is_number_integer(); };
        if (reply.ok && sizes.is_array() && sizes.size() == 4 && std::all_of(sizes.begin(), sizes.end(), whole)) {
          before_ = Sizes{sizes[0].get<int>(), sizes[1].get<int>(), sizes[2].get<int>(), sizes[3].get<int>()};
          return size_window();
        }
        if (attempt >= kLaunchPageAttempts) {
          return fail("loading the launch page", reply.ok ? "it did not load" : reply.error);
        }
        retry_after(std::chrono::milliseconds(10), [this, attempt] { await_launch_page(attempt + 1); });
      }));
}

void WindowBuilder::retry_after(std::chrono::milliseconds delay, std::function<void()> step) {
  auto timer = std::make_shared<asio::steady_timer>(parts_.io, delay);
  timer->async_wait([self = weak_from_this(), timer, step = std::move(step)](std::error_code error) {
    const auto builder = self.lock();
    if (!builder || error || !builder->done_) return;
    step();
  });
}

void WindowBuilder::size_window() {
  const auto& definition = request_->definition;
  const auto& frame = parts_.frame;
  const int width = rounded(definition.width) + (frame ? frame->first : 0);
  const int height = rounded(definition.height) + (frame ? frame->second : 0);
  nlohmann::json bounds = {{"width", width}, {"height", height}};
  if (definition.has_position()) {
    bounds["left"] = rounded(*definition.x);
    bounds["top"] = rounded(*definition.y);
  }
  parts_.devtools.send("Browser.setWindowBounds", {{"windowId", window_id_}, {"bounds", bounds}}, {},
                       then([this, width, height](const DevToolsReply& reply) {
                         if (!reply.ok) return fail("Browser.setWindowBounds", reply.error);
                         measure_window(width, height, 0);
                       }));
}

// Should the page's script context go away under the measurement, it is simply asked again.
void WindowBuilder::measure_window(int width, int height, int attempt) {
  parts_.devtools.send(
      "Runtime.evaluate",
      {{"expression", measure_script(width, height, before_, attempt < kInsistingMeasurements)},
       {"awaitPromise", true},
       {"returnByValue", true}},
      session_id_, then([this, width, height, attempt](const DevToolsReply& measured) {
        const auto value = measured.result.value("result", nlohmann::json::object())
                               .value("value", nlohmann::json::array());
        if (measured.ok && value.is_array() && value.size() == 4 && value[0].is_number()) {
          return correct_frame(value[0].get<int>(), value[1].get<int>(), value[2].get<int>(),
                               value[3].get<int>());
        }
        if (attempt >= kMeasureAttempts) {
          return fail("measuring the window", measured.ok ? measured.result.dump() : measured.error);
        }
        retry_after(std::chrono::milliseconds(25),
                    [this, width, height, attempt] { measure_window(width, height, attempt + 1); });
      }));
}

// The page must get the definition's client size; whatever the window's own frame takes is added
// to the outer size once, measured on the first window.
void WindowBuilder::correct_frame(int inner_width, int inner_height, int avail_width, int avail_height) {
  const auto& definition = request_->definition;
  const int want_width = rounded(definition.width);
  const int want_height = rounded(definition.height);
  const int extra_width = want_width - inner_width;
  const int extra_height = want_height - inner_height;
  auto& frame = parts_.frame;
  if (!frame) frame = std::make_pair(0, 0);
  const bool resize = extra_width != 0 || extra_height != 0;
  frame->first += extra_width;
  frame->second += extra_height;
  nlohmann::json bounds = {{"width", want_width + frame->first}, {"height", want_height + frame->second}};
  if (definition.center && !definition.has_position()) {
    bounds["left"] = std::max(0, (avail_width - bounds["width"].get<int>()) / 2);
    bounds["top"] = std::max(0, (avail_height - bounds["height"].get<int>()) / 2);
  } else if (!resize) {
    apply_window_state();
    return;
  }
  parts_.devtools.send("Browser.setWindowBounds", {{"windowId", window_id_}, {"bounds", bounds}}, {},
                       then([this](const DevToolsReply& reply) {
                         if (!reply.ok) return fail("Browser.setWindowBounds", reply.error);
                         apply_window_state();
                       }));
}

void WindowBuilder::apply_window_state() {
  const auto& definition = request_->definition;
  const char* state = definition.fullscreen ? "fullscreen" : definition.maximized ? "maximized" : nullptr;
  if (!state) return navigate();
  parts_.devtools.send("Browser.setWindowBounds",
                       {{"windowId", window_id_}, {"bounds", {{"windowState", state}}}}, {},
                       then([this](const DevToolsReply& reply) {
                         if (!reply.ok) return fail("Browser.setWindowBounds", reply.error);
                         navigate();
                       }));
}

// The first navigation replaces the launch page, so the window's history starts with the page
// itself and a script may close its own window as in any other single-page window.
void WindowBuilder::navigate() {
  auto navigated = then([this](const DevToolsReply& reply) {
    if (!reply.ok) return fail("navigating", reply.error);
    if (reply.result.contains("exceptionDetails")) {
      return fail("navigating", reply.result["exceptionDetails"].value("text", "script error"));
    }
    if (reply.result.contains("errorText")) return fail("navigating", reply.result.value("errorText", ""));
    finish(Built{request_->definition.label, target_id_, session_id_, window_id_});
  });
  if (request_->definition.javascript_disabled) {
    parts_.devtools.send("Emulation.setScriptExecutionDisabled", {{"value", true}}, session_id_);
    parts_.devtools.send("Page.navigate", {{"url", request_->start_url}}, session_id_, std::move(navigated));
    return;
  }
  const std::string expression = "location.replace(" + nlohmann::json(request_->start_url).dump() + ")";
  parts_.devtools.send("Runtime.evaluate", {{"expression", expression}}, session_id_, std::move(navigated));
}

void WindowBuilder::fail(const std::string& step, const std::string& error) {
  finish(make_error("the web view could not be created (" + step + "): " + error));
}

void WindowBuilder::finish(Result<Built> outcome) {
  if (!done_) return;
  // The engine may drop this builder from inside done; it lives until this call returns.
  const auto keep = shared_from_this();
  timeout_.cancel();
  auto done = std::move(done_);
  done_ = nullptr;
  done(std::move(outcome));
}

}  // namespace orvanta::linux_backend
