#pragma once
// The build-time inputs of the permission table: permission manifests (one per command group) and
// capabilities (which windows get which permissions). They are read when the program is built;
// the running program only sees the resolved table.

#include <optional>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "bridge/permissions/permission_table.h"
#include "support/result.h"

namespace orvanta {

struct ManifestPermission {
  std::string identifier;  // "allow-title", "deny-title", "allow-default-urls"
  std::vector<std::string> allowed_commands;
  std::vector<std::string> denied_commands;
  // A scope with commands applies to those commands; one without applies to the whole plugin.
  std::optional<PermissionScope> scope;
};

struct PermissionManifest {
  std::string key;  // "core", "core:window", "opener"
  // Members of the set "<key>:default": identifiers of this manifest, or "<key>:<identifier>" of
  // another one.
  std::vector<std::string> default_set;
  std::vector<ManifestPermission> permissions;

  // The plugin whose commands the manifest governs: the key without its "core:" prefix.
  std::string plugin_name() const;
  const ManifestPermission* find(std::string_view identifier) const;
};

struct Capability {
  std::string identifier;
  std::vector<std::string> window_patterns;
  std::vector<std::string> webview_patterns;
  std::vector<std::string> permissions;  // "<key>:<identifier>", where "default" names the set
};

// Reads a manifest; unknown members, malformed names and duplicate identifiers are errors.
Result<PermissionManifest> parse_permission_manifest(const nlohmann::json& json);

// Reads a capability; it must name at least one window or web view, every pattern a valid glob.
Result<Capability> parse_capability(const nlohmann::json& json);

}  // namespace orvanta
