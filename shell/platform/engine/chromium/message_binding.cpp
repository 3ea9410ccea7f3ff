#include "platform/engine/chromium/message_binding.h"

namespace orvanta::linux_backend {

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

std::optional<platform::WebMessage> message_from_binding(const TargetRegistry& targets,
                                                         const std::string& session_id,
                                                         nlohmann::json& params) {
  const auto name = params.find("name");
  if (name == params.end() || !name->is_string() || name->get_ref<const std::string&>() != kMessageBinding) {
    return std::nullopt;
  }
  Document document = targets.document_for_context(session_id, params.value("executionContextId", 0));
  if (!document.alive()) return std::nullopt;
  const auto payload = params.find("payload");
  if (payload == params.end() || !payload->is_string()) return std::nullopt;
  return platform::WebMessage{std::move(payload->get_ref<std::string&>()), std::move(document)};
}

}  // namespace orvanta::linux_backend
