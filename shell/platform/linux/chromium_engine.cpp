#include "platform/linux/chromium_engine.h"

#include <asio/dispatch.hpp>
#include <asio/post.hpp>

#include <signal.h>
#include <unistd.h>

#include <array>
#include <cstdlib>
#include <fstream>
#include <sstream>

#include "platform/linux/browser_switches.h"
#include "platform/linux/harness_input.h"
#include "platform/linux/launch_page.h"
#include "support/base64.h"
#include "runtime/fatal_stop.h"

namespace orvanta::linux_backend {
namespace {

constexpr auto kWindowTimeout = std::chrono::seconds(30);
constexpr std::size_t kErrorTailBytes = 2048;
constexpr int kMeasureAttempts = 20;
constexpr int kInsistingMeasurements = 5;
constexpr const char* kMessageBinding = "__orvantaPostMessage";

// Gives pages the message channel in WebView2's shape, on top of the DevTools binding, and takes
// the binding's own name out of the page's reach.
std::string message_shim_script() {
  return std::string("(() => { const send = globalThis.") + kMessageBinding + ";"
         " if (typeof send !== 'function') return;"
         " try { delete globalThis." + kMessageBinding + "; } catch (_) {}"
         " const chrome = globalThis.chrome || (globalThis.chrome = {});"
         " if (chrome.webview) return;"
         " Object.defineProperty(chrome, 'webview', { value: Object.freeze({"
         " postMessage: (message) => send(typeof message === 'string' ? message : JSON.stringify(message)) }) });"
         " })();";
}
constexpr int kLaunchPageAttempts = 1000;

std::vector<std::string> split_arguments(const std::string& text) {
  std::vector<std::string> out;
  std::istringstream stream(text);
  std::string word;
  while (stream >> word) out.push_back(word);
  return out;
}

bool display_available() {
  const char* x11 = std::getenv("DISPLAY");
  const char* wayland = std::getenv("WAYLAND_DISPLAY");
  return (x11 && *x11) || (wayland && *wayland);
}

// Waits in the page until the window has taken the requested outer size (or a moment has passed),
// then reports the page's size and the screen's work area. While `insist` holds, a window the new
// bounds have not reached yet answers null and is measured again: sizes read before a slow resize
// lands would count the old window as frame. A window manager may never give the exact size, so
// in the end whatever the window has is measured.
std::string measure_script(int width, int height, bool insist) {
  return "(async (w, h, insist) => { for (let i = 0; i < 60 && (outerWidth !== w || outerHeight !== h); i++)"
         " await new Promise(r => setTimeout(r, 16));"
         " if (insist && (outerWidth !== w || outerHeight !== h)) return null;"
         " return [innerWidth, innerHeight, screen.availWidth, screen.availHeight]; })(" +
         std::to_string(width) + ", " + std::to_string(height) + ", " + (insist ? "true" : "false") + ")";
}

int rounded(double value) { return static_cast<int>(value + 0.5); }

// A reply handler for a preparation step: the first step that fails names the failure.
DevToolsConnection::ReplyHandler note_failure(std::shared_ptr<std::string> failure, std::string step) {
  return [failure = std::move(failure), step = std::move(step)](const DevToolsReply& reply) {
    if (!reply.ok && failure->empty()) *failure = step + ": " + reply.error;
  };
}

// DevTools URL patterns treat "*", "?" and "\\" as special; the prefix is taken literally.
std::string fetch_pattern(const std::string& prefix) {
  std::string pattern;
  for (char c : prefix) {
    if (c == '*' || c == '?' || c == '\\') pattern.push_back('\\');
    pattern.push_back(c);
  }
  return pattern + "*";
}

// The text under the key, taken out of the object; the fallback when there is none.
std::string take_text(nlohmann::json& object, const char* key, const char* fallback = "") {
  const auto found = object.find(key);
  if (found == object.end() || !found->is_string()) return fallback;
  return std::move(found->get_ref<std::string&>());
}

// Takes the event's request apart: headers and body move over instead of being copied, which
// matters for bodies of megabytes.
WebRequest web_request_from(nlohmann::json& request) {
  WebRequest out;
  if (!request.is_object()) return out;
  out.method = take_text(request, "method", "GET");
  out.url = take_text(request, "url");
  out.url += take_text(request, "urlFragment");
  if (const auto headers = request.find("headers"); headers != request.end() && headers->is_object()) {
    out.headers.reserve(headers->size());
    for (auto& [name, value] : headers->items()) {
      if (value.is_string()) out.headers.push_back({name, std::move(value.get_ref<std::string&>())});
    }
  }
  if (const auto entries = request.find("postDataEntries"); entries != request.end() && entries->is_array()) {
    for (auto& entry : *entries) {
      if (!entry.is_object()) continue;
      auto bytes = base64_decode(take_text(entry, "bytes"));
      if (!bytes) continue;
      if (out.body.empty()) {
        out.body = std::move(*bytes);
      } else {
        out.body.insert(out.body.end(), bytes->begin(), bytes->end());
      }
    }
  }
  return out;
}

}  // namespace

ChromiumEngine::ChromiumEngine(asio::io_context& io, platform::PlatformOptions options)
    : io_(io), options_(options) {}

ChromiumEngine::~ChromiumEngine() { shutdown(); }

void ChromiumEngine::create_window(platform::WindowRequest request,
                                   std::function<void(Result<void>)> done) {
  const unsigned number = ++windows_opened_;
  const std::string page = launch_page_url(request.definition.title, number);
  pending_ = std::make_unique<PendingWindow>();
  pending_->marker = "orvanta%20window%20" + std::to_string(number) + "%20";
  pending_->done = std::move(done);
  pending_->window.label = request.definition.label;
  pending_->request = std::move(request);

  pending_timer_ = std::make_unique<asio::steady_timer>(io_, kWindowTimeout);
  pending_timer_->async_wait([this, alive = std::weak_ptr<int>(lifetime_)](std::error_code error) {
    if (alive.expired() || error) return;
    fail_pending("waiting for the window", "the web view runtime did not open it in time");
  });

  if (!browser_) {
    if (auto started = start_browser(pending_->request, page); !started) {
      auto failed = std::move(pending_);
      pending_timer_.reset();
      failed->done(make_error(started.error()));
    }
    return;
  }
  open_another_window(page, pending_->request);
}

Result<void> ChromiumEngine::start_browser(const platform::WindowRequest& request,
                                           const std::string& first_page) {
  if (!options_.headless && !display_available()) {
    return make_error(
        "no display: neither DISPLAY nor WAYLAND_DISPLAY is set, so no window can be shown");
  }
  const char* path = std::getenv("PATH");
  const auto chromium = find_chromium(path ? path : "");
  if (!chromium) {
    const std::string report =
        "Could not find the Chromium web view runtime.\n\nMake sure the Debian package chromium is "
        "installed (apt-get install chromium) and that `chromium` is on PATH.\n";
    std::fwrite(report.data(), 1, report.size(), stderr);
    return make_error("no web view runtime: `chromium` was not found on PATH");
  }

  std::vector<std::string> arguments = {"--remote-debugging-pipe", "--no-first-run",
                                        "--no-default-browser-check",
                                        // A shell shows one application; it does not phone home.
                                        "--disable-background-networking",
                                        "--disable-component-update", "--disable-sync",
                                        // A sandboxed frame made from markup would move to a
                                        // process of its own without waiting for its scripts, and
                                        // run with no bridge. Frames of other sites stay apart.
                                        "--disable-features=IsolateSandboxedIframes"};
  user_data_dir_ = request.data_folder;
  if (user_data_dir_) arguments.push_back("--user-data-dir=" + user_data_dir_->string());
  // Chromium refuses to run as root inside its sandbox.
  if (::geteuid() == 0) arguments.push_back("--no-sandbox");
  if (options_.headless) {
    arguments.push_back("--headless");
    arguments.push_back("--disable-gpu");
  }
  for (auto& argument : split_arguments(request.browser_arguments)) arguments.push_back(argument);
  for (const auto& argument : options_.extra_browser_arguments) arguments.push_back(argument);
  arguments.push_back("--app=" + first_page);

  auto spawned = BrowserProcess::spawn(*chromium, merge_feature_switches(arguments));
  if (!spawned) return make_error("no web view runtime: " + spawned.error());
  browser_ = std::move(spawned).value();
  const pid_t pid = browser_->pid();
  add_emergency_cleanup([pid] {
    ::kill(-pid, SIGKILL);
    ::kill(pid, SIGKILL);
  });

  devtools_ = std::make_unique<DevToolsConnection>(io_, browser_->take_command_fd(),
                                                   browser_->take_event_fd());
  devtools_->set_event_handler([this](nlohmann::json& event) { handle_event(event); });
  devtools_->set_closed_handler([this] { handle_browser_gone(); });
  devtools_->start();
  browser_errors_ = std::make_unique<asio::posix::stream_descriptor>(io_, browser_->take_stderr_fd());
  read_browser_errors();
  devtools_->send("Target.setDiscoverTargets", {{"discover", true}});
  return {};
}

void ChromiumEngine::open_another_window(const std::string& page_url,
                                         const platform::WindowRequest& request) {
  if (options_.headless) {
    devtools_->send("Target.createTarget", {{"url", page_url}, {"newWindow", true}}, {},
                    [this](const DevToolsReply& reply) {
                      if (!reply.ok) fail_pending("Target.createTarget", reply.error);
                    });
    return;
  }
  // A second start with the same profile hands the window to the running browser, which opens it
  // as an application window; the second process ends at once.
  const char* path = std::getenv("PATH");
  const auto chromium = find_chromium(path ? path : "");
  std::vector<std::string> arguments;
  if (user_data_dir_) arguments.push_back("--user-data-dir=" + user_data_dir_->string());
  if (::geteuid() == 0) arguments.push_back("--no-sandbox");
  for (auto& argument : split_arguments(request.browser_arguments)) arguments.push_back(argument);
  arguments.push_back("--app=" + page_url);
  auto relay = chromium ? BrowserProcess::spawn(*chromium, arguments)
                        : Result<std::unique_ptr<BrowserProcess>>(make_error("chromium not found"));
  if (!relay) {
    fail_pending("opening a window", relay.error());
    return;
  }
  auto process = std::shared_ptr<BrowserProcess>(std::move(relay).value());
  // Reap it in the background of the loop; it is done within moments.
  auto timer = std::make_shared<asio::steady_timer>(io_);
  auto reap = std::make_shared<std::function<void()>>();
  *reap = [process, timer, reap]() mutable {
    if (process->wait_for_exit(std::chrono::milliseconds(0))) {
      *reap = nullptr;
      return;
    }
    timer->expires_after(std::chrono::milliseconds(100));
    timer->async_wait([reap](std::error_code error) {
      if (!error && *reap) (*reap)();
    });
  };
  (*reap)();
}

void ChromiumEngine::read_browser_errors() {
  browser_errors_->async_read_some(
      asio::buffer(error_chunk_),
      [this, alive = std::weak_ptr<int>(lifetime_)](std::error_code error, std::size_t size) {
        if (alive.expired() || error) return;
        error_tail_.append(error_chunk_, size);
        if (error_tail_.size() > kErrorTailBytes) {
          error_tail_.erase(0, error_tail_.size() - kErrorTailBytes);
        }
        read_browser_errors();
      });
}

void ChromiumEngine::handle_event(nlohmann::json& event) {
  const std::string method = take_text(event, "method");
  nlohmann::json& params = event["params"];
  if (!params.is_object()) params = nlohmann::json::object();
  const std::string session_id = take_text(event, "sessionId");
  if (!session_id.empty()) return handle_session_event(method, session_id, params);
  if (method == "Target.targetCreated") {
    const auto& info = params.value("targetInfo", nlohmann::json::object());
    if (pending_ && pending_->window.target_id.empty() && info.value("type", "") == "page" &&
        info.value("url", "").find(pending_->marker) != std::string::npos) {
      attach(info.value("targetId", ""));
    }
  } else if (method == "Target.detachedFromTarget") {
    sessions_.erase(params.value("sessionId", ""));
  } else if (method == "Target.targetDestroyed") {
    const std::string target = params.value("targetId", "");
    if (auto found = windows_.find(target); found != windows_.end()) {
      const std::string label = found->second.label;
      sessions_.erase(found->second.session_id);
      windows_.erase(found);
      if (on_destroyed_) on_destroyed_(label);
    } else if (pending_ && pending_->window.target_id == target) {
      fail_pending("preparing the window", "the window was closed before it was ready");
    }
  }
}

void ChromiumEngine::handle_session_event(const std::string& method, const std::string& session_id,
                                          nlohmann::json& params) {
  if (method == "Target.detachedFromTarget") {
    // A child frame's session ends on its parent's.
    sessions_.erase(params.value("sessionId", ""));
    return;
  }
  const auto found = sessions_.find(session_id);
  if (found == sessions_.end()) return;
  Session& session = found->second;
  if (method == "Fetch.requestPaused") {
    handle_paused_request(session_id, params);
  } else if (method == "Runtime.bindingCalled") {
    handle_binding_call(session_id, params);
  } else if (method == "Runtime.executionContextCreated") {
    const auto& context = params.value("context", nlohmann::json::object());
    const auto& aux = context.value("auxData", nlohmann::json::object());
    // Only a frame's page context holds the bridge; isolated worlds are left out.
    if (aux.value("isDefault", false)) session.context_frames[context.value("id", 0)] = aux.value("frameId", "");
  } else if (method == "Runtime.executionContextDestroyed") {
    session.context_frames.erase(params.value("executionContextId", 0));
  } else if (method == "Runtime.executionContextsCleared") {
    session.context_frames.clear();
  } else if (method == "Page.frameNavigated") {
    const auto& frame = params.value("frame", nlohmann::json::object());
    session.frame_urls[frame.value("id", "")] = frame.value("url", "") + frame.value("urlFragment", "");
  } else if (method == "Page.frameDetached") {
    session.frame_urls.erase(params.value("frameId", ""));
  } else if (method == "Target.attachedToTarget") {
    // A child frame of another site, or a worker, paused until it is prepared.
    const std::string child = params.value("sessionId", "");
    const auto& info = params.value("targetInfo", nlohmann::json::object());
    if (info.value("type", "") == "iframe") {
      sessions_[child] = Session{session.label, session.setup, {}, {}};
      // A sandboxed frame made from markup moves to a process of its own without pausing, so its
      // document may already be running when it arrives.
      prepare_session(child, std::make_shared<std::string>(), !params.value("waitingForDebugger", true));
    }
    devtools_->send("Runtime.runIfWaitingForDebugger", nlohmann::json::object(), child);
  } else if (method == "Page.loadEventFired") {
    // The launch page's load is not the window's; only ready windows are pictured.
    Window* window = window_for_session(session_id);
    const bool ready = window && !(pending_ && window == &pending_->window);
    if (ready && options_.screenshot_folder) capture_screenshot(*window);
  }
}

// A message from a page: the text, the address of the frame's document, and a way to answer in
// that very document.
void ChromiumEngine::handle_binding_call(const std::string& session_id, nlohmann::json& params) {
  const Session& session = sessions_.at(session_id);
  const auto name = params.find("name");
  if (name == params.end() || !name->is_string()) return;
  if (options_.test_input && name->get_ref<const std::string&>() == kHarnessInputBinding) {
    send_harness_input(*devtools_, session_id, params.value("payload", ""));
    return;
  }
  if (name->get_ref<const std::string&>() != kMessageBinding || !session.setup->on_message) return;
  const int context_id = params.value("executionContextId", 0);
  std::string url;
  if (const auto frame = session.context_frames.find(context_id); frame != session.context_frames.end()) {
    if (const auto known = session.frame_urls.find(frame->second); known != session.frame_urls.end()) {
      url = known->second;
    }
  }
  session.setup->on_message(
      platform::WebMessage{take_text(params, "payload"),
                           Document::open(DocumentFacts{{}, std::move(url), true, session.label, session.label},
                                          evaluator(session_id, context_id))});
}

// Runs scripts in one document. An answer made on this thread goes out at once; one from another
// thread waits for the loop. Once the document's session is gone, scripts go nowhere.
ScriptEvaluator ChromiumEngine::evaluator(const std::string& session_id, int context_id) {
  return [this, alive = std::weak_ptr<int>(lifetime_), session_id, context_id](std::string script) {
    asio::dispatch(io_, [this, alive, session_id, context_id, script = std::move(script)]() mutable {
      if (alive.expired() || !devtools_ || !sessions_.contains(session_id)) return;
      devtools_->send("Runtime.evaluate", {{"expression", std::move(script)}, {"contextId", context_id}},
                      session_id);
    });
  };
}

void ChromiumEngine::handle_browser_gone() {
  if (shutting_down_) return;
  std::string status = "it ended";
  if (browser_) {
    if (auto ended = browser_->wait_for_exit(std::chrono::seconds(2))) status = *ended;
  }
  std::string message = "the web view runtime stopped unexpectedly (" + status + ")";
  if (!error_tail_.empty()) message += "; its last output:\n" + error_tail_;
  if (pending_) {
    fail_pending("starting the web view runtime", message);
    return;
  }
  fatal_stop(message);
}

ChromiumEngine::Window* ChromiumEngine::window_for_session(const std::string& session_id) {
  if (session_id.empty()) return nullptr;
  if (pending_ && pending_->window.session_id == session_id) return &pending_->window;
  for (auto& [target, window] : windows_) {
    if (window.session_id == session_id) return &window;
  }
  return nullptr;
}

// A request the web view's routes take: answered by the route's handler, which may answer later
// and from any thread; the answer comes back to this thread before it goes to the browser.
void ChromiumEngine::handle_paused_request(const std::string& session_id, nlohmann::json& params) {
  const std::string request_id = take_text(params, "requestId");
  const std::string session = session_id;
  const auto setup = sessions_.at(session_id).setup;
  WebRequest request = web_request_from(params["request"]);
  const platform::RequestRoute* route = nullptr;
  for (const auto& candidate : setup->routes) {
    if (request.url.rfind(candidate.url_prefix, 0) == 0) {
      route = &candidate;
      break;
    }
  }
  if (!route) {
    devtools_->send("Fetch.continueRequest", {{"requestId", request_id}}, session);
    return;
  }
  // Posted even from this thread: by the time it runs, the request and everything made from it
  // are gone, and a large answer's buffers reuse their memory.
  auto respond = [this, alive = std::weak_ptr<int>(lifetime_), request_id, session](WebResponse response) {
    asio::post(io_, [this, alive, request_id, session, response = std::move(response)] {
      if (alive.expired() || !devtools_) return;
      nlohmann::json headers = nlohmann::json::array();
      for (const auto& header : response.headers) {
        headers.push_back({{"name", header.name}, {"value", header.value}});
      }
      nlohmann::json fulfil = {{"requestId", request_id},
                               {"responseCode", response.status},
                               {"responseHeaders", headers},
                               {"body", base64_encode(response.body)}};
      if (!response.reason.empty()) fulfil["responsePhrase"] = response.reason;
      devtools_->send("Fetch.fulfillRequest", std::move(fulfil), session);
    });
  };
  // A command answering later (a channel's messages) reaches the document that asked, through the
  // page context its frame had when the request was made.
  const std::string frame_id = params.value("frameId", "");
  for (const auto& [context_id, frame] : sessions_.at(session_id).context_frames) {
    if (!frame_id.empty() && frame == frame_id) {
      request.document = Document::open(DocumentFacts{{}, {}, true, sessions_.at(session_id).label,
                                                      sessions_.at(session_id).label},
                                        evaluator(session_id, context_id));
      break;
    }
  }
  route->handler(std::move(request), respond);
}

void ChromiumEngine::capture_screenshot(Window& window) {
  const std::string name = window.label + "-" + std::to_string(++window.loads) + ".png";
  devtools_->send("Page.captureScreenshot", {{"format", "png"}}, window.session_id,
                  [folder = *options_.screenshot_folder, name](const DevToolsReply& reply) {
                    if (!reply.ok) return;
                    const auto png = base64_decode(reply.result.value("data", ""));
                    if (!png) return;
                    // Written whole under a temporary name, so a reader never sees half a file.
                    const auto part = folder / (name + ".part");
                    std::ofstream(part, std::ios::binary)
                        .write(reinterpret_cast<const char*>(png->data()), static_cast<std::streamsize>(png->size()));
                    std::error_code ignored;
                    std::filesystem::rename(part, folder / name, ignored);
                  });
}

void ChromiumEngine::prepare_session(const std::string& session_id,
                                     const std::shared_ptr<std::string>& failure, bool already_running) {
  const auto note = [failure](const std::string& step) { return note_failure(failure, step); };
  const auto& setup = *sessions_.at(session_id).setup;
  const auto add_script = [&](const std::string& source) {
    nlohmann::json params = {{"source", source}};
    if (already_running) params["runImmediately"] = true;
    devtools_->send("Page.addScriptToEvaluateOnNewDocument", std::move(params), session_id,
                    note("Page.addScriptToEvaluateOnNewDocument"));
  };
  devtools_->send("Page.enable", nlohmann::json::object(), session_id, note("Page.enable"));
  devtools_->send("Runtime.enable", nlohmann::json::object(), session_id, note("Runtime.enable"));
  if (setup.on_message) {
    devtools_->send("Runtime.addBinding", {{"name", kMessageBinding}}, session_id, note("Runtime.addBinding"));
    add_script(message_shim_script());
  }
  if (options_.test_input) {
    devtools_->send("Runtime.addBinding", {{"name", kHarnessInputBinding}}, session_id, note("Runtime.addBinding"));
  }
  using Scripts = const std::vector<std::string>*;
  for (Scripts scripts : std::array<Scripts, 2>{&setup.document_scripts, &options_.test_scripts}) {
    for (const auto& script : *scripts) add_script(script);
  }
  if (!setup.routes.empty()) {
    nlohmann::json patterns = nlohmann::json::array();
    for (const auto& route : setup.routes) {
      patterns.push_back({{"urlPattern", fetch_pattern(route.url_prefix)}, {"requestStage", "Request"}});
    }
    devtools_->send("Fetch.enable", {{"patterns", patterns}}, session_id, note("Fetch.enable"));
  }
  // Child frames of other sites run in targets of their own; each arrives paused, is prepared the
  // same way, and only then runs.
  devtools_->send("Target.setAutoAttach",
                  {{"autoAttach", true}, {"waitForDebuggerOnStart", true}, {"flatten", true}},
                  session_id, note("Target.setAutoAttach"));
}

void ChromiumEngine::attach(const std::string& target_id) {
  pending_->window.target_id = target_id;
  devtools_->send("Target.attachToTarget", {{"targetId", target_id}, {"flatten", true}}, {},
                  [this](const DevToolsReply& reply) {
                    if (!pending_) return;
                    if (!reply.ok) return fail_pending("Target.attachToTarget", reply.error);
                    pending_->window.session_id = reply.result.value("sessionId", "");
                    prepare_webview();
                  });
}

// Installs everything the web view needs before its first navigation. Commands on one session run
// in order, so only the last reply has to be awaited; any failure fails the window.
void ChromiumEngine::prepare_webview() {
  const auto& definition = pending_->request.definition;
  const std::string& session = pending_->window.session_id;
  sessions_[session] = Session{pending_->window.label,
                               std::make_shared<const platform::WebViewSetup>(pending_->request.webview),
                               {}, {}};
  auto failure = std::make_shared<std::string>();
  const auto note = [failure](const std::string& step) { return note_failure(failure, step); };
  prepare_session(session, failure);
  if (definition.user_agent) {
    devtools_->send("Emulation.setUserAgentOverride", {{"userAgent", *definition.user_agent}},
                    session, note("Emulation.setUserAgentOverride"));
  }
  if (definition.background_color) {
    const auto& c = *definition.background_color;
    devtools_->send("Emulation.setDefaultBackgroundColorOverride",
                    {{"color", {{"r", c.red}, {"g", c.green}, {"b", c.blue}, {"a", c.alpha / 255.0}}}},
                    session, note("Emulation.setDefaultBackgroundColorOverride"));
  }
  devtools_->send("Browser.getWindowForTarget", {{"targetId", pending_->window.target_id}}, {},
                  [this, failure](const DevToolsReply& reply) {
                    if (!pending_) return;
                    if (!failure->empty()) return fail_pending("preparing the web view", *failure);
                    if (!reply.ok) return fail_pending("Browser.getWindowForTarget", reply.error);
                    pending_->window_id = reply.result.value("windowId", 0);
                    await_launch_page(0);
                  });
}

// A new window starts on an empty document that its launch page then replaces; sizing and the
// first navigation wait for the launch page, or the replacement would cancel them.
void ChromiumEngine::await_launch_page(int attempt) {
  devtools_->send(
      "Runtime.evaluate",
      {{"expression", "location.protocol === 'data:' && document.readyState === 'complete'"},
       {"returnByValue", true}},
      pending_->window.session_id, [this, attempt](const DevToolsReply& reply) {
        if (!pending_) return;
        const bool loaded = reply.ok && reply.result.value("result", nlohmann::json::object())
                                                .value("value", nlohmann::json()) == true;
        if (loaded) return size_window();
        if (attempt >= kLaunchPageAttempts) {
          return fail_pending("loading the launch page", reply.ok ? "it did not load" : reply.error);
        }
        retry_after(std::chrono::milliseconds(10), [this, attempt] { await_launch_page(attempt + 1); });
      });
}

void ChromiumEngine::retry_after(std::chrono::milliseconds delay, std::function<void()> step) {
  auto timer = std::make_shared<asio::steady_timer>(io_, delay);
  timer->async_wait([this, timer, step = std::move(step),
                     alive = std::weak_ptr<int>(lifetime_)](std::error_code error) {
    if (alive.expired() || error || !pending_) return;
    step();
  });
}

void ChromiumEngine::size_window() {
  const auto& definition = pending_->request.definition;
  const int width = rounded(definition.width) + (frame_ ? frame_->first : 0);
  const int height = rounded(definition.height) + (frame_ ? frame_->second : 0);
  nlohmann::json bounds = {{"width", width}, {"height", height}};
  if (definition.has_position()) {
    bounds["left"] = rounded(*definition.x);
    bounds["top"] = rounded(*definition.y);
  }
  devtools_->send("Browser.setWindowBounds", {{"windowId", pending_->window_id}, {"bounds", bounds}},
                  {}, [this, width, height](const DevToolsReply& reply) {
                    if (!pending_) return;
                    if (!reply.ok) return fail_pending("Browser.setWindowBounds", reply.error);
                    measure_window(width, height, 0);
                  });
}

// Should the page's script context go away under the measurement, it is simply asked again.
void ChromiumEngine::measure_window(int width, int height, int attempt) {
  devtools_->send(
      "Runtime.evaluate",
      {{"expression", measure_script(width, height, attempt < kInsistingMeasurements)}, {"awaitPromise", true}, {"returnByValue", true}},
      pending_->window.session_id, [this, width, height, attempt](const DevToolsReply& measured) {
        if (!pending_) return;
        const auto value = measured.result.value("result", nlohmann::json::object())
                               .value("value", nlohmann::json::array());
        if (measured.ok && value.is_array() && value.size() == 4 && value[0].is_number()) {
          return correct_frame(value[0].get<int>(), value[1].get<int>(), value[2].get<int>(),
                               value[3].get<int>());
        }
        if (attempt >= kMeasureAttempts) {
          return fail_pending("measuring the window", measured.ok ? measured.result.dump() : measured.error);
        }
        retry_after(std::chrono::milliseconds(25),
                    [this, width, height, attempt] { measure_window(width, height, attempt + 1); });
      });
}

// The page must get the definition's client size; whatever the window's own frame takes is added
// to the outer size once, measured on the first window.
void ChromiumEngine::correct_frame(int inner_width, int inner_height, int avail_width,
                                   int avail_height) {
  const auto& definition = pending_->request.definition;
  const int want_width = rounded(definition.width);
  const int want_height = rounded(definition.height);
  const int extra_width = want_width - inner_width;
  const int extra_height = want_height - inner_height;
  if (!frame_) frame_ = std::make_pair(0, 0);
  const bool resize = extra_width != 0 || extra_height != 0;
  frame_->first += extra_width;
  frame_->second += extra_height;
  nlohmann::json bounds = {{"width", want_width + frame_->first},
                           {"height", want_height + frame_->second}};
  if (definition.center && !definition.has_position()) {
    bounds["left"] = std::max(0, (avail_width - bounds["width"].get<int>()) / 2);
    bounds["top"] = std::max(0, (avail_height - bounds["height"].get<int>()) / 2);
  } else if (!resize) {
    apply_window_state();
    return;
  }
  devtools_->send("Browser.setWindowBounds", {{"windowId", pending_->window_id}, {"bounds", bounds}},
                  {}, [this](const DevToolsReply& reply) {
                    if (!pending_) return;
                    if (!reply.ok) return fail_pending("Browser.setWindowBounds", reply.error);
                    apply_window_state();
                  });
}

void ChromiumEngine::apply_window_state() {
  const auto& definition = pending_->request.definition;
  const char* state = definition.fullscreen ? "fullscreen"
                      : definition.maximized ? "maximized"
                                             : nullptr;
  if (!state) return navigate();
  devtools_->send("Browser.setWindowBounds",
                  {{"windowId", pending_->window_id}, {"bounds", {{"windowState", state}}}}, {},
                  [this](const DevToolsReply& reply) {
                    if (!pending_) return;
                    if (!reply.ok) return fail_pending("Browser.setWindowBounds", reply.error);
                    navigate();
                  });
}

// The first navigation replaces the launch page, so the window's history starts with the page
// itself and a script may close its own window as in any other single-page window.
void ChromiumEngine::navigate() {
  const auto& request = pending_->request;
  const std::string& session = pending_->window.session_id;
  auto navigated = [this](const DevToolsReply& reply) {
    if (!pending_) return;
    if (!reply.ok) return fail_pending("navigating", reply.error);
    if (reply.result.contains("exceptionDetails")) {
      return fail_pending("navigating", reply.result["exceptionDetails"].value("text", "script error"));
    }
    if (reply.result.contains("errorText")) {
      return fail_pending("navigating", reply.result.value("errorText", ""));
    }
    finish_pending({});
  };
  if (request.definition.javascript_disabled) {
    devtools_->send("Emulation.setScriptExecutionDisabled", {{"value", true}}, session);
    devtools_->send("Page.navigate", {{"url", request.start_url}}, session, navigated);
    return;
  }
  const std::string expression = "location.replace(" + nlohmann::json(request.start_url).dump() + ")";
  devtools_->send("Runtime.evaluate", {{"expression", expression}}, session, navigated);
}

void ChromiumEngine::finish_pending(Result<void> outcome) {
  auto finished = std::move(pending_);
  pending_timer_.reset();
  if (outcome) windows_.emplace(finished->window.target_id, finished->window);
  finished->done(std::move(outcome));
}

void ChromiumEngine::fail_pending(const std::string& step, const std::string& error) {
  if (!pending_) return;
  finish_pending(make_error("the web view could not be created (" + step + "): " + error));
}

void ChromiumEngine::shutdown() {
  if (shutting_down_) return;
  shutting_down_ = true;
  pending_.reset();
  pending_timer_.reset();
  if (!browser_) return;
  // Ask the browser to close, give it a moment, then stop whatever is left of its group.
  if (devtools_ && !devtools_->closed()) {
    devtools_->send("Browser.close", nlohmann::json::object());
    io_.restart();
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(3);
    while (std::chrono::steady_clock::now() < deadline && !browser_->wait_for_exit(std::chrono::milliseconds(0))) {
      io_.run_one_for(std::chrono::milliseconds(20));
    }
  }
  browser_->kill_group();
  browser_->wait_for_exit(std::chrono::seconds(5));
  browser_errors_.reset();
  devtools_.reset();
}

}  // namespace orvanta::linux_backend
