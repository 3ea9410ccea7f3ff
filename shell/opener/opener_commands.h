#pragma once
// The link opener's three commands, from checked arguments to the system hand-off. Each fails
// with the text the page receives.

#include <optional>
#include <string>
#include <vector>

#include "opener/opener_scope.h"
#include "opener/system_hand_off.h"
#include "support/result.h"
#include "support/stop_request.h"

namespace orvanta {

// Opens the URL with the default handler, or with the named program, when it is fit to hand on
// and the scope allows it: "Not allowed to open url <url>[ with <program>]" otherwise, the URL as
// the page gave it. The system is handed the URL's serialised form.
Result<void> open_url(const OpenerScope& scope, const std::string& url,
                      const std::optional<std::string>& program, const SystemHandOff& system,
                      StopToken stop = {});

// The same for a path. It is checked, and handed on, as an absolute, lexically normal path, so
// ".." cannot walk out of an allowed folder.
Result<void> open_path(const OpenerScope& scope, const std::string& path,
                       const std::optional<std::string>& program, const SystemHandOff& system,
                       StopToken stop = {});

// Shows each path selected in its folder, one hand-off per folder, folders in the order the
// paths first name them. Paths are made canonical first; one that does not exist fails the whole
// call before anything is shown.
Result<void> reveal_item_in_dir(const std::vector<std::string>& paths, const SystemHandOff& system,
                                StopToken stop = {});

}  // namespace orvanta
