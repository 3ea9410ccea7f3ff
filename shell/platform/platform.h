#pragma once
// The seam between the shell and the web view engine with its windows. The runtime sees only these
// value types and this interface (with the system's services in os_services.h); each engine keeps
// its handles in its own folder under engine/, and fills the seam in terms any engine can.

#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "bridge/requests/message_answer.h"
#include "bridge/requests/web_request.h"
#include "context/default_window_icon.h"
#include "context/folder_kind.h"
#include "context/window_definition.h"
#include "menu/menu_item.h"
#include "platform/window_query.h"
#include "support/event_loop.h"
#include "support/result.h"

namespace orvanta::platform {

// A route: requests that the program answers instead of the network, whether the engine takes them
// as a custom scheme or as intercepted URLs. Intercepted: requests for the host, http or https on the
// scheme's own port, go to the handler; the host's other spellings are failed
// (request_route_match.h decides which is which). Custom scheme: requests for "<scheme>://localhost"
// go to the handler, and the scheme's other hosts are failed.
struct RequestRoute {
  std::string host;  // lower case, such as "orvanta.localhost"
  std::string scheme;  // the same route's custom scheme, such as "orvanta"
  std::function<void(WebRequest, WebResponder)> handler;
  // A document this route served is the program's own local content; no other document is.
  bool serves_local_content = false;
};

// A text a page sent over the message channel, with the document that sent it.
struct WebMessage {
  std::string text;
  Document document;
  // Where the engine answers a message by a reply to it, which reaches only the sending document;
  // empty where answers are scripts evaluated in the document.
  MessageReply reply = {};
};

// What a web view receives before its first navigation. Every frame of the web view gets all of
// it, child frames of other sites included.
struct WebViewSetup {
  // Scripts run at the creation of every document, in this order.
  std::vector<std::string> document_scripts;
  std::vector<RequestRoute> routes;
  // Texts pages send through the engine's message port (PageAddressing::message_port).
  std::function<void(WebMessage)> on_message;
};

// How the pages of an engine reach the program; the page scripts are written for it.
struct PageAddressing {
  // Routes as true custom schemes, "<scheme>://localhost/", where the engine registers them; else as
  // the http (or https) URLs of their hosts, which the engine intercepts.
  bool custom_schemes = false;
  // A script expression for the engine's message port, read once before the page's own scripts
  // run: an object whose postMessage(text) sends one text. WebView2 has its own; the Chromium
  // backend puts one in the same place.
  std::string message_port = "window.chrome && window.chrome.webview";
  // Where the engine cannot tell which document made a request-channel request: a script
  // expression for the document's own token, which the requests carry in the document header
  // (bridge_names::kDocumentHeader). Empty where the engine tells the document itself.
  std::string document_token;
};

struct WindowRequest {
  WindowDefinition definition;
  std::string start_url;  // the definition's url, resolved
  std::string browser_arguments;
  std::optional<std::filesystem::path> data_folder;  // none: the engine's own default
  std::string app_identifier;  // the application's; names the program's taskbar group on Windows
  // The pixels stay where they are for the program's life; none: the engine's own icon.
  std::optional<WindowIcon> icon;
  WebViewSetup webview;
};

// What a program built for testing adds to a backend (pictures of pages, typed input, scripts of
// its own). Each backend defines what it accepts; the shipped program adds none.
class PlatformHooks {
 public:
  virtual ~PlatformHooks() = default;
};

struct PlatformOptions {
  // Only the test harness runs the engine without windows on screen.
  bool headless = false;
  // Browser arguments added to every window definition's.
  std::vector<std::string> extra_browser_arguments;
  std::shared_ptr<PlatformHooks> hooks;
};

// What a window went through, as the window shell learns it from the engine (never from a page's
// own scripts). Sizes and positions in physical pixels.
struct WindowEvent {
  enum class Kind { Resized, Moved, Focused, Blurred, ScaleChanged, ThemeChanged, DragEntered, DragOver, Dropped, DragLeft };
  std::string label;
  Kind kind = Kind::Resized;
  unsigned width = 0;   // Resized, ScaleChanged: the inner size
  unsigned height = 0;
  int x = 0;  // Moved: the outer position; the drag events: the pointer in the page
  int y = 0;
  std::vector<std::string> paths;  // DragEntered, Dropped: the files' paths, where the engine tells them
  double scale_factor = 1;  // ScaleChanged
  bool dark = false;        // ThemeChanged
};

// Native menus, on a platform that draws them. Every call runs on the loop's thread.
class NativeMenus {
 public:
  virtual ~NativeMenus() = default;

