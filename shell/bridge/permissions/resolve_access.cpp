#include "bridge/permissions/resolve_access.h"

#include <algorithm>
#include <string>

#include "bridge/permissions/label_glob.h"

namespace orvanta {
namespace {

bool any_matches(const std::vector<std::string>& patterns, std::string_view label) {
  return std::any_of(patterns.begin(), patterns.end(), [&](const std::string& pattern) {
    return label_glob_matches(pattern, label);
  });
}

const std::vector<PermissionEntry>* entries_of(
    const std::map<std::string, std::vector<PermissionEntry>>& entries, std::string_view command) {
  const auto found = entries.find(std::string(command));
  return found == entries.end() ? nullptr : &found->second;
}

}  // namespace

bool context_matches(const ExecutionContext& context, const ClassifiedOrigin& origin) {
  if (context.kind == ExecutionContext::Kind::Local) return origin.is_local();
  // The program carries no URL-pattern matcher and its build refuses remote grants, so a remote
  // grant that reaches a table anyway grants nothing rather than something unchecked.
  return false;
}

std::vector<PermissionEntry> resolve_access(const PermissionTable& table, std::string_view command,
                                            std::string_view window_label,
                                            std::string_view webview_label,
                                            const ClassifiedOrigin& origin) {
  // A denial is checked by context alone, so no choice of window or web view narrows it.
  if (const auto* denied = entries_of(table.denied, command)) {
    const bool refused = std::any_of(denied->begin(), denied->end(), [&](const PermissionEntry& e) {
      return context_matches(e.context, origin);
    });
    if (refused) return {};
  }

  std::vector<PermissionEntry> granted;
  const auto* allowed = entries_of(table.allowed, command);
  if (allowed == nullptr) return granted;
  for (const PermissionEntry& entry : *allowed) {
    if (!context_matches(entry.context, origin)) continue;
    if (any_matches(entry.webview_patterns, webview_label) ||
        any_matches(entry.window_patterns, window_label)) {
      granted.push_back(entry);
    }
  }
  return granted;
}

}  // namespace orvanta
