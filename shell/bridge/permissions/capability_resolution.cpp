/*
 * Turns capabilities and the permission manifests they refer to into one table of allowed and
 * denied commands with their scopes. Each capability gets its own expander, which flattens its
 * references into single permissions; these are merged per command, and the merged grants become
 * table entries carrying the capability's window and webview patterns. Scope ids run on across all
 * capabilities. The first bad reference or duplicate ends the whole resolution with an error, so
 * no partial table is returned.
 */
#include "bridge/permissions/capability_resolution.h"

#include <algorithm>
#include <map>
#include <optional>
#include <set>
#include <string>
#include <utility>

namespace orvanta {
namespace {

using ManifestIndex = std::map<std::string, const PermissionManifest*>;

// Both pointers are borrowed, so the manifests must stay in place while leaves are in use.
struct Leaf {
  const PermissionManifest* manifest;
  const ManifestPermission* permission;
};

// Expands permission references into the permissions they name, in order, each once.
class Expander {
 public:
  explicit Expander(const ManifestIndex& manifests) : manifests_(manifests) {}

  // `reference` is "<key>:<identifier>"; "default" names the manifest's set.
  Result<void> expand(const std::string& reference, const std::string& referrer) {
    // Splits at the last colon, so a key may itself contain colons: "a:b:read" is "read" in
    // manifest "a:b".
    const auto colon = reference.rfind(':');
    if (colon == std::string::npos) {
      return make_error(referrer + " refers to \"" + reference +
                        "\" without the manifest it belongs to");
    }
    const std::string key = reference.substr(0, colon);
    const std::string identifier = reference.substr(colon + 1);
    const auto manifest = manifests_.find(key);
    // Tested before the lookup, so a permission whose own identifier is "default" cannot be
    // reached by reference.
    if (identifier == "default") {
      if (manifest == manifests_.end()) {
        return make_error(referrer + " refers to the unknown permission set " + reference);
      }
      return expand_set(*manifest->second);
    }
    const ManifestPermission* permission =
        manifest == manifests_.end() ? nullptr : manifest->second->find(identifier);
    if (permission == nullptr) {
      return make_error(referrer + " refers to the unknown permission " + reference);
    }
    // Identity is the permission's address, so one named both directly and through a set yields a
    // single leaf and its scope values are not added twice.
    if (seen_.insert(permission).second) leaves_.push_back({manifest->second, permission});
    return {};
  }

  // Empties the list but not the record of what was seen, so call it once, after the last expand.
  std::vector<Leaf> take() { return std::move(leaves_); }

 private:
  Result<void> expand_set(const PermissionManifest& manifest) {
    const std::string name = manifest.key + ":default";
    // Holds only the sets being expanded right now. If a:default lists b:default and that lists
    // a:default, the third step fails; a set reached twice by separate paths is fine, as its name
    // was popped in between.
    if (std::find(open_sets_.begin(), open_sets_.end(), name) != open_sets_.end()) {
      return make_error("the permission set " + name + " contains itself");
    }
    open_sets_.push_back(name);
    std::set<std::string> members;
    for (const std::string& member : manifest.default_set) {
      // Compares the text as written: "read" and "key:read" in one set pass here and are merged
      // later as the same permission.
      if (!members.insert(member).second) {
        return make_error("the permission set " + name + " lists " + member + " twice");
      }
      // A bare identifier belongs to the set's own manifest.
      const std::string reference =
          member.find(':') == std::string::npos ? manifest.key + ":" + member : member;
      if (auto expanded = expand(reference, "the permission set " + name); !expanded) {
        return expanded;
      }
    }
    open_sets_.pop_back();
    return {};
  }

  const ManifestIndex& manifests_;
  std::vector<std::string> open_sets_;
  std::set<const ManifestPermission*> seen_;
  std::vector<Leaf> leaves_;
};

// Builds the table's key for a command, such as "plugin:files|read" for plugin "files" and command
// "read".
std::string full_command(const PermissionManifest& manifest, const std::string& command) {
  return "plugin:" + manifest.plugin_name() + "|" + command;
}

void append_scope(PermissionScope& into, const PermissionScope& from) {
  into.allow.insert(into.allow.end(), from.allow.begin(), from.allow.end());
  into.deny.insert(into.deny.end(), from.deny.begin(), from.deny.end());
}

// What one capability does to one command: whether it allows or denies it, and the scope values of
// the permissions that name it.
struct CommandGrant {
  bool allowed = false;
  bool denied = false;
  // Stays empty until a permission that allows the command brings a scope; without one the entry
  // gets no scope id.
  std::optional<PermissionScope> scope;
};

}  // namespace

Result<PermissionTable> resolve_capabilities(const std::vector<Capability>& capabilities,
                                             const std::vector<PermissionManifest>& manifests) {
  ManifestIndex index;
  for (const PermissionManifest& manifest : manifests) {
    // The index points into the caller's vector and copies nothing.
    if (!index.emplace(manifest.key, &manifest).second) {
      return make_error("two permission manifests have the key " + manifest.key);
    }
  }

  PermissionTable table;
  std::uint64_t next_scope_id = 1;
  std::set<std::string> capability_names;
  for (const Capability& capability : capabilities) {
    const std::string where = "capability " + capability.identifier;
    if (!capability_names.insert(capability.identifier).second) {
      return make_error("two capabilities have the identifier " + capability.identifier);
    }

    Expander expander(index);
    std::set<std::string> references;
    for (const std::string& reference : capability.permissions) {
      if (!references.insert(reference).second) {
        return make_error(where + " lists " + reference + " twice");
      }
      if (auto expanded = expander.expand(reference, where); !expanded) {
        return make_error(expanded.error());
      }
    }

    // Sorted by command so that scope ids, and with them the generated table, are reproducible.
    std::map<std::string, CommandGrant> grants;
    for (const auto& [manifest, permission] : expander.take()) {
      for (const std::string& command : permission->allowed_commands) {
        CommandGrant& grant = grants[full_command(*manifest, command)];
        grant.allowed = true;
        if (permission->scope) {
          // The first scope creates the grant's own copy, and later ones are appended to it, so
          // the command ends up with the values of every scoped permission that allows it.
          append_scope(grant.scope ? *grant.scope : grant.scope.emplace(), *permission->scope);
        }
      }
      for (const std::string& command : permission->denied_commands) {
        grants[full_command(*manifest, command)].denied = true;
      }
      // A scope without any commands applies to the plugin as a whole, and is stored without the
      // capability's window patterns.
      if (permission->scope && permission->allowed_commands.empty() &&
          permission->denied_commands.empty()) {
        append_scope(table.global_scopes[manifest->plugin_name()], *permission->scope);
      }
    }

    for (auto& [command, grant] : grants) {
      PermissionEntry entry{ExecutionContext::local(), capability.window_patterns,
                            capability.webview_patterns, std::nullopt};
      // Pushed as a copy before a scope id is set, so denied entries never carry one. A command
      // both allowed and denied lands in both lists.
      if (grant.denied) table.denied[command].push_back(entry);
      if (!grant.allowed) continue;
      if (grant.scope) {
        // Only allowed commands with a scope use up an id: of three allowed commands where the
        // second has no scope, the first gets 1 and the third 2.
        entry.scope_id = next_scope_id++;
        table.command_scopes.emplace(*entry.scope_id, std::move(*grant.scope));
      }
      table.allowed[command].push_back(std::move(entry));
    }
  }
  return table;
}

}  // namespace orvanta
