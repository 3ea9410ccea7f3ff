/*
 * Builds one window as a chain of DevTools commands, each step sent from the answer to the one
 * before. After attach() two chains run side by side, one preparing the web view and one sizing,
 * placing and setting the state of the window; the page opens once both are done. It opens either
 * by releasing a held first request or by replacing a launch page. Success, failure and timeout
 * all end in finish(), which reports once. A set done_ means the build is still running, and
 * callbacks check it so that late answers change nothing.
 */
#include "platform/engine/chromium/window_builder.h"

#include <algorithm>

#include "platform/engine/chromium/session_setup.h"

namespace orvanta::linux_backend {
namespace {

constexpr auto kWindowTimeout = std::chrono::seconds(30);
// Retries are 10 ms apart, so the launch page gets at least 10 seconds of waiting (1000 x 10 ms)
// and the screen query at least 1 second (100 x 10 ms), plus the time the answers take. The
// window's timeout still applies over both.
constexpr int kLaunchPageAttempts = 1000;
constexpr int kScreenAttempts = 100;

// The launch page has loaded and may be replaced.
constexpr const char* kLaunchPageLoaded = "location.protocol === 'data:' && document.readyState === 'complete'";

// The screen's work area, asked of whichever document the window shows.
constexpr const char* kScreenArea = "[screen.availWidth, screen.availHeight]";

int rounded(double value) { return static_cast<int>(value + 0.5); }

}  // namespace

// The timer's expiry is set here, so the 30 seconds count from construction; start() only begins
// to wait for it.
WindowBuilder::WindowBuilder(Parts parts, std::shared_ptr<const platform::WindowRequest> request,
                             FirstPage first_page, Done done)
    : parts_(parts),
      request_(std::move(request)),
      first_page_(std::move(first_page)),
      done_(std::move(done)),
      timeout_(parts.io, kWindowTimeout) {}

void WindowBuilder::start() {
  // The wait holds the builder weakly, so a pending timeout does not keep it alive. Cancelling in
  // finish() arrives here as an error and is ignored. The builder must already be owned by a
  // shared_ptr, or the weak reference would be empty and the timeout would do nothing.
  timeout_.async_wait([self = weak_from_this()](std::error_code error) {
    const auto builder = self.lock();
    if (!builder || error) return;
    builder->fail("waiting for the window", "the web view runtime did not open it in time");
  });
}

// A builder takes one target at most: the first page whose address contains its marker, while it
// is unfinished and has no target yet.
bool WindowBuilder::claims(const nlohmann::json& target_info) const {
  return done_ && target_id_.empty() && target_info.value("type", "") == "page" &&
         target_info.value("url", "").find(first_page_.marker) != std::string::npos;
}

// Wraps a reply handler so that it runs only while the builder exists and is unfinished. Steps
// capture a bare this; the locked pointer here keeps it valid for the whole step, even if the step
// finishes the build.
std::function<void(const DevToolsReply&)> WindowBuilder::then(
    std::function<void(const DevToolsReply&)> step) {
  return [self = weak_from_this(), step = std::move(step)](const DevToolsReply& reply) {
    const auto builder = self.lock();
    if (!builder || !builder->done_) return;
    step(reply);
  };
}

void WindowBuilder::attach(const std::string& target_id) {
  // Set before the command goes out, so claims() refuses a second target while the attach is still
  // unanswered.
  target_id_ = target_id;
  parts_.devtools.send("Target.attachToTarget", {{"targetId", target_id}, {"flatten", true}}, {},
                       then([this](const DevToolsReply& reply) {
                         if (!reply.ok) return fail("Target.attachToTarget", reply.error);
                         session_id_ = reply.result.value("sessionId", "");
                         prepare_webview();
                       }));
}

// Installs everything the web view needs before its first navigation, while the window is sized
// and placed; the page comes once both are done. Any failure fails the window.
void WindowBuilder::prepare_webview() {
  // The session is registered before its setup is sent, because the registry drops events of
  // sessions it does not know, and enabling Runtime makes the browser report the contexts that
  // already exist.
  parts_.targets.add_session(session_id_, TargetRegistry::Session{target_id_, request_, true});
  auto failure = std::make_shared<std::string>();
  // The callback runs once every setup command is answered, successful or not, so the shared
  // failure text decides the outcome.
  prepare_session(parts_.devtools, session_id_, SessionSetup{request_, true, false, parts_.hooks}, failure,
                  [self = weak_from_this(), failure] {
                    const auto builder = self.lock();
                    if (!builder || !builder->done_) return;
                    if (!failure->empty()) return builder->fail("preparing the web view", *failure);
                    builder->webview_prepared_ = true;
                    builder->open_page_when_ready();
                  });
  // Sent without waiting for the setup above; this starts the window's own chain.
  parts_.devtools.send("Browser.getWindowForTarget", {{"targetId", target_id_}}, {},
                       then([this](const DevToolsReply& reply) {
                         if (!reply.ok) return fail("Browser.getWindowForTarget", reply.error);
                         window_id_ = reply.result.value("windowId", 0);
                         size_window();
                       }));
}

// The browser fits the window around the page, whatever frame it draws.
void WindowBuilder::size_window() {
  const auto& definition = request_->definition;
  parts_.devtools.send("Browser.setContentsSize",
                       {{"windowId", window_id_},
                        {"width", rounded(definition.width)},
                        {"height", rounded(definition.height)}},
                       {}, then([this](const DevToolsReply& reply) {
                         if (!reply.ok) return fail("Browser.setContentsSize", reply.error);
                         place_window();
                       }));
}

void WindowBuilder::place_window() {
  const auto& definition = request_->definition;
  // An explicit position wins over centring. With neither, the window stays where the browser put
  // it.
  if (definition.has_position()) return move_window(rounded(*definition.x), rounded(*definition.y));
  if (definition.center) return center_window(0);
  apply_window_state();
}

// The work area comes from a document; the window may still be between its first two, so a
// missing script context is simply asked again.
void WindowBuilder::center_window(int attempt) {
  parts_.devtools.send(
      "Runtime.evaluate", {{"expression", kScreenArea}, {"returnByValue", true}}, session_id_,
      then([this, attempt](const DevToolsReply& reply) {
        const auto area = reply.result.value("result", nlohmann::json::object()).value("value", nlohmann::json());
        if (reply.ok && area.is_array() && area.size() == 2 && area[0].is_number() && area[1].is_number()) {
          return center_in(area[0].get<int>(), area[1].get<int>());
        }
        if (attempt >= kScreenAttempts) {
          return fail("reading the screen", reply.ok ? reply.result.dump() : reply.error);
        }
        retry_after(std::chrono::milliseconds(10), [this, attempt] { center_window(attempt + 1); });
      }));
}

void WindowBuilder::center_in(int avail_width, int avail_height) {
  parts_.devtools.send("Browser.getWindowBounds", {{"windowId", window_id_}}, {},
                       then([this, avail_width, avail_height](const DevToolsReply& reply) {
                         if (!reply.ok) return fail("Browser.getWindowBounds", reply.error);
                         const auto outer = reply.result.value("bounds", nlohmann::json::object());
                         // The outer size is read after the contents were sized, so it includes
                         // the frame. On a 1920 x 1080 area a 1000 x 700 window goes to 460, 190.
                         // A window 2000 wide would get -40, which becomes 0, so its left edge
                         // stays on the screen.
                         move_window(std::max(0, (avail_width - outer.value("width", 0)) / 2),
                                     std::max(0, (avail_height - outer.value("height", 0)) / 2));
                       }));
}

void WindowBuilder::move_window(int left, int top) {
  parts_.devtools.send("Browser.setWindowBounds",
                       {{"windowId", window_id_}, {"bounds", {{"left", left}, {"top", top}}}}, {},
                       then([this](const DevToolsReply& reply) {
                         if (!reply.ok) return fail("Browser.setWindowBounds", reply.error);
                         apply_window_state();
                       }));
}

void WindowBuilder::apply_window_state() {
  const auto& definition = request_->definition;
  // Fullscreen wins when both are asked for. The state goes in a command of its own after the
  // move, because the protocol does not accept these states together with a position or size.
  const char* state = definition.fullscreen ? "fullscreen" : definition.maximized ? "maximized" : nullptr;
  const auto placed = [this] {
    window_placed_ = true;
    open_page_when_ready();
  };
  if (!state) return placed();
  parts_.devtools.send("Browser.setWindowBounds",
                       {{"windowId", window_id_}, {"bounds", {{"windowState", state}}}}, {},
                       then([this, placed](const DevToolsReply& reply) {
                         if (!reply.ok) return fail("Browser.setWindowBounds", reply.error);
                         placed();
                       }));
}

void WindowBuilder::open_page_when_ready() {
  // Both chains call this when they finish, and the one that ends second opens the page. Each sets
  // its flag once, so the page is opened once.
  if (webview_prepared_ && window_placed_) open_page();
}

// The held first request is redirected to the start address, so the window's history starts
// with the page itself and a script may close its own window as in any other single-page window.
void WindowBuilder::open_page() {
  if (!first_page_.listener) return await_launch_page(0);
  if (request_->definition.javascript_disabled) {
    // Sent ahead of the release, since the page's scripts could start once the request is let go.
    parts_.devtools.send("Emulation.setScriptExecutionDisabled", {{"value", true}}, session_id_);
  }
  first_page_.listener->release(request_->start_url, [self = weak_from_this()](Result<void> answered) {
    const auto builder = self.lock();
    if (!builder || !builder->done_) return;
    if (!answered) return builder->fail("opening the page", answered.error());
    builder->finish(builder->built());
  });
}

// A window opened later starts on an empty document that its launch page then replaces; the
// first navigation waits for the launch page, or the replacement would cancel it.
void WindowBuilder::await_launch_page(int attempt) {
  parts_.devtools.send(
      "Runtime.evaluate", {{"expression", kLaunchPageLoaded}, {"returnByValue", true}}, session_id_,
      then([this, attempt](const DevToolsReply& reply) {
        // A failed evaluation is retried just like a false answer, because the script context may
        // vanish while one document replaces the other.
        if (reply.ok && reply.result.value("result", nlohmann::json::object()).value("value", false) == true) {
          return navigate();
        }
        if (attempt >= kLaunchPageAttempts) {
          return fail("loading the launch page", reply.ok ? "it did not load" : reply.error);
        }
        retry_after(std::chrono::milliseconds(10), [this, attempt] { await_launch_page(attempt + 1); });
      }));
}

void WindowBuilder::retry_after(std::chrono::milliseconds delay, std::function<void()> step) {
  // The handler owns the timer that runs it. Without that copy the timer would be destroyed when
  // this function returns, and its wait would be cancelled.
  auto timer = std::make_shared<asio::steady_timer>(parts_.io, delay);
  timer->async_wait([self = weak_from_this(), timer, step = std::move(step)](std::error_code error) {
    const auto builder = self.lock();
    if (!builder || error || !builder->done_) return;
    step();
  });
}

// The first navigation replaces the launch page, so here too the history starts with the page.
void WindowBuilder::navigate() {
  // One handler serves both ways of navigating below: exceptionDetails comes from the evaluated
  // script, errorText from Page.navigate.
  auto navigated = then([this](const DevToolsReply& reply) {
    if (!reply.ok) return fail("navigating", reply.error);
    if (reply.result.contains("exceptionDetails")) {
      return fail("navigating", reply.result["exceptionDetails"].value("text", "script error"));
    }
    if (reply.result.contains("errorText")) return fail("navigating", reply.result.value("errorText", ""));
    finish(built());
  });
  // With scripts turned off, the address is opened by a browser command that does not depend on a
  // script running in the launch page.
  if (request_->definition.javascript_disabled) {
    parts_.devtools.send("Emulation.setScriptExecutionDisabled", {{"value", true}}, session_id_);
    parts_.devtools.send("Page.navigate", {{"url", request_->start_url}}, session_id_, std::move(navigated));
    return;
  }
  // Dumping the address as JSON gives a quoted and escaped string literal, so a quote in it
  // becomes \" and cannot end the string early.
  const std::string expression = "location.replace(" + nlohmann::json(request_->start_url).dump() + ")";
  parts_.devtools.send("Runtime.evaluate", {{"expression", expression}}, session_id_, std::move(navigated));
}

WindowBuilder::Built WindowBuilder::built() const {
  return Built{request_->definition.label, target_id_, session_id_, window_id_};
}

// The first failure decides the result; later ones reach finish() after done_ is empty and are
// dropped.
void WindowBuilder::fail(const std::string& step, const std::string& error) {
  finish(make_error("the web view could not be created (" + step + "): " + error));
}

void WindowBuilder::finish(Result<Built> outcome) {
  if (!done_) return;
  // The engine may drop this builder from inside done; it lives until this call returns.
  const auto keep = shared_from_this();
  timeout_.cancel();
  // done_ is emptied before the call, so code that re-enters from inside done sees a finished
  // builder. The explicit nullptr matters, as a moved-from std::function is not guaranteed to be
  // empty.
  auto done = std::move(done_);
  done_ = nullptr;
  done(std::move(outcome));
}

}  // namespace orvanta::linux_backend
