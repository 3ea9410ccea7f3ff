/*
 * Renders the permission table as Markdown by asking resolve_access about each combination of
 * command, window and origin kind, so the listing shows the outcome of the same function that
 * PermissionState calls for a request. The manifests supply the commands to ask about and the
 * capabilities supply the windows; the table alone decides the answers. permission_listing writes
 * the unchecked commands first, then the totals, then one line per command, where scopes_of adds
 * the scopes behind a grant.
 */
#include "bridge/permissions/permission_resolver/permission_listing.h"

#include <algorithm>
#include <set>
#include <sstream>

#include "bridge/bridge_names.h"
#include "bridge/permissions/resolve_access.h"

namespace orvanta {
namespace {

// The window labels a grant can name: those of the capabilities, in order, each once. The web
// view of a window carries the window's label, so it is asked under the same one.
std::vector<std::string> window_labels(const std::vector<Capability>& capabilities) {
  std::vector<std::string> labels;
  for (const Capability& capability : capabilities) {
    for (const std::string& pattern : capability.window_patterns) {
      if (std::find(labels.begin(), labels.end(), pattern) == labels.end()) labels.push_back(pattern);
    }
  }
  return labels;
}

// Every command the manifests govern, by full name, sorted; a command named only by a deny
// permission is still one a page may try.
std::set<std::string> manifest_commands(const std::vector<PermissionManifest>& manifests) {
  // The set merges a command that several permissions name and gives the listing a stable order
  // from build to build.
  std::set<std::string> commands;
  for (const PermissionManifest& manifest : manifests) {
    const std::string prefix = "plugin:" + manifest.plugin_name() + "|";
    for (const ManifestPermission& permission : manifest.permissions) {
      for (const std::string& command : permission.allowed_commands) commands.insert(prefix + command);
      for (const std::string& command : permission.denied_commands) commands.insert(prefix + command);
    }
  }
  return commands;
}

// Needs a full name that starts with "plugin:", as manifest_commands builds them:
// "plugin:menu|append" gives "menu". Text shorter than that prefix would make substr throw.
std::string plugin_of(const std::string& command) {
  const std::string rest = command.substr(std::string_view("plugin:").size());
  return rest.substr(0, rest.find('|'));
}

// Each value is written as JSON inside backticks, so a string keeps its quotes and can be told
// from a number or an object. An empty list reads "none" rather than leaving a gap after "allow"
// or "deny".
std::string json_list(const std::vector<nlohmann::json>& values) {
  if (values.empty()) return "none";
  std::string out;
  for (const nlohmann::json& value : values) out += (out.empty() ? "`" : ", `") + value.dump() + "`";
  return out;
}

// The scopes a granted request of the command reads: its entries' command scopes, then its
// plugin's global scope.
std::string scopes_of(const PermissionTable& table, const std::vector<PermissionEntry>& granted,
                      const std::string& plugin) {
  std::vector<std::string> parts;
  for (const PermissionEntry& entry : granted) {
    // An entry without a scope id adds no command scope; the plugin's global scope below is looked
    // up regardless.
    if (!entry.scope_id) continue;
    const auto found = table.command_scopes.find(*entry.scope_id);
    if (found == table.command_scopes.end()) continue;
    parts.push_back("command scope " + std::to_string(*entry.scope_id) + ": allow " +
                    json_list(found->second.allow) + "; deny " + json_list(found->second.deny));
  }
  if (const auto global = table.global_scopes.find(plugin); global != table.global_scopes.end()) {
    parts.push_back("scope of `" + plugin + "`: allow " + json_list(global->second.allow) +
                    "; deny " + json_list(global->second.deny));
  }
  // With neither kind of scope the result is empty, which the caller takes as a sign to print no
  // scope text.
  std::string out;
  for (const std::string& part : parts) out += (out.empty() ? "" : "; ") + part;
  return out;
}

}  // namespace

std::string permission_listing(const ListingInputs& inputs) {
  const PermissionTable& table = inputs.table;
  const std::vector<std::string> windows = window_labels(inputs.capabilities);
  const std::set<std::string> commands = manifest_commands(inputs.manifests);
  // The empty URLs do not affect the answers: context_matches looks only at whether the origin is
  // local. It matches no remote grant at all, so the remote side comes out as refused throughout.
  const ClassifiedOrigin local{OriginKind::Local, Url{}};
  const ClassifiedOrigin remote{OriginKind::Remote, Url{}};

  std::ostringstream out;
  out << "# Effective permissions\n\n"
         "Generated when the program was built, from the capability and the permission manifests "
         "it compiles in: what a page may call, by window, kind of origin and command.\n\n"
         "- A page is local content when the program's own local content route served it; every "
         "other page, the remote application included, is remote.\n"
         "- A window not listed here is refused every plugin command.\n"
         "- A command not listed here is refused to every page: \"Command <command> not allowed "
         "by ACL\".\n\n";

  out << "## Not checked by the table\n\n";
  // The flag belongs to the table as a whole, so one sentence holds for every program command.
  const char* program_rule = table.has_application_permissions
                                 ? "checked by the table like plugin commands"
                                 : "allowed to every page, local or remote, in every window";
  for (const std::string& command : inputs.program_commands) {
    out << "- `" << command << "` (the program's own command): " << program_rule << "\n";
  }
  out << "- `" << bridge_names::kChannelFetchCommand
      << "` (fetches data already sent to the page): allowed to every page, local or remote, in "
         "every window\n\n";

  out << "## Totals\n\n| Window | Local content | Remote |\n|---|---|---|\n";
  for (const std::string& window : windows) {
    std::size_t local_count = 0;
    std::size_t remote_count = 0;
    for (const std::string& command : commands) {
      // resolve_access returns the granting entries, and an empty list means refused. The
      // comparison adds 1 or 0, so a command granted by several entries still counts once.
      local_count += !resolve_access(table, command, window, window, local).empty();
      remote_count += !resolve_access(table, command, window, window, remote).empty();
    }
    out << "| `" << window << "` | " << local_count << " allowed | " << remote_count
        << " allowed |\n";
  }

  // A list rather than a table: the commands' own "|" would split a table's cells.
  out << "\n## Plugin commands\n\n";
  for (const std::string& command : commands) {
    out << "- `" << command << "`:";
    std::vector<PermissionEntry> any_grant;
    // Becomes a comma after the first item, giving for example "`main` local allowed, `main`
    // remote refused".
    const char* separator = " ";
    for (const std::string& window : windows) {
      for (const ClassifiedOrigin* origin : {&local, &remote}) {
        auto granted = resolve_access(table, command, window, window, *origin);
        out << separator << "`" << window << "` " << (origin->is_local() ? "local" : "remote") << " "
            << (granted.empty() ? "refused" : "allowed");
        separator = ", ";
        // Comes after the output above because the move gives up the contents of granted, which
        // that output tests. Once a grant is held, later ones are dropped.
        if (any_grant.empty()) any_grant = std::move(granted);
      }
    }
    // A command refused everywhere gets no scope text, even when its plugin has a global scope,
    // since no request would read it.
    if (!any_grant.empty()) {
      const std::string scopes = scopes_of(table, any_grant, plugin_of(command));
      if (!scopes.empty()) out << "; " << scopes;
    }
    out << "\n";
  }
  return out.str();
}

}  // namespace orvanta
