#pragma once
// The running application's permission state: the table and a cache of decoded scopes, shared by
// the main thread (access checks) and the workers (scope lookups) behind one lock.

#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <string>
#include <string_view>
#include <typeindex>
#include <typeinfo>
#include <utility>
#include <variant>
#include <vector>

#include <nlohmann/json.hpp>

#include "bridge/permissions/origin_classification.h"
#include "bridge/permissions/permission_table.h"
#include "support/result.h"

namespace orvanta {

// The global-scope key under which the program's own commands would find their scope; a plugin
// name can never take it, since plugin names have no leading underscores.
inline constexpr std::string_view kApplicationScopeKey = "__ORVANTA_APP__";

// A scope's values decoded into a command's own entry type.
template <typename Entry>
struct DecodedScope {
  std::vector<Entry> allow;
  std::vector<Entry> deny;
};

// Turns one JSON value of a scope into an entry; the error text says what is wrong with it.
template <typename Entry>
using ScopeDecoder = Result<Entry> (*)(const nlohmann::json&);

class PermissionState {
 public:
  explicit PermissionState(PermissionTable table) : table_(std::move(table)) {}
  PermissionState(const PermissionState&) = delete;
  PermissionState& operator=(const PermissionState&) = delete;

  std::vector<PermissionEntry> resolve_access(std::string_view command,
                                              std::string_view window_label,
                                              std::string_view webview_label,
                                              const ClassifiedOrigin& origin) const;

  // Fixed for the table's life, so it needs no lock.
  bool has_application_permissions() const { return table_.has_application_permissions; }

  // The effective scope of a granted request: the command scopes of its entries, in order, followed
  // by the global scope of its plugin (or kApplicationScopeKey). Each scope is decoded once per
  // entry type; a value that does not decode fails with "error deserializing scope: " + detail.
  template <typename Entry>
  Result<DecodedScope<Entry>> scope(const std::vector<PermissionEntry>& entries,
                                    std::string_view plugin, ScopeDecoder<Entry> decode) const {
    const ErasedDecoder erased = [decode](const PermissionScope& raw) -> Result<Erased> {
      auto decoded = std::make_shared<DecodedScope<Entry>>();
      auto allow = decode_all(raw.allow, decode, decoded->allow);
      if (!allow) return make_error(allow.error());
      auto deny = decode_all(raw.deny, decode, decoded->deny);
      if (!deny) return make_error(deny.error());
      return Erased(std::move(decoded));
    };
    auto parts = decoded_scopes(entries, plugin, std::type_index(typeid(Entry)), erased);
    if (!parts) return make_error(parts.error());

    DecodedScope<Entry> effective;
    for (const Erased& part : parts.value()) {
      const auto& typed = *std::static_pointer_cast<const DecodedScope<Entry>>(part);
      effective.allow.insert(effective.allow.end(), typed.allow.begin(), typed.allow.end());
      effective.deny.insert(effective.deny.end(), typed.deny.begin(), typed.deny.end());
    }
    return effective;
  }

 private:
  using Erased = std::shared_ptr<const void>;
  using ErasedDecoder = std::function<Result<Erased>(const PermissionScope&)>;
  using ScopeKey = std::variant<std::uint64_t, std::string>;  // a command scope id, or a plugin

  template <typename Entry>
  static Result<void> decode_all(const std::vector<nlohmann::json>& values,
                                 ScopeDecoder<Entry> decode, std::vector<Entry>& out) {
    for (const nlohmann::json& value : values) {
      auto entry = decode(value);
      if (!entry) return make_error("error deserializing scope: " + entry.error());
      out.push_back(std::move(entry).value());
    }
    return {};
  }

  // Under the lock: each scope the request reaches, decoded into the entry type named by `type`,
  // from the cache or decoded now and kept.
  Result<std::vector<Erased>> decoded_scopes(const std::vector<PermissionEntry>& entries,
                                             std::string_view plugin, std::type_index type,
                                             const ErasedDecoder& decode) const;

  PermissionTable table_;
  mutable std::mutex mutex_;
  mutable std::map<std::pair<ScopeKey, std::type_index>, Erased> cache_;
};

}  // namespace orvanta
