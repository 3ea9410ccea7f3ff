#include "runtime/resource_groups.h"

#include <memory>

#include "bridge/commands/command_arguments.h"
#include "image/image_commands.h"
#include "image/image_resource.h"

namespace orvanta {
namespace {

ShellPlugin table_group(const char* name, ResourceTable& resources,
                        std::function<bool(CommandRequest&, ResourceTable&)> handle) {
  ShellPlugin group;
  group.name = name;
  group.handler = [&resources, handle = std::move(handle)](CommandRequest&& request) {
    return handle(request, resources);
  };
  return group;
}

}  // namespace

ShellPlugin resources_group(ResourceTable& table) {
  return table_group("resources", table, [](CommandRequest& request, ResourceTable& resources) {
    if (request.command != "close") return false;
    auto rid = u32_argument(request.payload, request.command, "rid");
    if (!rid) return request.reply.reject_text(rid.error()), true;
    if (auto closed = resources.close(request.window_label, *rid); !closed) {
      return request.reply.reject_text(closed.error()), true;
    }
    return request.reply.resolve(nullptr), true;
  });
}

ShellPlugin image_group(ResourceTable& table) {
  return table_group("image", table, [](CommandRequest& request, ResourceTable& resources) {
    if (!is_image_command(request.command)) return false;
    request.reply.answer(
        run_image_command(request.command, request.payload, resources, request.window_label));
    return true;
  });
}

InvokeOutcome default_window_icon_answer(const AppContext& context, ResourceTable& resources,
                                         const std::string& window_label) {
  if (!context.default_window_icon) return InvokeOutcome::resolved(nullptr);
  const WindowIcon& icon = *context.default_window_icon;
  // Each call wraps the icon in a new ImageResource, stored under the calling window's label.
  const ResourceId rid = resources.add(
      window_label,
      std::make_shared<ImageResource>(Image::referencing(icon.rgba, icon.width, icon.height)));
  return InvokeOutcome::resolved(rid);
}

}  // namespace orvanta
