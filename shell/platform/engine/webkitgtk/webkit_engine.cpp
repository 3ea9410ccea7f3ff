#include "platform/engine/webkitgtk/webkit_engine.h"

#include <algorithm>
#include <utility>

#include "bridge/bridge_names.h"
#include "bridge/local_content/local_content_scheme.h"
#include "bridge/local_hosts.h"
#include "platform/engine/webkitgtk/engine_hooks.h"
#include "platform/engine/webkitgtk/extension_folder.h"
#include "platform/engine/webkitgtk/native_window.h"
#include "platform/engine/webkitgtk/scheme_requests.h"
#include "platform/engine/webkitgtk/web_contexts.h"
#include "platform/engine/webkitgtk/web_view_setup.h"
#include "support/fatal_stop.h"
#include "support/url.h"

namespace orvanta::webkit_backend {
namespace {

constexpr const char* kWindowKey = "orvanta-window";

NativeWindow* window_of(WebKitWebView* view) {
  return view ? static_cast<NativeWindow*>(g_object_get_data(G_OBJECT(view), kWindowKey)) : nullptr;
}

// Holds a scheme request until its one answer, which may come from any thread.
struct PendingSchemeRequest {
  PendingSchemeRequest(WebKitURISchemeRequest* taken, GlibEventLoop& on)
      : request(WEBKIT_URI_SCHEME_REQUEST(g_object_ref(taken))), loop(on) {}
  // Let go of on the loop's thread, where WebKit's objects live. There, at once: a task posted at
  // the loop's priority would run a loop turn ahead of WebKit's own reading of the answer, and the
  // page would get its answer a turn later.
  ~PendingSchemeRequest() {
    auto* held = request;
    if (g_main_context_is_owner(nullptr)) {
      g_object_unref(held);
      return;
    }
    loop.post([held] { g_object_unref(held); });
  }
  WebKitURISchemeRequest* request;
  GlibEventLoop& loop;
  std::atomic<bool> answered{false};
};

}  // namespace

WebKitEngine::WebKitEngine(GlibEventLoop& loop, platform::PlatformOptions options)
    : loop_(loop), options_(std::move(options)) {
  toolkit_ready_ = gtk_init_check(nullptr, nullptr);
  extension_folder_ = extension_folder();
  contexts_ = std::make_unique<WebContexts>(
      extension_folder_.value_or(std::filesystem::path()), std::vector<std::string>{std::string(kLocalScheme), std::string(local_hosts::kRequestChannelScheme)},
      [this](WebKitURISchemeRequest* request) { serve_scheme(request); });
}

WebKitEngine::~WebKitEngine() { shutdown(); }

NativeWindow* WebKitEngine::find(const std::string& label) {
  for (auto& window : windows_) {
    if (!window->destroyed && window->label == label) return window.get();
  }
  return nullptr;
}

void WebKitEngine::serve_scheme(WebKitURISchemeRequest* request) {
  NativeWindow* window = window_of(webkit_uri_scheme_request_get_web_view(request));
  const std::string scheme = webkit_uri_scheme_request_get_scheme(request);
  const platform::RequestRoute* route = nullptr;
  if (window) {
    for (const auto& candidate : window->request.webview.routes) {
      if (candidate.scheme == scheme) route = &candidate;
    }
  }
  // Only "<scheme>://localhost" is the shell's; the scheme's other hosts answer nothing.
  const auto url = parse_url(webkit_uri_scheme_request_get_uri(request));
  if (!route || !url || !url->host || *url->host != "localhost" || url->port) {
    finish_scheme_request(request, WebResponse::refusal());
    return;
  }
  WebRequest shell_request = read_scheme_request(request);
  // WebKit does not say which frame asked: the document's token says it, held to the Origin header
  // that WebKit sets. The token is the engine's, not the page's, and goes no further.
  std::string token;
  std::string origin;
  std::erase_if(shell_request.headers, [&](const HttpHeader& header) {
    if (g_ascii_strcasecmp(header.name.c_str(), "Origin") == 0) origin = header.value;
    if (g_ascii_strcasecmp(header.name.c_str(), bridge_names::kDocumentHeader) != 0) return false;
    token = header.value;
    return true;
  });
  if (!token.empty()) shell_request.document = window->documents->for_token(token, origin);
  auto pending = std::make_shared<PendingSchemeRequest>(request, loop_);
  route->handler(std::move(shell_request), [pending](WebResponse response) {
    if (pending->answered.exchange(true)) return;
    // An answer made on the loop's thread, with nothing posted before it still to run, is handed
    // over at once, a loop turn sooner.
    if (pending->loop.nothing_waiting_here()) {
      finish_scheme_request(pending->request, std::move(response));
      return;
    }
    pending->loop.post([pending, response = std::move(response)]() mutable {
      finish_scheme_request(pending->request, std::move(response));
    });
  });
}

ShellWindowHandlers WebKitEngine::window_handlers(NativeWindow& window) {
  NativeWindow* target = &window;
  ShellWindowHandlers handlers;
  handlers.on_event = [this](const platform::WindowEvent& event) { report(event); };
  handlers.on_close_requested = [this, target] { return close_requested(*target); };
  handlers.on_destroyed = [this, target] { window_destroyed(*target); };
  handlers.on_menu_item = [this, target](const std::string& item_id) {
    if (on_menu_item_) on_menu_item_(target->label, item_id);
  };
  // As a terminating signal does: the loop ends with 0, and the windows go at shutdown.
  handlers.on_quit = [this] { loop_.request_exit(0); };
  return handlers;
}

void WebKitEngine::create_window(platform::WindowRequest request, std::function<void(Result<void>)> done) {
  if (!toolkit_ready_) {
    done(make_error("cannot open the display"));
    return;
  }
  // Without it no document could be told from another, nor reached in a child frame.
  if (!extension_folder_) {
    done(make_error("the web process extension " ORVANTA_WEBKIT_EXTENSION_FILE " was not found"));
    return;
  }
  auto context = contexts_->for_window(request);
  if (!context) {
    done(make_error(context.error()));
    return;
  }
  // The owner must exist before anything of the window is made.
  GtkWindow* parent = nullptr;
  if (const auto& owner_label = request.definition.parent) {
    NativeWindow* owner = find(*owner_label);
    if (!owner) {
      done(make_error("window not found"));
      return;
    }
    parent = GTK_WINDOW(owner->window);
  }
  auto owned = std::make_unique<NativeWindow>();
  NativeWindow* window = owned.get();
  window->engine = this;
  window->label = request.definition.label;
  window->request = std::move(request);
  windows_.push_back(std::move(owned));

  const WindowDefinition& definition = window->request.definition;
  // The windows' class is the application identifier, which the desktop entry names as theirs.
  if (!window->request.app_identifier.empty()) gdk_set_program_class(window->request.app_identifier.c_str());
  window->view = make_web_view(context.value(), window->request);
  g_object_set_data(G_OBJECT(window->view), kWindowKey, window);
  window->shell = ShellWindow::create(definition, window->view, {window->request.icon, parent},
                                      window_handlers(*window));
  window->window = GTK_WIDGET(window->shell->window());

  g_signal_connect(window->view, "load-changed",
                   G_CALLBACK(+[](WebKitWebView* view, WebKitLoadEvent event, gpointer) {
                     NativeWindow* shown = window_of(view);
                     if (!shown) return;
                     // The window is ready once its first document is on the way: windows made one
                     // after another start their pages in that order.
                     if (event == WEBKIT_LOAD_COMMITTED) shown->engine->window_ready(*shown);
                     if (event == WEBKIT_LOAD_FINISHED) shown->engine->page_finished(*shown);
                   }),
                   nullptr);
  if (auto* hooks = dynamic_cast<EngineHooks*>(options_.hooks.get())) {
    hooks->prepare_web_view(window->view, webkit_web_view_get_user_content_manager(window->view));
  }
  window->documents = std::make_unique<FrameDocuments>(loop_, window->view, window->label);
  g_signal_connect(window->view, "user-message-received",
                   G_CALLBACK(+[](WebKitWebView*, WebKitUserMessage* message, gpointer data) -> gboolean {
                     auto* sent = static_cast<NativeWindow*>(data);
                     if (sent->destroyed) return FALSE;
                     return sent->documents->take(
                         message, [sent](std::string text, Document document, MessageReply reply) {
                           if (!sent->request.webview.on_message) return;
                           sent->request.webview.on_message({std::move(text), std::move(document), std::move(reply)});
                         });
                   }),
                   window);
  // A web process that ended took its documents with it. The program asked for none to end: one that
  // did crashed or was killed, and the program stops as it does when its engine dies.
  g_signal_connect(window->view, "web-process-terminated",
                   G_CALLBACK(+[](WebKitWebView*, WebKitWebProcessTerminationReason reason, gpointer data) {
                     auto* ended = static_cast<NativeWindow*>(data);
                     ended->documents->close_all();
                     if (reason == WEBKIT_WEB_PROCESS_TERMINATED_BY_API) return;
                     fatal_stop(std::string("the web view runtime stopped unexpectedly (the web process of the window ") +
                                ended->label +
                                (reason == WEBKIT_WEB_PROCESS_EXCEEDED_MEMORY_LIMIT ? " ran out of memory)" : " crashed)"));
                   }),
                   window);
  // A page's window.close() closes its window, as a closed tab would.
  g_signal_connect(window->view, "close", G_CALLBACK(+[](WebKitWebView*, gpointer data) {
                     auto* closing = static_cast<NativeWindow*>(data);
                     if (!closing->destroyed) gtk_widget_destroy(closing->window);
                   }),
                   window);
  gtk_widget_show(GTK_WIDGET(window->view));
  window->shell->show();
  g_signal_connect(window->view, "load-failed",
                   G_CALLBACK(+[](WebKitWebView* view, WebKitLoadEvent, char*, GError*, gpointer) -> gboolean {
                     if (NativeWindow* failed = window_of(view)) failed->engine->window_ready(*failed);
                     return FALSE;
                   }),
                   nullptr);
  window->ready = std::move(done);
  webkit_web_view_load_uri(window->view, window->request.start_url.c_str());
}

void WebKitEngine::window_ready(NativeWindow& window) {
  if (!window.ready) return;
  auto done = std::move(window.ready);
  window.ready = nullptr;
  done({});
}

// What the toolkit reports of the window: its client area's size, its position, and focus. Each is
// reported when it changes, in physical pixels.


void WebKitEngine::page_finished(NativeWindow& window) {
  if (auto* hooks = dynamic_cast<EngineHooks*>(options_.hooks.get())) hooks->page_loaded(window.view, window.label);
}

bool WebKitEngine::close_requested(NativeWindow& window) {
  return holds_open(window.label);
}

void WebKitEngine::window_destroyed(NativeWindow& window) {
  if (window.destroyed) return;
  // A window gone before its first document was still made: its creator learns that first.
  window_ready(window);
  window.destroyed = true;
  window.documents->close_all();
  window.alive.reset();
  if (window.view) g_object_set_data(G_OBJECT(window.view), kWindowKey, nullptr);
  const std::string label = window.label;
  NativeWindow* gone = &window;
  // The window's record goes once GTK has finished with its signal.
  loop_.post([this, gone, label] {
    windows_.remove_if([gone](const std::unique_ptr<NativeWindow>& held) { return held.get() == gone; });
    tell_destroyed(label);
  });
}

void WebKitEngine::query_window(const std::string& label, platform::WindowQuery query,
                                std::function<void(Result<platform::WindowReport>)> done) {
  NativeWindow* window = find(label);
  if (!window) {
    done(make_error("window not found"));
    return;
  }
  done(window->shell->report(query));
}

void WebKitEngine::set_maximized(const std::string& label, bool maximized, std::function<void(Result<void>)> done) {
  NativeWindow* window = find(label);
  if (!window) {
    done(make_error("window not found"));
    return;
  }
  window->shell->set_maximized(maximized);
  done({});
}

void WebKitEngine::toggle_devtools(const std::string& label, std::function<void(Result<void>)> done) {
  NativeWindow* window = find(label);
  if (!window) {
    done(make_error("window not found"));
    return;
  }
  done(window->shell->toggle_devtools());
}

void WebKitEngine::set_window_menu(const std::string& label, std::shared_ptr<const MenuNode> menu,
                                   std::function<void(Result<void>)> done) {
  NativeWindow* window = find(label);
  if (!window) {
    done(make_error("window not found"));
    return;
  }
  done(window->shell->set_menu_bar(*menu));
}

void WebKitEngine::popup_menu(const std::string& label, std::shared_ptr<const MenuNode> menu,
                              std::optional<PhysicalPosition> at, std::function<void(Result<void>)> done) {
  NativeWindow* window = find(label);
  if (!window) {
    done(make_error("window not found"));
    return;
  }
  // Answered once, when the menu has closed, or now when it cannot open.
  auto answer = std::make_shared<std::function<void(Result<void>)>>(std::move(done));
  auto shown = window->shell->popup(*menu, at, [answer] {
    if (*answer) std::exchange(*answer, nullptr)(Result<void>{});
  });
  if (!shown && *answer) std::exchange(*answer, nullptr)(make_error(shown.error()));
}

void WebKitEngine::shutdown() {
  for (auto& window : windows_) {
    if (!window->destroyed && window->window) gtk_widget_destroy(window->window);
  }
  // The destroyed windows' records went with their signals' tasks; what is left is unreachable.
  windows_.clear();
  contexts_->clear();
  // WebKit ends a context's web and network processes once nothing holds it; let it finish.
  while (g_main_context_pending(nullptr)) g_main_context_iteration(nullptr, FALSE);
}

}  // namespace orvanta::webkit_backend
