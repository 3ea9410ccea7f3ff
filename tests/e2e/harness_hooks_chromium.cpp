#include "harness_hooks.h"

#include <array>
#include <fstream>

#include "platform/engine/chromium/engine_hooks.h"
#include "screenshot_files.h"
#include "support/base64.h"

namespace orvanta::e2e {
namespace {

class HarnessHooks final : public linux_backend::EngineHooks {
 public:
  explicit HarnessHooks(HarnessHookSettings settings)
      : settings_(std::move(settings)), screenshots_(settings_.screenshot_folder) {}

  void prepare_session(linux_backend::DevToolsConnection& devtools, const std::string& session_id) override {
    for (const auto& script : settings_.test_scripts) {
      devtools.send("Page.addScriptToEvaluateOnNewDocument", {{"source", script}}, session_id);
    }
    if (settings_.test_input) {
      devtools.send("Runtime.addBinding", {{"name", kHarnessInputBinding}}, session_id);
    }
  }

  bool take_binding_call(linux_backend::DevToolsConnection& devtools, const std::string& session_id,
                         const std::string& name, const std::string& payload) override {
    if (!settings_.test_input || name != kHarnessInputBinding) return false;
    type(devtools, session_id, payload);
    return true;
  }

  void page_loaded(linux_backend::DevToolsConnection& devtools, const std::string& session_id,
                   const std::string& label) override {
    auto file = screenshots_.next(label);
    if (!file) return;
    devtools.send("Page.captureScreenshot", {{"format", "png"}}, session_id,
                  [file = std::move(*file)](const linux_backend::DevToolsReply& reply) {
                    if (!reply.ok) return;
                    const auto png = base64_decode(reply.result.value("data", ""));
                    if (!png) return;
                    write_whole(file, [&png](const std::filesystem::path& part) {
                      std::ofstream out(part, std::ios::binary);
                      out.write(reinterpret_cast<const char*>(png->data()),
                                static_cast<std::streamsize>(png->size()));
                      return static_cast<bool>(out);
                    });
                  });
  }

 private:
  // payload: JSON {"text": inserted as typed, "key": "Enter" pressed after it, "window": outer
  // bounds {width, height} given to the page's window as a user's resize would, "windowState": the
  // page's window put into that state by the browser, as a user would, "drag": {type, x, y, files} a
  // drag of files from another program as the browser's input takes it, "close": true the page's
  // window asked to close as its close button asks, the page's beforeunload first}; any may be left
  // out.
  static void type(linux_backend::DevToolsConnection& devtools, const std::string& session_id,
                   const std::string& payload) {
    const auto input = nlohmann::json::parse(payload, nullptr, false);
    if (!input.is_object()) return;
    if (const auto bounds = input.find("window"); bounds != input.end() && bounds->is_object()) {
      set_window_bounds(devtools, session_id, *bounds);
    }
    if (const auto drag = input.find("drag"); drag != input.end() && drag->is_object()) {
      devtools.send("Input.dispatchDragEvent",
                    {{"type", drag->value("type", "")},
                     {"x", drag->value("x", 0)},
                     {"y", drag->value("y", 0)},
                     {"data", {{"items", nlohmann::json::array()},
                               {"files", drag->value("files", nlohmann::json::array())},
                               {"dragOperationsMask", 1}}}},
                    session_id);
    }
    if (const auto state = input.find("windowState"); state != input.end() && state->is_string()) {
      set_window_bounds(devtools, session_id, {{"windowState", *state}});
    }
    if (input.value("close", false)) devtools.send("Page.close", nlohmann::json::object(), session_id);
    if (const auto text = input.find("text"); text != input.end() && text->is_string()) {
      devtools.send("Input.insertText", {{"text", *text}}, session_id);
    }
    if (input.value("key", "") != "Enter") return;
    // A key down that carries text is what makes the browser act on it, as a real key press does.
    for (const char* type : std::array{"keyDown", "keyUp"}) {
      nlohmann::json key = {{"type", type}, {"key", "Enter"}, {"code", "Enter"}, {"windowsVirtualKeyCode", 13}};
      if (std::string_view(type) == "keyDown") key["text"] = "\r";
      devtools.send("Input.dispatchKeyEvent", std::move(key), session_id);
    }
  }

  static void set_window_bounds(linux_backend::DevToolsConnection& devtools, const std::string& session_id,
                                nlohmann::json bounds) {
    devtools.send("Browser.getWindowForTarget", nlohmann::json::object(), session_id,
                  [&devtools, bounds = std::move(bounds)](const linux_backend::DevToolsReply& reply) {
                    if (!reply.ok) return;
                    devtools.send("Browser.setWindowBounds",
                                  {{"windowId", reply.result.value("windowId", 0)}, {"bounds", bounds}});
                  });
  }

  HarnessHookSettings settings_;
  ScreenshotFiles screenshots_;
};

}  // namespace

std::shared_ptr<platform::PlatformHooks> make_harness_hooks(HarnessHookSettings settings) {
  return std::make_shared<HarnessHooks>(std::move(settings));
}

}  // namespace orvanta::e2e
