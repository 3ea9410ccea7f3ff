// Native menus drawn from the menu model on real GTK windows: the bar shown, items chosen with the
// pointer and with their accelerators, popups, and what predefined items do.
#include <gtest/gtest.h>

#include <gdk/gdkkeysyms.h>

#include <memory>
#include <vector>

#include "gtk_test_support.h"
#include "platform/engine/webkitgtk/window/shell_window.h"

namespace orvanta::webkit_backend {
namespace {

using namespace webkitgtk_test;
using namespace std::chrono_literals;

// Sets what all kinds share. Callers fill in the accelerator, checked state, icon or action
// through the returned pointer, which still reaches the node after it has been put into a menu.
std::shared_ptr<MenuNode> node(MenuKind kind, std::string id, std::string text,
                               std::vector<std::shared_ptr<MenuNode>> items = {}) {
  auto made = std::make_shared<MenuNode>();
  made->kind = kind;
  made->id = std::move(id);
  made->text = std::move(text);
  made->items = std::move(items);
  return made;
}

// Every predefined node gets the same id, which does no harm as long as these items act by
// themselves. The tests check that choosing one never reports an id.
std::shared_ptr<MenuNode> predefined(PredefinedAction action) {
  auto made = node(MenuKind::Predefined, "predefined", std::string(predefined_action_name(action)));
  made->action = action;
  return made;
}

// File ▸ Open (Ctrl+O), Wrap (checked), Logo (an icon), —, Quit; Help ▸ About; Go.
std::shared_ptr<MenuNode> sample_menu() {
  // The model marks the access key with "&" and GTK marks it with "_", so the tests look this item
  // up as "_Open".
  auto open = node(MenuKind::MenuItem, "open", "&Open");
  open->accelerator = "CmdOrCtrl+O";
  auto wrap = node(MenuKind::Check, "wrap", "Wrap");
  wrap->checked = true;
  auto logo = node(MenuKind::Icon, "logo", "Logo");
  // 32 x 32 pixels of four bytes make 4096 bytes. The image is larger than the 16 pixels a menu
  // shows, so the test can tell that it was scaled.
  logo->icon = Image(std::vector<std::uint8_t>(32 * 32 * 4, 0x80), 32, 32);
  auto disabled = node(MenuKind::MenuItem, "later", "Later");
  disabled->enabled = false;
  auto file = node(MenuKind::Submenu, "file", "&File",
                   {open, wrap, logo, disabled, predefined(PredefinedAction::Separator), predefined(PredefinedAction::Quit)});
  auto help = node(MenuKind::Submenu, "help", "Help", {predefined(PredefinedAction::About)});
  // The underscore in "Go_to" is plain text. GTK would take it for an access key, so it has to
  // reach the label doubled, as "Go__to".
  return node(MenuKind::Menu, "bar", "", {file, help, node(MenuKind::MenuItem, "go", "Go_to")});
}

struct Recorded {
  std::vector<std::string> chosen;
  int quits = 0;
  int close_questions = 0;
};

// The handlers keep a reference to `recorded`, so declare it before the window that uses it.
std::unique_ptr<ShellWindow> open_window(Recorded& recorded) {
  ShellWindowHandlers handlers;
  handlers.on_menu_item = [&recorded](const std::string& id) { recorded.chosen.push_back(id); };
  handlers.on_quit = [&recorded] { ++recorded.quits; };
  handlers.on_close_requested = [&recorded] {
    ++recorded.close_questions;
    // Always refuses to close, so a test can count the question and go on using the window.
    return true;
  };
  auto window = ShellWindow::create(WindowDefinition{}, nullptr, {}, std::move(handlers));
  window->show();
  return window;
}

// GTK allocates the list for the caller, who frees it, but the widgets still belong to the
// container. The pointers are good for as long as the container keeps those children.
std::vector<GtkWidget*> children(GtkWidget* container) {
  std::vector<GtkWidget*> found;
  GList* list = gtk_container_get_children(GTK_CONTAINER(container));
  for (GList* item = list; item; item = item->next) found.push_back(GTK_WIDGET(item->data));
  g_list_free(list);
  return found;
}

// The window holds one container and the bar is a direct child of it. All bars are returned, so a
// test can notice an old one left behind by a second set_menu_bar.
std::vector<GtkWidget*> menu_bars(GtkWindow* window) {
  std::vector<GtkWidget*> bars;
  for (GtkWidget* child : children(gtk_bin_get_child(GTK_BIN(window)))) {
    if (GTK_IS_MENU_BAR(child)) bars.push_back(child);
  }
  return bars;
}

// A plain item has the label as its child, while an item with an icon has a box with the image and
// the label in it. Returns null when neither holds an accelerator label.
GtkAccelLabel* item_label(GtkWidget* item) {
  GtkWidget* child = gtk_bin_get_child(GTK_BIN(item));
  if (GTK_IS_ACCEL_LABEL(child)) return GTK_ACCEL_LABEL(child);
  for (GtkWidget* part : children(child)) {
    if (GTK_IS_ACCEL_LABEL(part)) return GTK_ACCEL_LABEL(part);
  }
  return nullptr;
}

// The item whose label reads `text` (access keys marked with "_"), in the shell or its submenus.
GtkWidget* find_item(GtkWidget* shell, const std::string& text) {
  for (GtkWidget* item : children(shell)) {
    // Separators are menu items too but have no text to compare, so they are passed over before
    // their label is looked for.
    if (!GTK_IS_MENU_ITEM(item) || GTK_IS_SEPARATOR_MENU_ITEM(item)) continue;
    GtkAccelLabel* label = item_label(item);
    // gtk_label_get_label returns the text with its markers, so "File" would not find "_File".
    if (label && gtk_label_get_label(GTK_LABEL(label)) == text) return item;
    // A submenu is no child of its item in GTK and has to be asked for. It can be searched before
    // it has ever been opened. The search goes depth first, so with equal labels the first in menu
    // order is returned.
    if (GtkWidget* submenu = gtk_menu_item_get_submenu(GTK_MENU_ITEM(item))) {
      if (GtkWidget* found = find_item(submenu, text)) return found;
    }
  }
  return nullptr;
}

bool on_screen(GtkWindow* window) { return mapped(window) && !cardinals(window, "_NET_FRAME_EXTENTS", "CARDINAL").empty(); }

TEST(WindowMenusOnScreen, BarShowsTheModelWithAccelsChecksAndIcons) {
  Recorded recorded;
  auto window = open_window(recorded);
  ASSERT_TRUE(window->set_menu_bar(*sample_menu()));
  ASSERT_TRUE(run_until([&] { return on_screen(window->window()); }));
  const auto bars = menu_bars(window->window());
  ASSERT_EQ(bars.size(), 1u);
  EXPECT_TRUE(gtk_widget_get_mapped(bars[0]));
  const auto top = children(bars[0]);
  ASSERT_EQ(top.size(), 3u);
  // The label keeps the marker and the text is what the user reads, so "&File" has to give "_File"
  // in one and "File" in the other.
  EXPECT_STREQ(gtk_label_get_label(GTK_LABEL(item_label(top[0]))), "_File");
  EXPECT_STREQ(gtk_label_get_text(GTK_LABEL(item_label(top[0]))), "File");
  EXPECT_STREQ(gtk_label_get_label(GTK_LABEL(item_label(top[2]))), "Go__to");

  GtkWidget* open = find_item(bars[0], "_Open");
  ASSERT_NE(open, nullptr);
  guint key = 0;
  GdkModifierType modifiers{};
  gtk_accel_label_get_accel(item_label(open), &key, &modifiers);
  // The key is the lower-case one, though the accelerator is written with "O": a capital there
  // does not mean Shift. CmdOrCtrl becomes Ctrl.
  EXPECT_EQ(key, static_cast<guint>(GDK_KEY_o));
  EXPECT_EQ(modifiers, GDK_CONTROL_MASK);

  GtkWidget* wrap = find_item(bars[0], "Wrap");
  ASSERT_TRUE(wrap && GTK_IS_CHECK_MENU_ITEM(wrap));
  EXPECT_TRUE(gtk_check_menu_item_get_active(GTK_CHECK_MENU_ITEM(wrap)));
  GtkWidget* logo = find_item(bars[0], "Logo");
  ASSERT_NE(logo, nullptr);
  // The icon item's child is a box with the image first, and its 32 pixels are brought down to 16.
  const auto parts = children(gtk_bin_get_child(GTK_BIN(logo)));
  ASSERT_FALSE(parts.empty());
  ASSERT_TRUE(GTK_IS_IMAGE(parts[0]));
  EXPECT_EQ(gdk_pixbuf_get_width(gtk_image_get_pixbuf(GTK_IMAGE(parts[0]))), 16);
  EXPECT_FALSE(gtk_widget_get_sensitive(find_item(bars[0], "Later")));
  EXPECT_NE(find_item(bars[0], "_Quit"), nullptr);
  // The about panel belongs to other desktops: the help menu stays empty.
  EXPECT_TRUE(children(gtk_menu_item_get_submenu(GTK_MENU_ITEM(top[1]))).empty());

  // Setting a menu again replaces the bar.
  ASSERT_TRUE(window->set_menu_bar(*node(MenuKind::Menu, "other", "", {node(MenuKind::MenuItem, "one", "One")})));
  ASSERT_EQ(menu_bars(window->window()).size(), 1u);
  EXPECT_NE(find_item(menu_bars(window->window())[0], "One"), nullptr);
  EXPECT_EQ(find_item(menu_bars(window->window())[0], "_File"), nullptr);
}

TEST(WindowMenusOnScreen, ClickedAndKeyedItemsReportTheirIds) {
  Recorded recorded;
  auto window = open_window(recorded);
  ASSERT_TRUE(window->set_menu_bar(*sample_menu()));
  ASSERT_TRUE(run_until([&] { return on_screen(window->window()); }));
  gtk_window_present(window->window());
  // Key presses go to the window that has the focus, so the accelerator below depends on this one
  // being active.
  ASSERT_TRUE(run_until([&] { return gtk_window_is_active(window->window()); }));
  GtkWidget* bar = menu_bars(window->window())[0];
  // Opening the submenu with the pointer, then choosing in it.
  GtkWidget* file = find_item(bar, "_File");
  // A widget that has not been laid out yet is 1 pixel wide, and a click aimed at it would miss.
  ASSERT_TRUE(run_until([&] { return gtk_widget_get_allocated_width(file) > 1; }));
  click(file);
  GtkWidget* wrap = find_item(bar, "Wrap");
  // The submenu opens in its own time after the click. Its item can be hit once it is both mapped
  // and laid out.
  ASSERT_TRUE(run_until([&] { return gtk_widget_get_mapped(wrap) && gtk_widget_get_allocated_width(wrap) > 1; }));
  click(wrap);
  ASSERT_TRUE(run_until([&] { return !recorded.chosen.empty(); })) << "the click on the item was not reported";
  EXPECT_EQ(recorded.chosen, std::vector<std::string>{"wrap"});
  // GTK shows the flip at once; the model flips when the shell hears of the choice.
  EXPECT_FALSE(gtk_check_menu_item_get_active(GTK_CHECK_MENU_ITEM(wrap)));

  // The accelerator works without opening the menu, and its id joins the same list as the clicked
  // one.
  press_key("o", true);
  ASSERT_TRUE(run_until([&] { return recorded.chosen.size() == 2; })) << "the accelerator was not reported";
  EXPECT_EQ(recorded.chosen.back(), "open");
}

TEST(WindowMenusOnScreen, PredefinedItemsDoTheirSystemAction) {
  Recorded recorded;
  auto window = open_window(recorded);
  auto close = predefined(PredefinedAction::CloseWindow);
  auto quit = predefined(PredefinedAction::Quit);
  auto maximize = predefined(PredefinedAction::Maximize);
  // The predefined items stand directly in the bar, which lets the test activate them without
  // opening a submenu.
  ASSERT_TRUE(window->set_menu_bar(*node(MenuKind::Menu, "bar", "", {close, quit, maximize})));
  ASSERT_TRUE(run_until([&] { return on_screen(window->window()); }));
  GtkWidget* bar = menu_bars(window->window())[0];
  gtk_menu_item_activate(GTK_MENU_ITEM(find_item(bar, "_Close")));
  ASSERT_TRUE(run_until([&] { return recorded.close_questions == 1; })) << "closing did not ask first";
  // The handler refused the close, so the item must behave like any other close request and leave
  // the window alone.
  EXPECT_FALSE(window->destroyed());
  gtk_menu_item_activate(GTK_MENU_ITEM(find_item(bar, "_Quit")));
  ASSERT_TRUE(run_until([&] { return recorded.quits == 1; }));
  gtk_menu_item_activate(GTK_MENU_ITEM(find_item(bar, "Ma_ximize")));
  ASSERT_TRUE(run_until([&] { return window->report({.state = true}).maximized; }));
  // Predefined items do their work themselves. None of the three may also appear as a chosen id.
  EXPECT_TRUE(recorded.chosen.empty());
}

TEST(WindowMenusOnScreen, PopupReportsTheChoiceThenCloses) {
  Recorded recorded;
  auto window = open_window(recorded);
  ASSERT_TRUE(run_until([&] { return on_screen(window->window()); }));
  gtk_window_present(window->window());
  ASSERT_TRUE(run_until([&] { return gtk_window_is_active(window->window()); }));
  auto menu = node(MenuKind::Menu, "context", "",
                   {node(MenuKind::MenuItem, "first", "First"), node(MenuKind::MenuItem, "second", "Second")});
  std::vector<std::string> order;
  bool closed = false;
  ASSERT_TRUE(window->popup(*menu, PhysicalPosition{40, 30}, [&] {
    // Notes how many choices had been reported when the popup closed. "closed:1" proves that the
    // choice came first; the other order would give "closed:0".
    order.push_back("closed:" + std::to_string(recorded.chosen.size()));
    closed = true;
  }));
  GtkWidget* shown = nullptr;
  ASSERT_TRUE(run_until([&] {
    for (GList* toplevel = gtk_window_list_toplevels(); toplevel; toplevel = toplevel->next) {
      // GTK puts a menu into a popup window of its own, so it is found among the toplevels and not
      // under the shell's window. An unmapped one is a menu that is not showing.
      if (GTK_IS_WINDOW(toplevel->data) && gtk_window_get_window_type(GTK_WINDOW(toplevel->data)) == GTK_WINDOW_POPUP &&
          gtk_widget_get_mapped(GTK_WIDGET(toplevel->data))) {
        shown = gtk_bin_get_child(GTK_BIN(toplevel->data));
      }
    }
    return shown != nullptr;
  }));
  ASSERT_TRUE(GTK_IS_MENU(shown));
  // The menu opens at the point asked for, in the window's client area.
  int origin_x = 0;
  int origin_y = 0;
  gdk_window_get_origin(gtk_widget_get_window(GTK_WIDGET(window->window())), &origin_x, &origin_y);
  int menu_x = 0;
  int menu_y = 0;
  gdk_window_get_origin(gtk_widget_get_window(gtk_widget_get_toplevel(shown)), &menu_x, &menu_y);
  // The point 40, 30 counts from the client area, so the window's origin on the screen is added.
  // Two pixels are allowed for the menu's border.
  EXPECT_NEAR(menu_x, origin_x + 40, 2);
  EXPECT_NEAR(menu_y, origin_y + 30, 2);
  GtkWidget* second = find_item(shown, "Second");
  ASSERT_NE(second, nullptr);
  click(second);
  ASSERT_TRUE(run_until([&] { return closed; }));
  EXPECT_EQ(recorded.chosen, std::vector<std::string>{"second"});
  EXPECT_EQ(order, std::vector<std::string>{"closed:1"});
}

TEST(WindowMenusOnScreen, PopupClosedWithoutAChoice) {
  Recorded recorded;
  auto window = open_window(recorded);
  ASSERT_TRUE(run_until([&] { return on_screen(window->window()); }));
  bool closed = false;
  // Without a position the popup must still open. It stays until it is dismissed, which the wait
  // and the check after it confirm.
  ASSERT_TRUE(window->popup(*node(MenuKind::Menu, "context", "", {node(MenuKind::MenuItem, "only", "Only")}),
                            std::nullopt, [&] { closed = true; }));
  run_for(200ms);
  EXPECT_FALSE(closed);
  press_key("Escape");
  ASSERT_TRUE(run_until([&] { return closed; }));
  EXPECT_TRUE(recorded.chosen.empty());
}

TEST(WindowMenusOnScreen, PopupClosesWithItsWindow) {
  Recorded recorded;
  auto window = open_window(recorded);
  ASSERT_TRUE(run_until([&] { return on_screen(window->window()); }));
  bool closed = false;
  ASSERT_TRUE(window->popup(*node(MenuKind::Menu, "context", "", {node(MenuKind::MenuItem, "only", "Only")}),
                            PhysicalPosition{10, 10}, [&] { closed = true; }));
  run_for(200ms);
  // Destroys the window while its menu is still open. The callback has to run all the same, or a
  // caller waiting for the popup to end would wait for ever.
  window.reset();
  ASSERT_TRUE(run_until([&] { return closed; })) << "the popup's caller never heard that it closed";
  EXPECT_TRUE(recorded.chosen.empty());
}

TEST(WindowMenusOnScreen, FaultyMenusAreRefusedWithTheirReason) {
  Recorded recorded;
  auto window = open_window(recorded);
  auto deep = node(MenuKind::Menu, "deep", "");
  auto level = deep;
  // Counts from 0 up to and including the limit plus 1, which makes limit + 2 submenus: 26 for the
  // 24 levels named in the message.
  for (int depth = 0; depth <= kMaxMenuNesting + 1; ++depth) {
    auto next = node(MenuKind::Submenu, "level", "Level");
    level->items.push_back(next);
    level = next;
  }
  const auto refused = window->set_menu_bar(*deep);
  // The result is false on refusal and then carries the reason, so error() is read after this
  // check.
  ASSERT_FALSE(refused);
  EXPECT_EQ(refused.error(), "menus nest deeper than 24 levels");
  // A refused menu must leave nothing half built in the window.
  EXPECT_TRUE(menu_bars(window->window()).empty());
  auto item = node(MenuKind::MenuItem, "bad", "Bad");
  item->accelerator = "Ctrl+Nothing";
  const auto bad_key = window->set_menu_bar(*node(MenuKind::Menu, "bar", "", {item}));
  ASSERT_FALSE(bad_key);
  // The message has to name the key that was not understood, so that its author can find it. The
  // rest of the wording is left open.
  EXPECT_NE(bad_key.error().find("Nothing"), std::string::npos);
}

}  // namespace
}  // namespace orvanta::webkit_backend
