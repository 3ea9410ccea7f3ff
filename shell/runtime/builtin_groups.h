#pragma once
// The window shell's built-in command groups, registered in this order. Most of their commands
// arrive with the features that use them; the groups' page scripts are all here.

#include <memory>
#include <vector>

#include "bridge/transports/channel_data_queue.h"
#include "context/app_context.h"
#include "runtime/shell_plugin.h"

namespace orvanta {

// The window shell's own version, answered by the application group's shell-version query.
inline constexpr const char* kShellVersion = "0.1.0";

std::vector<ShellPlugin> builtin_groups(const AppContext& context);
// Answers the page's fetch of streamed payloads that wait in the queue.
ShellPlugin channel_group(std::shared_ptr<ChannelDataQueue> queue);

}  // namespace orvanta
