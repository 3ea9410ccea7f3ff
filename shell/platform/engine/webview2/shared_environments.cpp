/*
 * Keeps one entry per user-data folder and lets the first caller's request to the runtime serve
 * those who ask meanwhile. An entry begins with waiters and no environment; made() then either
 * stores the environment or removes the entry, and answers the waiters.
 */
#include "platform/engine/webview2/shared_environments.h"

#include "platform/engine/webview2/com_object.h"

namespace orvanta::windows_backend {

HRESULT SharedEnvironments::create_environment(const wchar_t* user_data_folder,
                                               ICoreWebView2EnvironmentOptions* options,
                                               ICoreWebView2CreateCoreWebView2EnvironmentCompletedHandler* done) {
  if (!done) return E_POINTER;
  // A null folder and an empty one share the key L"", so both get the same environment.
  const std::wstring key = user_data_folder ? user_data_folder : L"";
  const auto [found, first] = folders_.try_emplace(key);
  Folder& folder = found->second;
  if (!first) {
    if (folder.environment) {
      // The task holds its own references to the handler and the environment, so it does not
      // depend on this object still existing when it runs.
      loop_.post([done = Waiter(done), environment = folder.environment] { done->Invoke(S_OK, environment.Get()); });
    } else {
      folder.waiting.emplace_back(done);
    }
    return S_OK;
  }
  folder.waiting.emplace_back(done);
  // The runtime may finish after this object is destroyed; alive_ has expired by then, and made()
  // is not called on a dead this.
  const std::weak_ptr<int> alive = alive_;
  const auto completed = callback<ICoreWebView2CreateCoreWebView2EnvironmentCompletedHandler>(
      [this, alive, key](HRESULT result, ICoreWebView2Environment* environment) {
        if (!alive.expired()) made(key, result, environment);
        return S_OK;
      });
  const HRESULT started = runtime_->create_environment(user_data_folder, options, completed.Get());
  // A start that fails is reported by the return value alone: the entry goes with its waiter, and
  // done is not invoked.
  if (FAILED(started)) folders_.erase(key);
  return started;
}

void SharedEnvironments::made(const std::wstring& key, HRESULT result, ICoreWebView2Environment* environment) {
  const auto found = folders_.find(key);
  if (found == folders_.end()) return;
  // The waiters are moved out first, because the entry may be erased below and a handler may call
  // create_environment again while the loop runs.
  std::vector<Waiter> waiting = std::move(found->second.waiting);
  if (SUCCEEDED(result) && environment) {
    found->second.environment = environment;
  } else {
    folders_.erase(found);
  }
  for (const auto& done : waiting) done->Invoke(result, environment);
}

}  // namespace orvanta::windows_backend
