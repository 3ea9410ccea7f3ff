#pragma once
// What a predefined menu item does on GTK: editing commands go to the page, window actions to the
// window (closing asks first, as the title bar's button does), quitting to the program.

#include <gtk/gtk.h>
#include <webkit2/webkit2.h>

#include <functional>

#include "menu/menu_item.h"

namespace orvanta::webkit_backend {

void perform_predefined(GtkWindow* window, WebKitWebView* view, PredefinedAction action,
                        const std::function<void()>& quit);

}  // namespace orvanta::webkit_backend
