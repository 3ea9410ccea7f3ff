/*
 * Answers access questions from the permission table and hands out its scopes in decoded form,
 * keeping each decoded scope for later requests. The entries that resolve_access returns are what
 * a caller later passes to scope(), which reaches decoded_scopes here. Both methods take the same
 * lock, which is not recursive.
 */
#include "bridge/permissions/permission_state.h"

#include <algorithm>

#include "bridge/permissions/resolve_access.h"

namespace orvanta {

std::vector<PermissionEntry> PermissionState::resolve_access(std::string_view command,
                                                             std::string_view window_label,
                                                             std::string_view webview_label,
                                                             const ClassifiedOrigin& origin) const {
  const std::lock_guard lock(mutex_);
  return orvanta::resolve_access(table_, command, window_label, webview_label, origin);
}

Result<std::vector<PermissionState::Erased>> PermissionState::decoded_scopes(
    const std::vector<PermissionEntry>& entries, std::string_view plugin, std::type_index type,
    const ErasedDecoder& decode) const {
  // Collected in order with the plugin's key last: entries with scope ids 3, none, 3 and 5 for
  // plugin "menu" give 3, 5, "menu".
  std::vector<ScopeKey> keys;
  for (const PermissionEntry& entry : entries) {
    if (!entry.scope_id) continue;
    const ScopeKey key = *entry.scope_id;
    // Two grants may share a scope; its values count once.
    if (std::find(keys.begin(), keys.end(), key) == keys.end()) keys.push_back(key);
  }
  keys.emplace_back(std::string(plugin));

  const std::lock_guard lock(mutex_);
  std::vector<Erased> scopes;
  for (const ScopeKey& key : keys) {
    // The type is part of the key because the cached pointer is untyped: scope() casts it back to
    // the entry type it asked for.
    const auto cached = cache_.find({key, type});
    if (cached != cache_.end()) {
      scopes.push_back(cached->second);
      continue;
    }

    const PermissionScope* raw = nullptr;
    if (const auto* id = std::get_if<std::uint64_t>(&key)) {
      const auto found = table_.command_scopes.find(*id);
      // A grant that names a missing scope would lose its deny list; refuse rather than widen.
      if (found == table_.command_scopes.end()) {
        return make_error("unknown scope id " + std::to_string(*id));
      }
      raw = &found->second;
    } else {
      const auto found = table_.global_scopes.find(std::get<std::string>(key));
      if (found == table_.global_scopes.end()) continue;  // a plugin without a global scope
      raw = &found->second;
    }

    // Runs under the lock, so a decoder must not call back into this object.
    auto decoded = decode(*raw);
    if (!decoded) return make_error(decoded.error());
    // Only a success is kept; a scope that fails to decode is tried again on the next request.
    cache_.emplace(std::pair{key, type}, decoded.value());
    scopes.push_back(std::move(decoded).value());
  }
  return scopes;
}

}  // namespace orvanta
