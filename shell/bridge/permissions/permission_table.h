#pragma once
// The resolved permission table: which plugin commands pages may call, from which kind of origin
// and in which windows and web views. It is resolved when the program is built; the program only
// reads it.

#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

namespace orvanta {

// Where a grant applies: to local content, or to remote pages whose URL a pattern matches.
struct ExecutionContext {
  enum class Kind { Local, Remote };
  Kind kind = Kind::Local;
  std::string url_pattern;  // remote only

  static ExecutionContext local() { return {}; }
  static ExecutionContext remote(std::string pattern) { return {Kind::Remote, std::move(pattern)}; }
  bool operator==(const ExecutionContext&) const = default;
};

// One grant of one command.
struct PermissionEntry {
  ExecutionContext context;
  std::vector<std::string> window_patterns;   // glob patterns over window labels
  std::vector<std::string> webview_patterns;  // glob patterns over webview labels
  std::optional<std::uint64_t> scope_id;      // key into PermissionTable::command_scopes

  bool operator==(const PermissionEntry&) const = default;
};

// An allow list and a deny list of JSON values; the command that reads them gives them meaning.
struct PermissionScope {
  std::vector<nlohmann::json> allow;
  std::vector<nlohmann::json> deny;

  bool operator==(const PermissionScope&) const = default;
};

struct PermissionTable {
  // By full command name: "plugin:" + plugin + "|" + command.
  std::map<std::string, std::vector<PermissionEntry>> allowed;
  std::map<std::string, std::vector<PermissionEntry>> denied;
  std::map<std::uint64_t, PermissionScope> command_scopes;
  std::map<std::string, PermissionScope> global_scopes;  // by plugin name
  // Set when the program declared permissions for its own (bare-named) commands.
  bool has_application_permissions = false;

  bool operator==(const PermissionTable&) const = default;
};

// The table compiled into this program.
const PermissionTable& compiled_permission_table();

}  // namespace orvanta
