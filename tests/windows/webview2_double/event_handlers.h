#pragma once
// The handlers added for one event of a fake, by token, raised in the order they were added.

#include <cstdint>
#include <type_traits>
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

// Adding and removing an event's handler as a call of the fake deriving from this, refused and
// recorded as its other calls are: by its usable (to add), may_remove (to remove) and record.
template <typename Fake>
class HandlerCalls {
 protected:
  template <typename Handler>
  HRESULT subscribe(const char* call, EventHandlers<Handler>& event, std::type_identity_t<Handler>* handler,
                    EventRegistrationToken* token) {
    Fake& fake = static_cast<Fake&>(*this);
    if (HRESULT failure = S_OK; !fake.usable(call, failure)) return failure;
    fake.record(call);
    return event.add(handler, token);
  }

  template <typename Handler>
  HRESULT unsubscribe(const char* call, EventHandlers<Handler>& event, EventRegistrationToken token) {
    Fake& fake = static_cast<Fake&>(*this);
    if (HRESULT failure = S_OK; !fake.may_remove(call, failure)) return failure;
    fake.record(call);
    return event.remove(token);
  }
};

}  // namespace orvanta::windows_backend::webview2_double
