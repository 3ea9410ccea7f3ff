#pragma once
// What the permission check found for one request, carried on the request to its owner: the
// table's entries that granted it and the way to its scopes. An owner reads its scope from here
// instead of resolving the request's access a second time.

#include <string>
#include <utility>
#include <vector>

#include "bridge/permissions/permission_state.h"
#include "bridge/permissions/permission_table.h"
#include "support/result.h"

namespace orvanta {

class RequestGrant {
 public:
  // No grant: a command the table does not check. It reaches no scope, so an owner that asks for
  // one allows nothing by it.
  RequestGrant() = default;
  // The state outlives every request: the application keeps it until its workers have stopped.
  RequestGrant(std::vector<PermissionEntry> entries, std::string plugin, const PermissionState& state)
      : entries_(std::move(entries)), plugin_(std::move(plugin)), state_(&state) {}

  const std::vector<PermissionEntry>& entries() const { return entries_; }

  // The effective scope of the grant, decoded into the owner's entry type; a value that does not
  // decode fails with "error deserializing scope: " + detail.
  template <typename Entry>
  Result<DecodedScope<Entry>> scope(ScopeDecoder<Entry> decode) const {
    if (state_ == nullptr) return DecodedScope<Entry>{};
    return state_->scope<Entry>(entries_, plugin_, decode);
  }

 private:
  std::vector<PermissionEntry> entries_;
  std::string plugin_;
  const PermissionState* state_ = nullptr;
};

}  // namespace orvanta