  // Draws the menu as the window's menu bar, in place of the one it had. The tree is read during
  // the call; a page that changes it afterwards sets it again to show the change. done is called
  // once, on the loop's thread. An unknown label fails with "window not found".
  virtual void set_window_menu(const std::string& label, std::shared_ptr<const MenuNode> menu,
                               std::function<void(Result<void>)> done) = 0;
  // Opens the menu (a menu or a submenu) as a popup at the point of the window's client area, in
  // physical pixels, or where the pointer is without one; done is called once the menu has closed.
  virtual void popup_menu(const std::string& label, std::shared_ptr<const MenuNode> menu,
                          std::optional<PhysicalPosition> at, std::function<void(Result<void>)> done) = 0;
  // Called on the loop's thread when the user activates an item of a menu drawn here, with the
  // window's label and the item's id. Predefined items do their system action instead.
  virtual void on_menu_item_activated(
      std::function<void(const std::string& label, const std::string& item_id)> handler) = 0;
};

class Platform {
 public:
  virtual ~Platform() = default;

  virtual EventLoop& event_loop() = 0;
  virtual const BaseFolderSource& folders() const = 0;
  virtual PageAddressing page_addressing() const { return {}; }

  // Builds the window and its web view, prepares the web view, then starts its first navigation.
  // Runs on the loop's thread; done is called there once.
  virtual void create_window(WindowRequest request, std::function<void(Result<void>)> done) = 0;

  // Called on the loop's thread when a window has been destroyed, with its label.
  virtual void on_window_destroyed(std::function<void(const std::string& label)> handler) = 0;

  // Called on the loop's thread for each window event.
  virtual void on_window_event(std::function<void(const WindowEvent&)> handler) = 0;
  // Called on the loop's thread when the user or the system asks to close a window, with its
  // label, before the window goes; the window stays open when the handler answers true.
  virtual void on_close_requested(std::function<bool(const std::string& label)> handler) = 0;
  // Whether the window's close requests are to be held for that handler. A platform that must
  // prepare a window before it can hold its close (the engine asks the page first) prepares only
  // these; one that sees every request may ignore it. Loop thread only.
  virtual void watch_close_requests(const std::string& label, bool watch) = 0;
  // Reports on the window with the label, as the engine and the display see it now. Runs on the
  // loop's thread; done is called there once. An unknown label fails with "window not found".
  virtual void query_window(const std::string& label, WindowQuery query,
                            std::function<void(Result<WindowReport>)> done) = 0;
  // Maximises the window or restores it from being maximised. Runs on the loop's thread; done is
  // called there once.
  virtual void set_maximized(const std::string& label, bool maximized,
                             std::function<void(Result<void>)> done) = 0;
  // Opens the web view's developer tools, or closes them when they are open. Runs on the loop's
  // thread; done is called there once.
  virtual void toggle_devtools(const std::string& label, std::function<void(Result<void>)> done) = 0;

  // The platform's native menus: a window's menu bar and popups. None where it draws none; the
  // runtime then refuses pages' requests to show one.
  virtual NativeMenus* menus() { return nullptr; }

  // Closes every window and stops the engine; waits until its processes are gone. Runs on the loop's
  // thread once its run has ended.
  virtual void shutdown() = 0;
};

std::unique_ptr<Platform> make_platform(const PlatformOptions& options);

}  // namespace orvanta::platform
