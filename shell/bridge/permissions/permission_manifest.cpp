/*
 * Turns parsed JSON into PermissionManifest and Capability values, and stops at the first problem
 * with an error that names the place. Both parsers first check the member names and that the value
 * is an object, then read the members through the small list and text helpers, and check the form
 * of names and patterns. The helpers take a `where` text that opens their error messages, which is
 * why identifiers and keys are read early. References to permissions are kept as written and are
 * not looked up here.
 */
#include "bridge/permissions/permission_manifest.h"

#include <algorithm>
#include <initializer_list>
#include <set>

#include "bridge/permissions/label_glob.h"

namespace orvanta {
namespace {

using Json = nlohmann::json;

// Compares ASCII ranges directly, so the result does not depend on the locale.
bool is_name_char(char c) {
  return (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '-';
}

// Lower-case words joined by "-"; keys join such names with ":".
bool is_identifier(std::string_view text) {
  return !text.empty() && std::all_of(text.begin(), text.end(), is_name_char) &&
         text.front() != '-' && text.back() != '-';
}

// Checks each part between colons as an identifier. For "core:window" the parts are "core" and
// "window"; at the last one find gives npos and substr runs to the end. A trailing or doubled
// colon leaves an empty part, which is_identifier refuses.
bool is_key(std::string_view text) {
  std::size_t start = 0;
  while (true) {
    const auto colon = text.find(':', start);
    if (!is_identifier(text.substr(start, colon - start))) return false;
    if (colon == std::string_view::npos) return true;
    start = colon + 1;
  }
}

// Commands use "_" where identifiers use "-". Neither ":" nor "|" can occur, so a name of the form
// "plugin:group|command" can be split again without doubt.
bool is_command(std::string_view text) {
  return !text.empty() && std::all_of(text.begin(), text.end(), [](char c) {
    return (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '_';
  });
}

// Callers run this before any other lookup, because it also establishes that the value is an
// object. Refusing unknown names makes a misspelt member, such as "comands", an error instead of a
// silently missing setting.
Result<void> only_members(const Json& object, std::initializer_list<std::string_view> known,
                          const std::string& where) {
  if (!object.is_object()) return make_error(where + " must be an object");
  for (const auto& [name, value] : object.items()) {
    if (std::find(known.begin(), known.end(), name) == known.end()) {
      return make_error(where + " has an unknown member \"" + name + "\"");
    }
  }
  return {};
}

Result<std::string> text_member(const Json& object, const char* name, const std::string& where) {
  const auto found = object.find(name);
  if (found == object.end()) return make_error(where + " lacks \"" + name + "\"");
  if (!found->is_string()) return make_error(where + ": \"" + name + "\" must be a string");
  return found->get<std::string>();
}

// A missing member counts as an empty list, so callers that need an entry must check for that
// themselves. A member of another type is an error.
Result<std::vector<std::string>> text_list(const Json& object, const char* name,
                                           const std::string& where) {
  std::vector<std::string> out;
  const auto found = object.find(name);
  if (found == object.end()) return out;
  if (!found->is_array()) return make_error(where + ": \"" + name + "\" must be an array");
  for (const Json& item : *found) {
    if (!item.is_string()) {
      return make_error(where + ": \"" + name + "\" must hold only strings");
    }
    out.push_back(item.get<std::string>());
  }
  return out;
}

// Like text_list, but the elements may be JSON of any kind, since scope entries are not
// interpreted here.
Result<std::vector<Json>> value_list(const Json& object, const char* name,
                                     const std::string& where) {
  const auto found = object.find(name);
  if (found == object.end()) return std::vector<Json>{};
  if (!found->is_array()) return make_error(where + ": \"" + name + "\" must be an array");
  return std::vector<Json>(found->begin(), found->end());
}

Result<std::vector<std::string>> command_list(const Json& object, const char* name,
                                              const std::string& where) {
  auto commands = text_list(object, name, where);
  if (!commands) return commands;
  for (const std::string& command : commands.value()) {
    if (!is_command(command)) return make_error(where + ": \"" + command + "\" is not a command");
  }
  return commands;
}

// The manifest key is passed in only for messages. Until the identifier is read, errors can say no
// more than "a permission of core:window"; after that they name "permission
// core:window:allow-title".
Result<ManifestPermission> parse_permission(const Json& json, const std::string& manifest) {
  const std::string where = "a permission of " + manifest;
  if (auto members = only_members(json, {"identifier", "description", "commands", "scope"}, where);
      !members) {
    return make_error(members.error());
  }
  auto identifier = text_member(json, "identifier", where);
  if (!identifier) return make_error(identifier.error());
  const std::string named = "permission " + manifest + ":" + identifier.value();
  if (!is_identifier(identifier.value())) return make_error(named + " has a malformed identifier");
  // "default" names the manifest's set; a permission of that name would make the reference
  // ambiguous.
  if (identifier.value() == "default") return make_error(named + " takes the set's name");
  // The description is checked for its type and then dropped; ManifestPermission has no field for
  // it.
  if (json.contains("description") && !json["description"].is_string()) {
    return make_error(named + ": \"description\" must be a string");
  }

  ManifestPermission permission;
  permission.identifier = std::move(identifier).value();
  if (const auto commands = json.find("commands"); commands != json.end()) {
    if (auto members = only_members(*commands, {"allow", "deny"}, named + " commands"); !members) {
      return make_error(members.error());
    }
    auto allowed = command_list(*commands, "allow", named);
    if (!allowed) return make_error(allowed.error());
    auto denied = command_list(*commands, "deny", named);
    if (!denied) return make_error(denied.error());
    permission.allowed_commands = std::move(allowed).value();
    permission.denied_commands = std::move(denied).value();
  }
  if (const auto scope = json.find("scope"); scope != json.end()) {
    if (auto members = only_members(*scope, {"allow", "deny"}, named + " scope"); !members) {
      return make_error(members.error());
    }
    auto allow = value_list(*scope, "allow", named + " scope");
    if (!allow) return make_error(allow.error());
    auto deny = value_list(*scope, "deny", named + " scope");
    if (!deny) return make_error(deny.error());
    // The optional is filled only when the member is present, which lets a permission without
    // commands still count as granting something through its scope.
    permission.scope = PermissionScope{std::move(allow).value(), std::move(deny).value()};
  }
  if (permission.allowed_commands.empty() && permission.denied_commands.empty() &&
      !permission.scope) {
    return make_error(named + " grants nothing: it has no commands and no scope");
  }
  return permission;
}

}  // namespace

// "core:window" gives "window" and "opener" stays as it is. The plain key "core" also stays,
// because it lacks the colon of the prefix.
std::string PermissionManifest::plugin_name() const {
  constexpr std::string_view kCorePrefix = "core:";
  if (key.compare(0, kCorePrefix.size(), kCorePrefix) == 0) return key.substr(kCorePrefix.size());
  return key;
}

// The pointer refers into `permissions`, so it is valid only while the manifest lives and that
// vector is unchanged. An unknown identifier gives null.
const ManifestPermission* PermissionManifest::find(std::string_view identifier) const {
  const auto found = std::find_if(permissions.begin(), permissions.end(),
                                  [&](const auto& p) { return p.identifier == identifier; });
  return found == permissions.end() ? nullptr : &*found;
}

Result<PermissionManifest> parse_permission_manifest(const Json& json) {
  if (auto members = only_members(json, {"key", "default", "permissions"}, "a manifest");
      !members) {
    return make_error(members.error());
  }
  auto key = text_member(json, "key", "a manifest");
  if (!key) return make_error(key.error());
  if (!is_key(key.value())) return make_error("manifest key \"" + key.value() + "\" is malformed");
  const std::string where = "manifest " + key.value();

  PermissionManifest manifest;
  // The key is moved out here, so `where` has to be built before this line and later code reads
  // manifest.key.
  manifest.key = std::move(key).value();

  const auto set = json.find("default");
  // The set itself is required, but its "permissions" list may be missing or empty, which gives an
  // empty default set.
  if (set == json.end()) return make_error(where + " has no default set");
  if (auto members = only_members(*set, {"description", "permissions"}, where + " default set");
      !members) {
    return make_error(members.error());
  }
  auto members = text_list(*set, "permissions", where + " default set");
  if (!members) return make_error(members.error());
  manifest.default_set = std::move(members).value();

  const auto permissions = json.find("permissions");
  if (permissions != json.end()) {
    if (!permissions->is_array()) return make_error(where + ": \"permissions\" must be an array");
    std::set<std::string> seen;
    for (const Json& item : *permissions) {
      auto permission = parse_permission(item, manifest.key);
      if (!permission) return make_error(permission.error());
      // Identifiers must be unique within a manifest because find returns the first match, and a
      // second entry of the same name would never be reached.
      if (!seen.insert(permission->identifier).second) {
        return make_error("duplicate permission " + manifest.key + ":" + permission->identifier);
      }
      manifest.permissions.push_back(std::move(permission).value());
    }
  }
  return manifest;
}

// The "remote" test comes before only_members, which would otherwise report it as merely an
// unknown member. The is_object guard leaves values of other types to only_members and its error.
Result<Capability> parse_capability(const Json& json) {
  // Remote grants would need a URL-pattern matcher at run time, and the program carries none.
  if (json.is_object() && json.contains("remote")) {
    return make_error("a capability cannot grant to remote addresses in this program");
  }
  if (auto members =
          only_members(json, {"identifier", "description", "windows", "webviews", "permissions"},
                       "a capability");
      !members) {
    return make_error(members.error());
  }
  auto identifier = text_member(json, "identifier", "a capability");
  if (!identifier) return make_error(identifier.error());
  if (!is_identifier(identifier.value())) {
    return make_error("capability identifier \"" + identifier.value() + "\" is malformed");
  }
  const std::string where = "capability " + identifier.value();

  auto windows = text_list(json, "windows", where);
  if (!windows) return make_error(windows.error());
  auto webviews = text_list(json, "webviews", where);
  if (!webviews) return make_error(webviews.error());
  auto permissions = text_list(json, "permissions", where);
  if (!permissions) return make_error(permissions.error());
  // Either list may be missing or empty on its own; only both together are refused, since such a
  // capability would apply nowhere.
  if (windows->empty() && webviews->empty()) {
    return make_error(where + " names no window and no web view");
  }
  // A malformed pattern has to be caught here, because label_glob_matches treats it as matching
  // nothing and reports no reason.
  for (const auto* patterns : {&windows.value(), &webviews.value()}) {
    for (const std::string& pattern : *patterns) {
      if (auto valid = validate_label_glob(pattern); !valid) {
        return make_error(where + ": label pattern \"" + pattern + "\": " + valid.error());
      }
    }
  }
  // The values are moved only at the end, as the checks above still read them.
  return Capability{std::move(identifier).value(), std::move(windows).value(),
                    std::move(webviews).value(), std::move(permissions).value()};
}

}  // namespace orvanta
