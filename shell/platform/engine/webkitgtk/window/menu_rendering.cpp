/*
 * Builds a GTK menu bar or popup from a tree of MenuNode. render_menu makes the outer shell, then
 * add_items and add_item call each other down the tree, and the first error stops the walk and
 * discards the menu. Each widget other than a separator or submenu carries an ItemCommand.
 * Activating it queues a copy of that command on the main loop, where the matching MenuChoices
 * handler is called if the choices still exist.
 */
#include "platform/engine/webkitgtk/window/menu_rendering.h"

#include <gdk-pixbuf/gdk-pixbuf.h>

#include "platform/engine/webkitgtk/window/menu_accelerator.h"
#include "platform/engine/webkitgtk/window/menu_item_label.h"

namespace orvanta::webkit_backend {
namespace {

constexpr int kMenuIconSize = 16;

// What one item stands for, kept with its widget until the widget goes.
struct ItemCommand {
  std::string id;
  MenuKind kind = MenuKind::MenuItem;
  PredefinedAction action = PredefinedAction::Separator;
  // Weak, so that a menu does not keep the choices alive; a choice still queued when they go is
  // dropped.
  std::weak_ptr<MenuChoices> choices;
};

// GLib calls this when the signal connection goes, at the latest with the widget, so the command
// lives as long as its handler.
void delete_command(gpointer data, GClosure*) { delete static_cast<ItemCommand*>(data); }

void on_item_activated(GtkMenuItem*, gpointer data) {
  const auto* command = static_cast<const ItemCommand*>(data);
  // A copy, because the menu and its own command may be gone before the queued call runs.
  auto* queued = new ItemCommand(*command);
  // Calling the handler from the main loop lets it replace the menu without destroying a widget in
  // the middle of its signal. The default priority runs it ahead of GTK's redraws, which idle
  // priority would wait behind.
  g_idle_add_full(
      G_PRIORITY_DEFAULT,
      [](gpointer queued_data) -> gboolean {
        const auto* choice = static_cast<const ItemCommand*>(queued_data);
        // The lock also keeps the choices alive through the call, even if the handler drops the
        // last other reference.
        if (const auto choices = choice->choices.lock()) {
          if (choice->kind == MenuKind::Predefined) {
            if (choices->on_predefined) choices->on_predefined(choice->action);
          } else if (choices->on_item) {
            choices->on_item(choice->id);
          }
        }
        return G_SOURCE_REMOVE;
      },
      queued, [](gpointer queued_data) { delete static_cast<ItemCommand*>(queued_data); });
}

// The icon at the size of the menu's text, scaled from the model's straight RGBA.
GtkWidget* icon_image(const Image& icon) {
  // Borrows the icon's pixels without copying them. A row is four bytes per pixel, so an icon 32
  // wide has rows of 128 bytes.
  GdkPixbuf* full = gdk_pixbuf_new_from_data(icon.rgba().data(), GDK_COLORSPACE_RGB, TRUE, 8,
                                             static_cast<int>(icon.width()), static_cast<int>(icon.height()),
                                             static_cast<int>(icon.width() * 4), nullptr, nullptr);
  // The scaled pixbuf has pixels of its own, so the widget does not depend on the icon's memory.
  GdkPixbuf* scaled = gdk_pixbuf_scale_simple(full, kMenuIconSize, kMenuIconSize, GDK_INTERP_BILINEAR);
  g_object_unref(full);
  GtkWidget* image = gtk_image_new_from_pixbuf(scaled);
  // The image widget holds its own reference, so this one can go.
  g_object_unref(scaled);
  return image;
}

class MenuBuilder {
 public:
  MenuBuilder(MenuStyle style, GtkAccelGroup* accelerators, std::shared_ptr<MenuChoices> choices)
      : style_(style), accelerators_(accelerators), choices_(std::move(choices)) {}

  Result<void> add_items(GtkMenuShell* shell, const MenuNode& menu, int depth) {
    // The outer shell is depth 0 and each submenu adds one, so depth kMaxMenuNesting is still
    // accepted and the next is refused. This also bounds the recursion.
    if (depth > kMaxMenuNesting) {
      return make_error("menus nest deeper than " + std::to_string(kMaxMenuNesting) + " levels");
    }
    for (const auto& item : menu.items) {
      if (auto added = add_item(shell, *item, depth); !added) return added;
    }
    return {};
  }

