#pragma once
// The window shell's built-in command groups, registered in this order. Their commands arrive with
// the features that use them; today they are named groups with a setup step.

#include <memory>
#include <vector>

#include "bridge/channel_data_queue.h"
#include "runtime/shell_plugin.h"

namespace orvanta {

std::vector<ShellPlugin> builtin_groups();
// Answers the page's fetch of streamed payloads that wait in the queue.
ShellPlugin channel_group(std::shared_ptr<ChannelDataQueue> queue);

}  // namespace orvanta
