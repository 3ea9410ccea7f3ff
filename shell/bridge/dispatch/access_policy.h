#pragma once
// What the dispatcher asks of the permission state: whether a request comes from local content,
// and what grant, if any, a plugin command has for a page. The permission table answers both.

#include <optional>
#include <string_view>

#include "bridge/permissions/request_grant.h"

#include "support/url.h"

namespace orvanta {

class AccessPolicy {
 public:
  virtual ~AccessPolicy() = default;

  // served_by_program: whether the program's own local content route served the sending
  // document; a page at the local content address that the network served is not local.
  virtual bool is_local(const Url& origin, bool served_by_program) const = 0;
  // command is the full name as the page sent it: "plugin:" + plugin + "|" + command. Nothing
  // when the command is not granted.
  virtual std::optional<RequestGrant> grant(std::string_view command, bool is_local,
                                            std::string_view window_label,
                                            std::string_view webview_label) const = 0;
};

}  // namespace orvanta
