/*
 * Builds a native Windows menu from a tree of menu nodes. render makes the top menu, and add_items
 * and add_item fill it, calling each other for submenus. Along the way they record a command for
 * each item that is neither a submenu nor a separator, and command later turns the id Windows
 * reports back into that record. The rendered menu also owns the icon bitmaps.
 */
#include "platform/engine/webview2/menu_rendering.h"

#include "platform/engine/webview2/menu_item_text.h"
#include "platform/os/win32/system_error_text.h"
#include "platform/os/win32/wide_text.h"

namespace orvanta::windows_backend {
namespace {

// Wine refuses some calls without setting an error code; the text then says only what failed.
Error system_error(const char* what) {
  // Read first, before building the message can change the thread's last error.
  const DWORD code = GetLastError();
  return make_error(code ? std::string(what) + ": " + os_error_text(code) : std::string(what));
}

UINT item_state(const MenuNode& item) {
  UINT state = item.enabled ? MFS_ENABLED : MFS_DISABLED;
  if (item.kind == MenuKind::Check && item.checked) state |= MFS_CHECKED;
  return state;
}

}  // namespace

// A failure at any depth gives up the whole menu: `rendered` is local, so what was built so far is
// destroyed with it.
Result<RenderedMenu> RenderedMenu::render(const MenuNode& menu, MenuStyle style) {
  RenderedMenu rendered;
  rendered.menu_.reset(style == MenuStyle::Bar ? CreateMenu() : CreatePopupMenu());
  if (!rendered.menu_) return system_error("the menu could not be made");
  if (auto added = rendered.add_items(rendered.menu_.get(), menu, 0); !added) return make_error(added.error());
  return rendered;
}

// Ids start at 1, so id 1 is commands_[0]. Zero, which Windows uses for "nothing chosen", and ids
// never given out yield null.
const MenuCommand* RenderedMenu::command(UINT id) const {
  if (id == 0 || id > commands_.size()) return nullptr;
  return &commands_[id - 1];
}

Result<void> RenderedMenu::add_items(HMENU target, const MenuNode& menu, int depth) {
  // The top menu has depth 0 and each submenu adds one, which also bounds the recursion.
  if (depth > kMaxMenuNesting) {
    return make_error("menus nest deeper than " + std::to_string(kMaxMenuNesting) + " levels");
  }
  for (const auto& item : menu.items) {
    if (auto added = add_item(target, *item, depth); !added) return added;
  }
  return {};
}

Result<void> RenderedMenu::add_item(HMENU target, const MenuNode& item, int depth) {
  MENUITEMINFOW info{};
  info.cbSize = sizeof info;
  if (item.kind == MenuKind::Predefined) {
    const PredefinedSupport support = predefined_support(item.action);
    // Skipped without an error, so the rest of the menu is still built.
    if (support == PredefinedSupport::LeftOut) return {};
    if (support == PredefinedSupport::Separator) {
      info.fMask = MIIM_FTYPE;
      info.fType = MFT_SEPARATOR;
      if (!InsertMenuItemW(target, GetMenuItemCount(target), TRUE, &info)) {
        return system_error("a separator could not be added");
      }
      return {};
    }
  }
  // `info` points into this buffer, so it has to live until InsertMenuItemW has copied the text.
  std::wstring text = to_wide(menu_item_text(item));
  info.fMask = MIIM_STRING | MIIM_STATE;
  info.dwTypeData = text.data();
  info.fState = item_state(item);
  // Owns the submenu until it is attached, so each early return below destroys it.
  UniqueMenu submenu;
  if (item.kind == MenuKind::Submenu) {
    submenu.reset(CreatePopupMenu());
    if (!submenu) return system_error("a submenu could not be made");
    if (auto added = add_items(submenu.get(), item, depth + 1); !added) return added;
    info.fMask |= MIIM_SUBMENU;
    info.hSubMenu = submenu.get();
  } else {
    if (commands_.size() >= kMaxMenuCommands) {
      return make_error("a menu holds more than " + std::to_string(kMaxMenuCommands) + " items");
    }
    commands_.push_back({item.id, item.kind, item.action});
    info.fMask |= MIIM_ID;
    // The size after the push is the new id: the third command gets 3 and is found at index 2. All
    // submenus share this numbering, so ids are unique in the whole menu.
    info.wID = static_cast<UINT>(commands_.size());
  }
  if (item.kind == MenuKind::Icon && item.icon) {
    auto bitmap = create_menu_icon_bitmap(*item.icon, GetSystemMetrics(SM_CXSMICON));
    if (!bitmap) return make_error(bitmap.error());
    info.fMask |= MIIM_BITMAP;
    info.hbmpItem = bitmap->get();
    // A menu does not own its item bitmaps, so they are kept here for as long as it may draw them.
    // Moving the owner leaves the handle in `info` valid.
    bitmaps_.push_back(std::move(bitmap).value());
  }
  // Inserting at the current item count appends, which keeps the order of the nodes.
  if (!InsertMenuItemW(target, GetMenuItemCount(target), TRUE, &info)) {
    return system_error("a menu item could not be added");
  }
  // The item's menu destroys its submenu from now on.
  (void)submenu.release();
  return {};
}

}  // namespace orvanta::windows_backend
