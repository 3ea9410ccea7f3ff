#include "groups/app/app_group.h"

#include <memory>

#include "context/installer_kind.h"
#include "groups/app/app_table.h"
#include "image/image_resource.h"

namespace orvanta {

void app_identifier(const AppGroup& group, const CommandDeclaration&, CommandRequest&& request,
                    StopToken) {
  request.reply.resolve(group.context.config.identifier);
}

void app_name(const AppGroup& group, const CommandDeclaration&, CommandRequest&& request,
              StopToken) {
  request.reply.resolve(group.context.package.name);
}

void app_version(const AppGroup& group, const CommandDeclaration&, CommandRequest&& request,
                 StopToken) {
  request.reply.resolve(group.context.package.version.to_string());
}

void shell_version(const AppGroup&, const CommandDeclaration&, CommandRequest&& request,
                   StopToken) {
  request.reply.resolve(kShellVersion);
}

void bundle_type(const AppGroup&, const CommandDeclaration&, CommandRequest&& request, StopToken) {
  const auto kind = packaged_installer_kind();
  request.reply.resolve(kind ? nlohmann::json(installer_kind_name(*kind)) : nlohmann::json());
}

void default_window_icon(const AppGroup& group, const CommandDeclaration&, CommandRequest&& request,
                         StopToken) {
  if (!group.context.default_window_icon) return (void)request.reply.resolve(nullptr);
  const WindowIcon& icon = *group.context.default_window_icon;
  const ResourceId rid = group.resources.add(
      request.window_label,
      std::make_shared<ImageResource>(Image::referencing(icon.rgba, icon.width, icon.height)));
  request.reply.resolve(rid);
}

ShellPlugin app_group(const AppContext& context, ResourceTable& resources) {
  ShellPlugin group;
  group.name = "app";
  group.commands = CommandTable::bind(
      app_table::kAppCommands, std::make_shared<const AppGroup>(AppGroup{context, resources}));
  return group;
}

}  // namespace orvanta
