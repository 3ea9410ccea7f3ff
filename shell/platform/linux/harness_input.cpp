#include "platform/linux/harness_input.h"

#include <array>

namespace orvanta::linux_backend {

void send_harness_input(DevToolsConnection& devtools, const std::string& session_id,
                        const std::string& payload) {
  const auto input = nlohmann::json::parse(payload, nullptr, false);
  if (!input.is_object()) return;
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

}  // namespace orvanta::linux_backend
