#pragma once
// The message channel on Linux: a DevTools binding that every document of a web view gets, shaped
// as WebView2's window.chrome.webview.postMessage by a script that runs before the page's own.

#include <optional>
#include <string>

#include <nlohmann/json.hpp>

#include "platform/engine/chromium/target_registry.h"
#include "platform/platform.h"

namespace orvanta::linux_backend {

inline constexpr const char* kMessageBinding = "__orvantaPostMessage";

// Takes the binding out of the page's reach and offers the message port in its place.
std::string message_shim_script();

// A call of the shell's binding as the message it carries, with the document that sent it.
// Nothing for another binding's call, or for a document the engine has already destroyed.
std::optional<platform::WebMessage> message_from_binding(const TargetRegistry& targets,
                                                         const std::string& session_id,
                                                         nlohmann::json& params);

}  // namespace orvanta::linux_backend
