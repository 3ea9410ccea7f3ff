// The test program's hooks for the WebKitGTK engine: its scripts after the shell's in every frame, a
// PNG of each window's page after each load, and typed input through a script message handler.

#include <cairo.h>
#include <gtk/gtk.h>

#include <filesystem>

#include <nlohmann/json.hpp>

#include "harness_hooks.h"
#include "platform/engine/webkitgtk/engine_hooks.h"
#include "screenshot_files.h"

namespace orvanta::e2e {
namespace {

constexpr const char* kInputHandler = "orvantaHarnessInput";

GtkWindow* window_of(WebKitWebView* view) {
  GtkWidget* top = gtk_widget_get_toplevel(GTK_WIDGET(view));
  return GTK_IS_WINDOW(top) ? GTK_WINDOW(top) : nullptr;
}

// A key as the display would deliver it, to the focused widget of the view's window.
void press_key(WebKitWebView* view, guint keyval) {
  GdkWindow* target = gtk_widget_get_window(GTK_WIDGET(view));
  if (!target) return;
  GdkDisplay* display = gdk_window_get_display(target);
  GdkDevice* keyboard = gdk_seat_get_keyboard(gdk_display_get_default_seat(display));
  GdkKeymapKey* keys = nullptr;
  gint count = 0;
  gdk_keymap_get_entries_for_keyval(gdk_keymap_get_for_display(display), keyval, &keys, &count);
  for (GdkEventType type : {GDK_KEY_PRESS, GDK_KEY_RELEASE}) {
    GdkEvent* event = gdk_event_new(type);
    event->key.window = GDK_WINDOW(g_object_ref(target));
    event->key.send_event = TRUE;
    event->key.time = GDK_CURRENT_TIME;
    event->key.keyval = keyval;
    if (count > 0) {
      event->key.hardware_keycode = static_cast<guint16>(keys[0].keycode);
      event->key.group = static_cast<guint8>(keys[0].group);
    }
    gdk_event_set_device(event, keyboard);
    gtk_widget_grab_focus(GTK_WIDGET(view));
    gtk_main_do_event(event);
    gdk_event_free(event);
  }
  g_free(keys);
}

// payload: JSON {"text": inserted as typed, "key": "Enter" pressed after it, "window": outer bounds
// {width, height} given to the window as a user's resize would, "windowState": "maximized",
// "fullscreen", "minimized" or "normal", "close": true the window asked to close as its close button
// asks}; any may be left out.
void take_input(WebKitWebView* view, const std::string& payload) {
  const auto input = nlohmann::json::parse(payload, nullptr, false);
  if (!input.is_object()) return;
  GtkWindow* window = window_of(view);
  if (!window) return;
  if (const auto bounds = input.find("window"); bounds != input.end() && bounds->is_object()) {
    gtk_window_resize(window, bounds->value("width", 800), bounds->value("height", 600));
  }
  if (const auto state = input.find("windowState"); state != input.end() && state->is_string()) {
    const std::string name = *state;
    if (name == "maximized") gtk_window_maximize(window);
    if (name == "fullscreen") gtk_window_fullscreen(window);
    if (name == "minimized") gtk_window_iconify(window);
    if (name == "normal") {
      gtk_window_unfullscreen(window);
      gtk_window_unmaximize(window);
      gtk_window_deiconify(window);
    }
  }
  if (input.value("close", false)) gtk_window_close(window);
  if (const auto text = input.find("text"); text != input.end() && text->is_string()) {
    webkit_web_view_execute_editing_command_with_argument(view, "InsertText",
                                                         text->get_ref<const std::string&>().c_str());
  }
  if (input.value("key", "") == "Enter") press_key(view, GDK_KEY_Return);
}

class HarnessHooks final : public webkit_backend::EngineHooks {
 public:
  explicit HarnessHooks(HarnessHookSettings settings)
      : settings_(std::move(settings)), screenshots_(settings_.screenshot_folder) {}

  void prepare_web_view(WebKitWebView* view, WebKitUserContentManager* content) override {
    // The pages' console, on the test program's standard output, when a developer asks for it.
    if (g_getenv("ORVANTA_HARNESS_CONSOLE")) {
      webkit_settings_set_enable_write_console_messages_to_stdout(webkit_web_view_get_settings(view), TRUE);
    }
    if (settings_.accept_tls_errors) {
      webkit_website_data_manager_set_tls_errors_policy(
          webkit_web_context_get_website_data_manager(webkit_web_view_get_context(view)),
          WEBKIT_TLS_ERRORS_POLICY_IGNORE);
    }
    for (const auto& source : settings_.test_scripts) add_script(content, source);
    if (!settings_.test_input) return;
    add_script(content, std::string("Object.defineProperty(window, '") + kHarnessInputBinding +
                            "', { value: (text) => window.webkit.messageHandlers." + kInputHandler +
                            ".postMessage(String(text)) });");
    g_signal_connect(content, (std::string("script-message-received::") + kInputHandler).c_str(),
                     G_CALLBACK(+[](WebKitUserContentManager*, WebKitJavascriptResult* result, gpointer data) {
                       char* text = jsc_value_to_string(webkit_javascript_result_get_js_value(result));
                       take_input(WEBKIT_WEB_VIEW(data), text ? text : "");
                       g_free(text);
                     }),
                     view);
    webkit_user_content_manager_register_script_message_handler(content, kInputHandler);
  }

  void page_loaded(WebKitWebView* view, const std::string& label) override {
    auto file = screenshots_.next(label);
    if (!file) return;
    webkit_web_view_get_snapshot(
        view, WEBKIT_SNAPSHOT_REGION_VISIBLE, WEBKIT_SNAPSHOT_OPTIONS_NONE, nullptr,
        [](GObject* source, GAsyncResult* result, gpointer data) {
          std::unique_ptr<std::filesystem::path> path(static_cast<std::filesystem::path*>(data));
          cairo_surface_t* surface = webkit_web_view_get_snapshot_finish(WEBKIT_WEB_VIEW(source), result, nullptr);
          if (!surface) return;
          write_whole(*path, [surface](const std::filesystem::path& part) {
            return cairo_surface_write_to_png(surface, part.c_str()) == CAIRO_STATUS_SUCCESS;
          });
          cairo_surface_destroy(surface);
        },
        new std::filesystem::path(std::move(*file)));
  }

 private:
  static void add_script(WebKitUserContentManager* content, const std::string& source) {
    WebKitUserScript* script = webkit_user_script_new(source.c_str(), WEBKIT_USER_CONTENT_INJECT_ALL_FRAMES,
                                                      WEBKIT_USER_SCRIPT_INJECT_AT_DOCUMENT_START, nullptr, nullptr);
    webkit_user_content_manager_add_script(content, script);
    webkit_user_script_unref(script);
  }

  HarnessHookSettings settings_;
  ScreenshotFiles screenshots_;
};

}  // namespace

std::shared_ptr<platform::PlatformHooks> make_harness_hooks(HarnessHookSettings settings) {
  return std::make_shared<HarnessHooks>(std::move(settings));
}

}  // namespace orvanta::e2e
