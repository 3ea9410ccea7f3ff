/*
 * Lets a page let go of something it holds: the one handler reads the id, closes it in the table
 * under the calling window's label, and replies with null or with the error's text.
 */
#include "groups/resources/resources_group.h"

#include <memory>

#include "bridge/commands/command_arguments.h"
#include "groups/resources/resources_table.h"

namespace orvanta {

struct ResourcesGroup {
  // A reference: the group object that the bound command shares does not own the table, which has
  // to outlive it.
  ResourceTable& resources;
};

void close_resource(const ResourcesGroup& group, const CommandDeclaration&,
                    CommandRequest&& request, StopToken) {
  auto rid = u32_argument(request.payload, request.command, "rid");
  if (!rid) return (void)request.reply.reject_text(rid.error());
  // The label comes from the request, not from an argument, so `rid` is the one value the page
  // supplies.
  if (auto closed = group.resources.close(request.window_label, *rid); !closed) {
    return (void)request.reply.reject_text(closed.error());
  }
  request.reply.resolve(nullptr);
}

ShellPlugin resources_group(ResourceTable& resources) {
  ShellPlugin group;
  group.name = "resources";
  group.commands =
      CommandTable::bind(resources_table::kResourcesCommands,
                         std::make_shared<const ResourcesGroup>(ResourcesGroup{resources}));
  return group;
}

}  // namespace orvanta
