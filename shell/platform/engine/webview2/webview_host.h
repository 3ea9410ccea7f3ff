#pragma once
// The WebView2 web view that fills one window. It is made from the window's request and prepared
// before its first navigation: settings, every document script in order, the request filters and
// the handlers for requests and messages. Each new document of the main frame is a Document of its
// own; scripts are executed in it only while it is the frame's current one, which it stops being
// as soon as the next navigation starts. Everything runs on the loop's thread; other threads reach
// the web view through the loop.

#include <functional>
#include <map>
#include <memory>
#include <string>

#include "platform/platform.h"
#include "platform/engine/webview2/frame_documents.h"
#include "platform/engine/webview2/webview2_api.h"
#include "platform/engine/webview2/webview2_provider.h"
#include "platform/engine/webview2/worker_requests.h"
#include "support/event_loop.h"
#include "support/result.h"

namespace orvanta::windows_backend {

class WebViewHost : public std::enable_shared_from_this<WebViewHost> {
 public:
  // Starts making the web view in the parent window. done is called once, on the loop's thread:
  // with success once the first navigation has started, or with the failure.
  static std::shared_ptr<WebViewHost> create(WebView2Provider& provider, EventLoop& loop, HWND parent,
                                             std::shared_ptr<const platform::WindowRequest> request,
                                             std::function<void(Result<void>)> done);
  ~WebViewHost();
  WebViewHost(const WebViewHost&) = delete;
  WebViewHost& operator=(const WebViewHost&) = delete;

  // Keeps the web view filling the parent's client area; called when the parent was resized.
  void fit_to_parent();
  // The runtime places its popups from the parent's position; called when the parent moved.
  void parent_moved();
  // Keyboard focus into the page: focusing or activating the window alone leaves it outside.
  void focus_page();
  // A minimised window's page is hidden (the runtime then throttles it, as the definition's
  // backgroundThrottling allows) and shown again on restore.
  void set_minimized(bool minimized);
  // Opens the developer tools; WebView2 has no call that closes them.
  Result<void> open_devtools();
  // Closes the web view: its documents are gone, pending requests are dropped.
  void close();

 private:
  WebViewHost(EventLoop& loop, HWND parent, std::shared_ptr<const platform::WindowRequest> request,
              std::function<void(Result<void>)> done);

  void start(WebView2Provider& provider);
  HRESULT on_environment(HRESULT result, ICoreWebView2Environment* environment);
  HRESULT on_controller(HRESULT result, ICoreWebView2Controller* controller);
  Result<void> prepare();
  void apply_settings();
  Result<void> add_filters();
  void add_worker_filters();
  Result<void> add_handlers();
  void add_document_scripts();
  void navigate();
  void fail(const std::string& text);

  HRESULT on_request(ICoreWebView2WebResourceRequestedEventArgs* args);
  HRESULT on_message(ICoreWebView2WebMessageReceivedEventArgs* args);
  DocumentFacts labels() const;
  bool serves_local_content(const std::string& url) const;
  void open_document();
  void end_document();
  void route(const platform::RequestRoute& route, WebRequest request, std::uint64_t id);
  HRESULT on_process_failed(ICoreWebView2ProcessFailedEventArgs* args);
  void respond(std::uint64_t request_id, WebResponse response);
  Document document_for(const WebRequest& request) const;
  void execute(std::uint64_t generation, std::string script, EvaluationDone done);

  EventLoop& loop_;
  HWND parent_;
  std::shared_ptr<const platform::WindowRequest> request_;
  std::function<void(Result<void>)> done_;
  ComPtr<ICoreWebView2Environment> environment_;
  ComPtr<ICoreWebView2Controller> controller_;
  ComPtr<ICoreWebView2> webview_;
  EventRegistrationToken request_token_{};
  EventRegistrationToken message_token_{};
  EventRegistrationToken content_token_{};
  EventRegistrationToken starting_token_{};
  EventRegistrationToken completed_token_{};
  std::unique_ptr<WorkerRequestTaker> worker_requests_;
  EventRegistrationToken process_token_{};
  // Renderer failures answered with a reload, counted while they come close together.
  int reloads_ = 0;
  ULONGLONG last_failure_ = 0;
  bool browser_gone_ = false;  // the runtime's objects are unusable
  EventRegistrationToken new_window_token_{};
  std::size_t scripts_pending_ = 0;
  bool devtools_enabled_ = false;
  bool filters_every_frame_ = false;  // the filters take requests of every source and frame
  Document document_;  // the main frame's current document
  std::uint64_t document_generation_ = 0;
  std::shared_ptr<FrameDocuments> frames_;
  // Requests waiting for their route's answer, by id; the runtime's objects never leave this thread.
  struct PendingRequest {
    ComPtr<ICoreWebView2WebResourceRequestedEventArgs> args;
    ComPtr<ICoreWebView2Deferral> deferral;
  };
  std::map<std::uint64_t, PendingRequest> pending_;
  std::uint64_t next_request_id_ = 0;
  bool closed_ = false;
};

}  // namespace orvanta::windows_backend
