#pragma once
// The dispatcher's access policy, answered by the permission state and the origin rules.

#include <string_view>

#include "bridge/dispatch/access_policy.h"
#include "bridge/permissions/origin_classification.h"
#include "bridge/permissions/permission_state.h"

namespace orvanta {

class PermissionAccessPolicy final : public AccessPolicy {
 public:
  // Both are kept by reference and must outlive the policy.
  PermissionAccessPolicy(const PermissionState& state, const OriginRules& rules)
      : state_(state), rules_(rules) {}

  bool is_local(const Url& origin, bool served_by_program) const override;
  std::optional<RequestGrant> grant(std::string_view command, bool is_local,
                                    std::string_view window_label,
                                    std::string_view webview_label) const override;
  bool allows(std::string_view command, bool is_local, std::string_view window_label,
              std::string_view webview_label) const {
    return grant(command, is_local, window_label, webview_label).has_value();
  }

 private:
  const PermissionState& state_;
  const OriginRules& rules_;
};

}  // namespace orvanta
