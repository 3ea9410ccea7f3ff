#pragma once
// The permission check of one command: which of the table's grants apply to a request from this
// origin, in this window and web view.

#include <string_view>
#include <vector>

#include "bridge/permissions/origin_classification.h"
#include "bridge/permissions/permission_table.h"

namespace orvanta {

// Whether a grant's context covers the origin: local with local; remote with remote when the
// grant's URL pattern matches.
bool context_matches(const ExecutionContext& context, const ClassifiedOrigin& origin);

// The allowed entries of the command that apply; empty when the command is not granted, including
// when a matching deny entry exists.
std::vector<PermissionEntry> resolve_access(const PermissionTable& table, std::string_view command,
                                            std::string_view window_label,
                                            std::string_view webview_label,
                                            const ClassifiedOrigin& origin);

}  // namespace orvanta
