#include "groups/menu/menu_group.h"

#include <cmath>
#include <map>
#include <memory>

#include "bridge/bridge_names.h"
#include "bridge/events/event_emission.h"
#include "groups/menu/menu_table.h"
#include "menu/menu_commands.h"
#include "menu/menu_showing.h"

namespace orvanta {
namespace {

}  // namespace

// What the windows show, touched on the loop's thread only.
struct ShownMenus {
  MenuGroupServices services;
  // Each window's menu bar: `set_as_window_menu` answers the one it replaces.
  std::map<std::string, std::shared_ptr<MenuNode>, std::less<>> window_menus;
  // The popup each window has open.
  std::map<std::string, std::shared_ptr<MenuNode>, std::less<>> popups;
};

struct MenuGroup {
  std::shared_ptr<ShownMenus> shown;
};

namespace {

void answer_done(const ReplyChannel& reply, const Result<void>& done, nlohmann::json value = nullptr) {
  if (!done) return (void)reply.reject_text(done.error());
  reply.resolve(std::move(value));
}

void set_window_menu(ShownMenus& shown, platform::NativeMenus& menus, const CommandRequest& request,
                     MenuShowing showing) {
  const MenuGroupServices& services = shown.services;
  // Menu bars of windows that have gone are not kept.
  std::erase_if(shown.window_menus,
                [&](const auto& entry) { return !services.windows.contains(entry.first); });
  auto previous = shown.window_menus.find(showing.window);
  std::shared_ptr<MenuNode> replaced = previous == shown.window_menus.end() ? nullptr : previous->second;
  menus.set_window_menu(
      showing.window, showing.menu,
      [&shown, &services, reply = request.reply, caller = request.window_label, showing,
       replaced](Result<void> done) {
        if (done) shown.window_menus[showing.window] = showing.menu;
        // The replaced menu as the calling window's pages can reach it.
        const nlohmann::json answer = replaced && replaced != showing.menu
                                          ? menu_reference(services.resources, caller, replaced)
                                          : nlohmann::json();
        answer_done(reply, done, answer);
      });
}

void popup(ShownMenus& shown, platform::NativeMenus& menus, const CommandRequest& request, MenuShowing showing) {
  const MenuGroupServices& services = shown.services;
  const auto open = [&shown, &menus, reply = request.reply, showing](std::optional<PhysicalPosition> at) {
    shown.popups[showing.window] = showing.menu;
    menus.popup_menu(showing.window, showing.menu, at,
                                 [&shown, reply, window = showing.window](Result<void> done) {
                                   shown.popups.erase(window);
                                   answer_done(reply, done);
                                 });
  };
  if (!showing.at) return open(std::nullopt);
  if (!showing.at->logical) {
    return open(PhysicalPosition{std::llround(showing.at->x), std::llround(showing.at->y)});
  }
  // Logical pixels follow the window's scale at the time of showing.
  services.platform.query_window(
      showing.window, platform::WindowQuery{.content = true},
      [open, reply = request.reply, at = *showing.at](Result<platform::WindowReport> report) {
        if (!report) return (void)reply.reject_text(report.error());
        open(PhysicalPosition{std::llround(at.x * report->scale_factor),
                              std::llround(at.y * report->scale_factor)});
      });
}

void show(ShownMenus& shown, platform::NativeMenus& menus, const CommandRequest& request) {
  auto showing = read_menu_showing(request.command, request.payload, shown.services.resources,
                                   request.window_label);
  if (!showing) return (void)request.reply.reject_text(showing.error());
  if (!shown.services.windows.contains(showing->window))
    return (void)request.reply.reject_text("window not found");
  if (showing->popup) return popup(shown, menus, request, std::move(showing).value());
  set_window_menu(shown, menus, request, std::move(showing).value());
}

// A check item flips when it is chosen, as on every desktop; a menu bar is drawn again to show it.
void on_activated(ShownMenus& shown, platform::NativeMenus& menus, const std::string& label,
                  const std::string& item_id) {
  const MenuGroupServices& services = shown.services;
  const auto popup = shown.popups.find(label);
  const auto bar = shown.window_menus.find(label);
  MenuNode* item = nullptr;
  if (popup != shown.popups.end()) item = find_menu_item(*popup->second, item_id);
  const bool in_bar = !item && bar != shown.window_menus.end();
  if (in_bar) item = find_menu_item(*bar->second, item_id);
  if (item && item->kind == MenuKind::Check) {
    item->checked = !item->checked;
    if (in_bar) menus.set_window_menu(label, bar->second, [](Result<void>) {});
  }
  emit_menu_event(services.events, label, item_id);
}

}  // namespace

void run_menu_model(const MenuGroup& group, const CommandDeclaration&, CommandRequest&& request, StopToken) {
  request.reply.answer(run_menu_command(request.command, request.payload, group.shown->services.resources,
                                        request.window_label));
}

// A platform that shows no menus refuses them as the model does.
void show_menu(const MenuGroup& group, const CommandDeclaration& row, CommandRequest&& request, StopToken stop) {
  platform::NativeMenus* menus = group.shown->services.platform.menus();
  if (!menus) return run_menu_model(group, row, std::move(request), stop);
  show(*group.shown, *menus, request);
}

ShellPlugin menu_group(MenuGroupServices services) {
  auto shown = std::make_shared<ShownMenus>(ShownMenus{services, {}, {}});
  if (platform::NativeMenus* menus = services.platform.menus()) {
    menus->on_menu_item_activated([shown, menus](const std::string& label, const std::string& item_id) {
      on_activated(*shown, *menus, label, item_id);
    });
  }
  ShellPlugin group;
  group.name = "menu";
  group.commands = CommandTable::bind(menu_table::kMenuCommands, std::make_shared<const MenuGroup>(MenuGroup{shown}));
  return group;
}

void emit_menu_event(const EventRegistry& registry, const std::string& window_label,
                     const std::string& item_id) {
  emit_event(registry, std::string(bridge_names::kEventPrefix) + "menu-event", item_id,
             Emission::to_window(window_label));
}

}  // namespace orvanta
