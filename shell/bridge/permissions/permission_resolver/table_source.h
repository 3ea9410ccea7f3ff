#pragma once
// Writes a resolved permission table as a C++ source that defines compiled_permission_table().

#include <string>

#include "bridge/permissions/permission_table.h"

namespace orvanta {

std::string permission_table_source(const PermissionTable& table);

}  // namespace orvanta
