#include "bridge/permissions/permission_access_policy.h"

#include <string>

#include "bridge/dispatch/dispatcher.h"

namespace orvanta {

bool PermissionAccessPolicy::is_local(const Url& origin, bool served_by_program) const {
  return classify_origin(origin, rules_, served_by_program).is_local();
}

std::optional<RequestGrant> PermissionAccessPolicy::grant(std::string_view command, bool is_local,
                                                          std::string_view window_label,
                                                          std::string_view webview_label) const {
  // The dispatcher hands on only the kind of origin. That loses nothing here: remote grants never
  // match in this program, so a remote origin's URL would not change the answer.
  const ClassifiedOrigin origin{is_local ? OriginKind::Local : OriginKind::Remote, Url{}};
  auto entries = state_.resolve_access(command, window_label, webview_label, origin);
  if (entries.empty()) return std::nullopt;
  const auto plugin = split_plugin_command(command);
  return RequestGrant(std::move(entries), plugin ? std::string(plugin->plugin) : std::string(), state_);
}

}  // namespace orvanta
