#include "platform/engine/chromium/session_setup.h"

#include "platform/engine/chromium/message_binding.h"
#include "platform/engine/chromium/popup_refusal.h"
#include "platform/engine/chromium/request_router.h"
#include "platform/engine/chromium/window_signals.h"

namespace orvanta::linux_backend {

namespace {

// Counts the answers still to come; the last one runs what waits for them all.
struct Outstanding {
  int answers = 1;  // the sender's own, dropped once everything is sent
  std::function<void()> prepared;
  void answered() {
    if (--answers == 0 && prepared) prepared();
  }
};

}  // namespace

void prepare_session(DevToolsConnection& devtools, const std::string& session_id,
                     const SessionSetup& setup, const std::shared_ptr<std::string>& failure,
                     std::function<void()> prepared) {
  const auto outstanding = std::make_shared<Outstanding>();
  outstanding->prepared = std::move(prepared);
  const auto note = [failure, outstanding](std::string step) {
    ++outstanding->answers;
    return [failure, outstanding, step = std::move(step)](const DevToolsReply& reply) {
      if (!reply.ok && failure->empty()) *failure = step + ": " + reply.error;
      outstanding->answered();
    };
  };
  const auto send = [&](const char* method, nlohmann::json params) {
    devtools.send(method, std::move(params), session_id, note(method));
  };
  const platform::WindowRequest& window = *setup.window;
  // A script in a named world runs beside the page's own scripts, out of their reach.
  const auto add_script = [&](const std::string& source, const char* world = nullptr) {
    nlohmann::json params = {{"source", source}};
    if (world) params["worldName"] = world;
    if (setup.already_running) params["runImmediately"] = true;
    send("Page.addScriptToEvaluateOnNewDocument", std::move(params));
  };

  send("Page.enable", nlohmann::json::object());
  send("Runtime.enable", nlohmann::json::object());
  add_script(window_open_refusal_script());
  if (window.webview.on_message) {
    send("Runtime.addBinding", {{"name", kMessageBinding}});
    add_script(message_shim_script());
  }
  for (const auto& script : window.webview.document_scripts) add_script(script);
  if (setup.is_page) {
    // The window's own events come from a world of their own, with a binding only that world has.
    send("Runtime.addBinding", {{"name", kWindowSignalBinding}, {"executionContextName", kWindowSignalWorld}});
    add_script(window_signal_script(window.definition.drag_drop_enabled), kWindowSignalWorld);
  }
  if (!window.webview.routes.empty()) {
    send("Fetch.enable", {{"patterns", fetch_patterns(window.webview.routes)}});
  }
  const auto& definition = window.definition;
  if (definition.user_agent) send("Emulation.setUserAgentOverride", {{"userAgent", *definition.user_agent}});
  if (definition.background_color) {
    const auto& c = *definition.background_color;
    send("Emulation.setDefaultBackgroundColorOverride",
         {{"color", {{"r", c.red}, {"g", c.green}, {"b", c.blue}, {"a", c.alpha / 255.0}}}});
  }
  // The page's own scripts are turned off at its first navigation: until then the window's builder
  // reads its first document through scripts. A child frame has no builder.
  if (definition.javascript_disabled && !setup.is_page) {
    send("Emulation.setScriptExecutionDisabled", {{"value", true}});
  }
  if (setup.hooks) setup.hooks->prepare_session(devtools, session_id);
  // Child frames of other sites run in targets of their own; each arrives paused, is prepared the
  // same way, and only then runs.
  send("Target.setAutoAttach", {{"autoAttach", true}, {"waitForDebuggerOnStart", true}, {"flatten", true}});
  outstanding->answered();
}

}  // namespace orvanta::linux_backend
