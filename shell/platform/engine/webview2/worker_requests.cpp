/*
 * Keeps a list of raw pointers to the joined takers for each profile; the front entry holds the
 * role, and each destructor removes its own pointer.
 */
#include "platform/engine/webview2/worker_requests.h"

#include <algorithm>
#include <map>
#include <vector>

namespace orvanta::windows_backend {
namespace {

// The web views of each profile in the order they joined; the first takes the worker requests.
std::map<std::wstring, std::vector<WorkerRequestTaker*>>& profiles() {
  static std::map<std::wstring, std::vector<WorkerRequestTaker*>> joined;
  return joined;
}

}  // namespace

std::unique_ptr<WorkerRequestTaker> WorkerRequestTaker::join(std::wstring profile, std::function<void()> take) {
  std::unique_ptr<WorkerRequestTaker> taker(new WorkerRequestTaker(std::move(profile), std::move(take)));
  // Keyed by the member, since the parameter has been moved from.
  auto& members = profiles()[taker->profile_];
  members.push_back(taker.get());
  // Runs before the caller has the returned taker.
  if (members.size() == 1 && taker->take_) taker->take_();
  return taker;
}

WorkerRequestTaker::~WorkerRequestTaker() {
  const auto found = profiles().find(profile_);
  if (found == profiles().end()) return;
  auto& members = found->second;
  // Read before the erase, which moves the successor to the front: of A, B, C, destroying B calls
  // nothing, destroying A calls B's take_.
  const bool was_taking = !members.empty() && members.front() == this;
  std::erase(members, this);
  if (members.empty()) {
    profiles().erase(found);
    return;
  }
  if (was_taking && members.front()->take_) members.front()->take_();
}

}  // namespace orvanta::windows_backend
