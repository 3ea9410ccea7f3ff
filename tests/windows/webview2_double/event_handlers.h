#pragma once
// The handlers added for one event of a fake, by token, raised in the order they were added.

#include <cstdint>
#include <utility>
#include <vector>

#include "platform/engine/webview2/webview2_api.h"

namespace orvanta::windows_backend::webview2_double {

template <typename Handler>
class EventHandlers {
 public:
  HRESULT add(Handler* handler, EventRegistrationToken* token) {
    if (!handler || !token) return E_POINTER;
    token->value = ++last_token_;
    handlers_.emplace_back(last_token_, handler);
    return S_OK;
  }

  HRESULT remove(EventRegistrationToken token) {
    std::erase_if(handlers_, [&](const auto& entry) { return entry.first == token.value; });
    return S_OK;
  }

  // A handler added or removed by another handler counts from the next raise.
  template <typename Sender, typename Arguments>
  void raise(Sender* sender, Arguments* arguments) {
    const auto current = handlers_;
    for (const auto& entry : current) entry.second->Invoke(sender, arguments);
  }

  bool empty() const { return handlers_.empty(); }
  void clear() { handlers_.clear(); }

 private:
  std::int64_t last_token_ = 0;
  std::vector<std::pair<std::int64_t, ComPtr<Handler>>> handlers_;
};

}  // namespace orvanta::windows_backend::webview2_double
