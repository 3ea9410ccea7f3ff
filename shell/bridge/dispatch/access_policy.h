#pragma once
// What the dispatcher asks of the permission state: whether a request comes from local content,
// and whether a plugin command is granted to a page. The permission table answers both.

#include <string_view>

#include "support/url.h"

namespace orvanta {

class AccessPolicy {
 public:
  virtual ~AccessPolicy() = default;

  // served_by_program: whether the program's own local content route served the sending
  // document; a page at the local content address that the network served is not local.
  virtual bool is_local(const Url& origin, bool served_by_program) const = 0;
  // command is the full name as the page sent it: "plugin:" + plugin + "|" + command.
  virtual bool allows(std::string_view command, bool is_local, std::string_view window_label,
                      std::string_view webview_label) const = 0;
};

}  // namespace orvanta