 private:
  Result<void> add_item(GtkMenuShell* shell, const MenuNode& item, int depth) {
    if (item.kind == MenuKind::Predefined) {
      const PredefinedSupport support = predefined_support(item.action);
      // Success without a widget: an action GTK has no use for must not fail the whole menu.
      if (support == PredefinedSupport::LeftOut) return {};
      if (support == PredefinedSupport::Separator) {
        gtk_menu_shell_append(shell, gtk_separator_menu_item_new());
        return {};
      }
    }
    GtkWidget* widget = item.kind == MenuKind::Check ? gtk_check_menu_item_new() : gtk_menu_item_new();
    if (item.kind == MenuKind::Check) {
      // Has to come before the "activate" handler is connected: changing the state emits that
      // signal, and building a checked item would count as a choice.
      gtk_check_menu_item_set_active(GTK_CHECK_MENU_ITEM(widget), item.checked);
    }
    gtk_widget_set_sensitive(widget, item.enabled);
    const ItemWording words = item_wording(item);
    GtkWidget* label = gtk_accel_label_new(words.label.c_str());
    gtk_label_set_use_underline(GTK_LABEL(label), TRUE);
    gtk_label_set_xalign(GTK_LABEL(label), 0);
    gtk_accel_label_set_accel_widget(GTK_ACCEL_LABEL(label), widget);
    // An icon with no pixels cannot be made into a pixbuf, so such an item falls back to its label
    // alone.
    if (item.kind == MenuKind::Icon && item.icon && item.icon->width() > 0 && item.icon->height() > 0) {
      GtkWidget* row = gtk_box_new(GTK_ORIENTATION_HORIZONTAL, 6);
      gtk_box_pack_start(GTK_BOX(row), icon_image(*item.icon), FALSE, FALSE, 0);
      gtk_box_pack_start(GTK_BOX(row), label, TRUE, TRUE, 0);
      gtk_container_add(GTK_CONTAINER(widget), row);
    } else {
      gtk_container_add(GTK_CONTAINER(widget), label);
    }
    if (words.accelerator && item.kind != MenuKind::Submenu) {
      auto name = gtk_accelerator_name(*words.accelerator);
      if (!name) {
        gtk_widget_destroy(widget);
        return make_error(name.error());
      }
      guint key = 0;
      GdkModifierType modifiers{};
      gtk_accelerator_parse(name->c_str(), &key, &modifiers);
      // Zero means GTK could not read the name; the item is still added, without a shortcut.
      if (key != 0) {
        gtk_accel_label_set_accel(GTK_ACCEL_LABEL(label), key, modifiers);
        // A predefined item's usual shortcut is only shown: the web view already answers it.
        if (style_ == MenuStyle::Bar && accelerators_ && item.kind != MenuKind::Predefined) {
          // Pressing the keys now emits "activate", the same path as a click. Popups only show
          // their keys.
          gtk_widget_add_accelerator(widget, "activate", accelerators_, key, modifiers, GTK_ACCEL_VISIBLE);
        }
      }
    }
    if (item.kind == MenuKind::Submenu) {
      GtkWidget* submenu = gtk_menu_new();
      if (accelerators_) gtk_menu_set_accel_group(GTK_MENU(submenu), accelerators_);
      gtk_menu_item_set_submenu(GTK_MENU_ITEM(widget), submenu);
      // On failure the error passes up through every level, and each one drops its own unfinished
      // item.
      if (auto added = add_items(GTK_MENU_SHELL(submenu), item, depth + 1); !added) {
        gtk_widget_destroy(widget);
        return added;
      }
    } else {
      // Submenu items get no command, so opening one is not reported as a choice. The connection
      // below takes ownership of this one.
      auto* command = new ItemCommand{item.id, item.kind, item.action, choices_};
      g_signal_connect_data(widget, "activate", G_CALLBACK(on_item_activated), command, delete_command,
                            GConnectFlags{});
    }
    // Comes last, so an item that failed above never appears in the shell.
    gtk_menu_shell_append(shell, widget);
    return {};
  }

  MenuStyle style_;
  GtkAccelGroup* accelerators_;
  std::shared_ptr<MenuChoices> choices_;
};

}  // namespace

Result<GtkWidget*> render_menu(const MenuNode& menu, MenuStyle style, GtkAccelGroup* accelerators,
                               const std::shared_ptr<MenuChoices>& choices) {
  GtkWidget* shell = style == MenuStyle::Bar ? gtk_menu_bar_new() : gtk_menu_new();
  // A new widget has only a floating reference; sinking it gives the caller one of its own to
  // release with g_object_unref.
  g_object_ref_sink(shell);
  MenuBuilder builder(style, accelerators, choices);
  if (auto added = builder.add_items(GTK_MENU_SHELL(shell), menu, 0); !added) {
    // Destroying the shell takes down the items already added; the unref then gives up the
    // reference taken above.
    gtk_widget_destroy(shell);
    g_object_unref(shell);
    return make_error(added.error());
  }
  return shell;
}

}  // namespace orvanta::webkit_backend
