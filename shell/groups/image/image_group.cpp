#include "groups/image/image_group.h"

#include <memory>

#include "groups/image/image_table.h"
#include "image/image_commands.h"

namespace orvanta {

struct ImageGroup {
  ResourceTable& resources;
};

void run_image_row(const ImageGroup& group, const CommandDeclaration&, CommandRequest&& request,
                   StopToken) {
  request.reply.answer(
      run_image_command(request.command, request.payload, group.resources, request.window_label));
}

ShellPlugin image_group(ResourceTable& resources) {
  ShellPlugin group;
  group.name = "image";
  group.commands = CommandTable::bind(image_table::kImageCommands,
                                      std::make_shared<const ImageGroup>(ImageGroup{resources}));
  return group;
}

}  // namespace orvanta
