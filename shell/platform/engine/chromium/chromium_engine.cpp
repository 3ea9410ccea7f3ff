/*
 * Drives Chromium over DevTools to open windows and report what happens in them. create_window
 * starts the browser for the first request and hands later windows to the running one; a
 * WindowBuilder prepares each, and its entry moves from builders_ to windows_ when it is ready.
 * Events enter at handle_event, which deals with the browser's targets itself and passes a
 * session's events on to the router, hooks, registry or close guard. shutdown asks the browser to
 * close, then kills what remains and drops the helpers.
 */
#include "platform/engine/chromium/chromium_engine.h"

#include <signal.h>

#include "platform/engine/chromium/browser_launch.h"
#include "platform/engine/chromium/launch_listener.h"
#include "platform/engine/chromium/launch_page.h"
#include "platform/engine/chromium/message_binding.h"
#include "platform/engine/chromium/session_setup.h"
#include "platform/engine/chromium/window_signals.h"
#include "platform/engine/chromium/window_queries.h"
#include "support/fatal_stop.h"

namespace orvanta::linux_backend {
namespace {

// How much of the end of the browser's standard error is kept for the message when it stops
// unexpectedly.
constexpr std::size_t kErrorTailBytes = 2048;

}  // namespace

// hooks_ is null when the options carry no hooks or hooks of another type, so it is tested before
// each call through it here. The cast reads options_, as the parameter has been moved from by
// then.
ChromiumEngine::ChromiumEngine(asio::io_context& io, platform::PlatformOptions options)
    : io_(io), options_(std::move(options)), hooks_(dynamic_cast<EngineHooks*>(options_.hooks.get())) {}

ChromiumEngine::~ChromiumEngine() { shutdown(); }

void ChromiumEngine::create_window(platform::WindowRequest request,
                                   std::function<void(Result<void>)> done) {
  const unsigned number = ++windows_opened_;
  auto shared_request = std::make_shared<const platform::WindowRequest>(std::move(request));
  auto first_page = first_page_for(*shared_request, number);
  // On success the window is in windows_ before `done` runs, so the caller can query it by label
  // at once. When the browser fails to start, no builder is registered yet and the erase does
  // nothing.
  auto finished = [this, number, marker = first_page.marker, icon = shared_request->icon,
                   done = std::move(done)](Result<WindowBuilder::Built> built) {
    builders_.erase(number);
    if (!built) return done(make_error(built.error()));
    windows_.emplace(built->target_id, *built);
    if (icons_ && icon) icons_->keep(browser_->pid(), marker, *icon);
    done({});
  };
  if (!browser_) {
    // Kept for later windows: a second Chromium start reaches the running browser only when it
    // uses the same profile.
    profile_ = shared_request->data_folder;
    // The first page is the browser's start page, so the builder exists before the browser does.
    if (auto started = start_browser(*shared_request, first_page.address); !started) {
      return finished(make_error(started.error()));
    }
  }
  auto builder = std::make_shared<WindowBuilder>(WindowBuilder::Parts{io_, *devtools_, *targets_, hooks_},
                                                 shared_request, std::move(first_page), std::move(finished));
  // Registered before a further window is asked for, so the report of its new target finds a
  // builder to claim it.
  builders_[number] = builder;
  builder->start();
  if (number > 1) open_window(builder, *shared_request);
}

// The browser's first window asks its page of a listener of ours while it starts; a window opened
// later, one whose page cannot wait there, or one whose listener could not open starts on a
// launch page, which only takes longer.
WindowBuilder::FirstPage ChromiumEngine::first_page_for(const platform::WindowRequest& request, unsigned number) {
  if (!browser_ && can_wait_at_listener(request)) {
    if (auto listener = LaunchListener::open(io_)) {
      (*listener)->start();
      return WindowBuilder::FirstPage{(*listener)->address(), std::string((*listener)->marker()), *listener};
    }
  }
  return WindowBuilder::FirstPage{launch_page_url(request.definition.title, number), launch_page_marker(number),
                                  nullptr};
}

Result<void> ChromiumEngine::start_browser(const platform::WindowRequest& request,
                                           const std::string& first_page) {
  auto spawned = launch_browser(request, options_, first_page);
  if (!spawned) return make_error(spawned.error());
  browser_ = std::move(spawned).value();
  const pid_t pid = browser_->pid();
  // The pid is captured by value, so the cleanup needs nothing of this object.
  add_emergency_cleanup([pid] {
    ::kill(-pid, SIGKILL);
    ::kill(pid, SIGKILL);
  });
  // The helpers below are given the connection, and some the registry, so these two come first and
  // shutdown resets them last.
  devtools_ = std::make_unique<DevToolsConnection>(io_, browser_->take_command_fd(), browser_->take_event_fd());
  targets_ = std::make_unique<TargetRegistry>(io_, *devtools_);
  router_ = std::make_unique<RequestRouter>(io_, *devtools_, *targets_);
  close_guard_ = std::make_unique<CloseGuard>(*devtools_);
  popups_ = std::make_unique<PopupRefusal>(*devtools_);
  // The handlers are in place before start, so nothing read from the pipe arrives without one.
  devtools_->set_event_handler([this](nlohmann::json& event) { handle_event(event); });
  devtools_->set_closed_handler([this] { handle_browser_gone(); });
  // A paused request too large to read is still answered, so its page learns why.
  devtools_->set_oversize_handler([this](std::string_view head) { router_->refuse_oversized(head); });
  devtools_->start();
  browser_errors_ = std::make_unique<asio::posix::stream_descriptor>(io_, browser_->take_stderr_fd());
  read_browser_errors();
  // From here on the browser reports targets as Target.targetCreated, those that already exist
  // included, which is how a builder learns of its page.
  devtools_->send("Target.setDiscoverTargets", {{"discover", true}});
  popups_->start();
  if (!options_.headless) icons_ = X11WindowIcons::open(io_);
  return {};
}

void ChromiumEngine::open_window(const std::shared_ptr<WindowBuilder>& builder,
                                 const platform::WindowRequest& request) {
  if (options_.headless) {
    // The reply matters only when it is a failure; success shows as a Target.targetCreated event.
    // The builder is held weakly because it may be finished and gone by the time the reply comes.
    devtools_->send("Target.createTarget", {{"url", builder->first_page().address}, {"newWindow", true}}, {},
                    [weak = std::weak_ptr<WindowBuilder>(builder)](const DevToolsReply& reply) {
                      if (const auto waiting = weak.lock(); waiting && !reply.ok) {
                        waiting->fail("Target.createTarget", reply.error);
                      }
                    });
    return;
  }
  // Success here means only that the second process was started. The window itself is known once
  // its target is reported.
  if (auto handed = hand_window_to_browser(request, profile_, builder->first_page().address); !handed) {
    builder->fail("opening a window", handed.error());
  }
}

// Each read starts the next, which keeps the pipe from filling up and blocking the browser's own
// writes.
void ChromiumEngine::read_browser_errors() {
  browser_errors_->async_read_some(
      asio::buffer(error_chunk_),
      [this, alive = std::weak_ptr<int>(lifetime_)](std::error_code error, std::size_t size) {
        // The callback may run after the engine is gone, so the lifetime is tested before any
        // member is touched.
        if (alive.expired() || error) return;
        error_tail_.append(error_chunk_, size);
        // With 2,000 bytes kept and 500 new ones, the first 452 are dropped and the last 2,048
        // stay.
        if (error_tail_.size() > kErrorTailBytes) error_tail_.erase(0, error_tail_.size() - kErrorTailBytes);
        read_browser_errors();
      });
}

void ChromiumEngine::handle_event(nlohmann::json& event) {
  const auto method_field = event.find("method");
  if (method_field == event.end() || !method_field->is_string()) return;
  const std::string method = std::move(method_field->get_ref<std::string&>());
  nlohmann::json& params = event["params"];
  // A missing "params" was just created as null, and value() throws on anything but an object.
  if (!params.is_object()) params = nlohmann::json::object();
  const std::string session_id = event.value("sessionId", "");
  if (!session_id.empty()) return handle_session_event(method, session_id, params);
  if (method == "Target.targetCreated") {
    const auto& info = params.value("targetInfo", nlohmann::json::object());
    for (auto& [number, builder] : builders_) {
      // Returning at once matters: attach may lead to the finished callback, which erases from the
      // map this loop walks. The same holds for fail below.
      if (builder->claims(info)) return builder->attach(info.value("targetId", ""));
    }
  } else if (method == "Target.attachedToTarget") {
    popups_->take_attached(params, is_shells_own(params.value("targetInfo", nlohmann::json::object())));
  } else if (method == "Target.detachedFromTarget") {
    forget_session(params.value("sessionId", ""));
  } else if (method == "Target.targetDestroyed") {
    const std::string target = params.value("targetId", "");
    if (auto found = windows_.find(target); found != windows_.end()) {
      // Copied because the erase destroys the entry it lives in. The window is out of windows_
      // before its end is told, so a listener that asks for it gets "window not found".
      const std::string label = found->second.label;
      forget_session(found->second.session_id);
      windows_.erase(found);
      tell_destroyed(label);
      return;
    }
    for (auto& [number, builder] : builders_) {
      if (builder->owns_target(target)) {
        return builder->fail("preparing the window", "the window was closed before it was ready");
      }
    }
  }
}

void ChromiumEngine::handle_session_event(const std::string& method, const std::string& session_id,
                                          nlohmann::json& params) {
  if (method == "Target.detachedFromTarget") {
    // A child frame's session ends on its parent's.
    forget_session(params.value("sessionId", ""));
    return;
  }
  // Events of refused popups and of sessions the registry does not know stop here, so the branches
  // below can use the session without a test.
  if (popups_->is_refused(session_id)) return;
  const TargetRegistry::Session* session = targets_->session(session_id);
  if (!session) return;
  if (method == "Fetch.requestPaused") {
    router_->handle_paused(session_id, params);
  } else if (method == "Runtime.bindingCalled") {
    // A binding call is tried as a page message first, then as a window signal; whatever is left
    // goes to the hooks, if there are any.
    if (auto message = message_from_binding(*targets_, session_id, params)) {
      if (session->window->webview.on_message) session->window->webview.on_message(std::move(*message));
    } else if (params.value("name", "") == kWindowSignalBinding) {
      take_window_signal(session_id, params);
    } else if (hooks_) {
      hooks_->take_binding_call(*devtools_, session_id, params.value("name", ""), params.value("payload", ""));
    }
  } else if (method == "Target.attachedToTarget") {
    attach_child_frame(session_id, params);
  } else if (method == "Page.loadEventFired") {
    // The launch page's load is not the window's; only ready windows count.
    if (const auto* window = window_for_session(session_id); window && hooks_) {
      hooks_->page_loaded(*devtools_, session_id, window->label);
    }
  } else {
    // Contexts, frames and dialogs: what the registry and the close guard follow, off the hot paths.
    if (session->is_page) {
      // Child frames skip the close guard, while the registry gets each event that reaches this
      // branch.
      close_guard_->handle_event(method, session_id, session->target_id, params, [&] {
        return holds_open(session->window->definition.label);
      });
    }
    targets_->handle_event(method, session_id, params);
  }
}

// Only the page's own world of window signals reports: a call from a page's world, where the
// binding does not exist, would be a forgery. A window reports its events once it is ready.
void ChromiumEngine::take_window_signal(const std::string& session_id, const nlohmann::json& params) {
  const auto* session = targets_->session(session_id);
  if (!session || !session->is_page) return;
  // A context that the registry ties to a document is a page's world, so its call is ignored.
  if (targets_->document_for_context(session_id, params.value("executionContextId", 0)).valid()) return;
  const auto payload = params.find("payload");
  if (payload == params.end() || !payload->is_string()) return;
  const std::string& report = payload->get_ref<const std::string&>();
  const auto known = client_areas_.find(session_id);
  const auto area = client_area_after_signal(
      report, known == client_areas_.end() ? std::nullopt : std::optional<ClientArea>(known->second));
  // Stored even while the window is still being built, so the first query after it is ready can
  // already have its client area.
  if (area) client_areas_[session_id] = *area;
  const auto* window = window_for_session(session_id);
  if (!window) return;
  if (auto event = window_event_from_signal(report, window->label)) tell_event(*event);
}

// A closing window may come through here twice with the same id, once for its detached session and
// once for its destroyed target.
void ChromiumEngine::forget_session(const std::string& session_id) {
  popups_->forget(session_id);
  targets_->remove_session(session_id);
  client_areas_.erase(session_id);
  close_guard_->forget(session_id);
}

// A child frame of another site, or a worker, paused until it is prepared.
void ChromiumEngine::attach_child_frame(const std::string& parent_session, nlohmann::json& params) {
  const std::string child = params.value("sessionId", "");
  const auto& info = params.value("targetInfo", nlohmann::json::object());
  if (info.value("type", "") == "iframe") {
    // The caller has already found the parent session. The frame shares its window, so its
    // messages reach the same on_message.
    const auto window = targets_->session(parent_session)->window;
    targets_->add_session(child, TargetRegistry::Session{info.value("targetId", ""), window, false});
    // A sandboxed frame made from markup moves to a process of its own without pausing, so its
    // document may already be running when it arrives.
    prepare_session(*devtools_, child,
                    SessionSetup{window, false, !params.value("waitingForDebugger", true), hooks_},
                    std::make_shared<std::string>());
  }
  // Sent for workers too: they get no preparation, but would stay paused without it. For a frame
  // it has to follow prepare_session, or its scripts could run first.
  devtools_->send("Runtime.runIfWaitingForDebugger", nlohmann::json::object(), child);
}

// The attach may come before or after the target's creation is reported, so a builder that has not
// claimed its target yet is asked too.
bool ChromiumEngine::is_shells_own(const nlohmann::json& target_info) const {
  const std::string target = target_info.value("targetId", "");
  if (windows_.contains(target)) return true;
  for (const auto& [number, builder] : builders_) {
    if (builder->owns_target(target) || builder->claims(target_info)) return true;
  }
  return false;
}

// Windows are keyed by target id, so finding one by session means walking them. The pointer leads
// into windows_ and must not be kept once its entry may be erased.
const WindowBuilder::Built* ChromiumEngine::window_for_session(const std::string& session_id) const {
  for (const auto& [target, window] : windows_) {
    if (window.session_id == session_id) return &window;
  }
  return nullptr;
}

const WindowBuilder::Built* ChromiumEngine::window_for_label(const std::string& label) const {
  for (const auto& [target, window] : windows_) {
    if (window.label == label) return &window;
  }
  return nullptr;
}

// A window still being built counts as not found, since only ready ones are in windows_. The
// client area stays empty until the window's first signal that carries one.
void ChromiumEngine::query_window(const std::string& label, platform::WindowQuery query,
                                  std::function<void(Result<platform::WindowReport>)> done) {
  const auto* window = window_for_label(label);
  if (!window || !devtools_) return done(make_error("window not found"));
  const auto* session = targets_->session(window->session_id);
  std::string title = session && session->window ? session->window->definition.title : std::string();
  const auto area = client_areas_.find(window->session_id);
  EngineWindow engine_window{window->window_id, window->session_id, std::move(title), std::nullopt};
  if (area != client_areas_.end()) engine_window.client_area = area->second;
  query_engine_window(*devtools_, engine_window, query, std::move(done));
}

// Does nothing when no ready window has the label.
void ChromiumEngine::watch_close_requests(const std::string& label, bool watch) {
  if (const auto* window = window_for_label(label)) close_guard_->watch(window->session_id, watch);
}

void ChromiumEngine::set_maximized(const std::string& label, bool maximized,
                                   std::function<void(Result<void>)> done) {
  const auto* window = window_for_label(label);
  if (!window || !devtools_) return done(make_error("window not found"));
  set_engine_window_maximized(*devtools_, window->window_id, maximized, std::move(done));
}

// If windows are still being built, the failure goes to those who asked for them and the program
// carries on; otherwise the loss of the browser ends it.
void ChromiumEngine::handle_browser_gone() {
  if (shutting_down_) return;
  std::string status = "it ended";
  if (browser_) {
    // The pipe can close before the process has ended, so it gets two seconds to yield an exit
    // status or signal for the message.
    if (auto ended = browser_->wait_for_exit(std::chrono::seconds(2))) status = *ended;
  }
  std::string message = "the web view runtime stopped unexpectedly (" + status + ")";
  if (!error_tail_.empty()) message += "; its last output:\n" + error_tail_;
  if (!builders_.empty()) {
    // fail may lead to the finished callback, which erases from builders_, so the loop walks a
    // copy. The copy also keeps each builder alive during its own call.
    auto builders = builders_;
    for (auto& [number, builder] : builders) builder->fail("starting the web view runtime", message);
    return;
  }
  fatal_stop(message);
}

void ChromiumEngine::shutdown() {
  if (shutting_down_) return;
  // Set before anything is closed, so handle_browser_gone does not take the end we ask for as a
  // failure. It also makes a second call, such as the destructor's, return at once.
  shutting_down_ = true;
  builders_.clear();
  if (!browser_) return;
  // The loop no longer runs: ask the browser to close with a direct write, wait for it without
  // spinning, then stop whatever is left of its group.
  if (devtools_ && !devtools_->closed()) {
    devtools_->send_blocking("Browser.close", nlohmann::json::object(), std::chrono::seconds(1));
    browser_->wait_for_exit(std::chrono::seconds(3));
  }
  // Done even after the browser closed when asked, as helpers of its group may remain. The limits
  // in this method add up to 1 + 3 + 5 = 9 seconds.
  browser_->kill_group();
  browser_->wait_for_exit(std::chrono::seconds(5));
  browser_errors_.reset();
  popups_.reset();
  close_guard_.reset();
  router_.reset();
  targets_.reset();
  devtools_.reset();
}

}  // namespace orvanta::linux_backend
