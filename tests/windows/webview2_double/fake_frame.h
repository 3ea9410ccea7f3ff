#pragma once
// A child frame of a web view (an iframe of its page, or an iframe inside one), as
// ICoreWebView2Frame7 gives it. Its calls
// are recorded as the frame's own; the driver raises the frame's side (a new document, a message,
// its removal) through the web view that made it, on the web view's thread. Once the frame is
// destroyed, or its web view closed, a call fails as the runtime's do and is written down as a
// misuse; removing a handler stays allowed, as a Destroyed handler does that.

#include <cstddef>
#include <cstdint>
#include <string>

#include "double_context.h"
#include "event_handlers.h"
#include "later_interfaces.h"
#include "platform/engine/webview2/com_object.h"

namespace orvanta::windows_backend::webview2_double {

class FakeFrame final : public FrameLaterVersions, public HandlerCalls<FakeFrame> {
 public:
  FakeFrame(DoubleContext context, std::size_t webview, std::size_t index, std::string name)
      : context_(std::move(context)), webview_(webview), index_(index), name_(std::move(name)) {}

  // The frame's side, called on the web view's thread.
  // Each is false when the frame is gone (destroyed, or its web view closed), and then does nothing.
  // NavigationStarting with the URL: the frame's document is leaving.
  bool begin_navigation(const std::string& url, std::uint64_t navigation);
  // Then ContentLoading: the frame has its new document. False when no navigation was begun.
  bool commit_navigation();
  // A frame made inside this one: this frame's FrameCreated (ICoreWebView2Frame7).
  void raise_child_created(ICoreWebView2Frame* child);
  bool live() const { return !closed_ && !destroyed_; }
  // A text the frame's current document posted.
  bool raise_web_message(const std::string& text);
  // The frame left its page: Destroyed, and every later call is refused.
  bool destroy();
  // Its web view was closed: the handlers are let go, and no event is raised.
  void close();

  // ICoreWebView2Frame7 extends _6 down to ICoreWebView2Frame, which the runtime answers for too.
  HRESULT STDMETHODCALLTYPE QueryInterface(REFIID id, void** out) override;

  HRESULT STDMETHODCALLTYPE get_Name(LPWSTR* name) override;
  HRESULT STDMETHODCALLTYPE add_NameChanged(ICoreWebView2FrameNameChangedEventHandler*, EventRegistrationToken*) override { return E_NOTIMPL; }
  HRESULT STDMETHODCALLTYPE remove_NameChanged(EventRegistrationToken) override { return E_NOTIMPL; }
  HRESULT STDMETHODCALLTYPE AddHostObjectToScriptWithOrigins(LPCWSTR, VARIANT*, UINT32, LPCWSTR*) override { return E_NOTIMPL; }
  HRESULT STDMETHODCALLTYPE RemoveHostObjectFromScript(LPCWSTR) override { return E_NOTIMPL; }
  HRESULT STDMETHODCALLTYPE add_Destroyed(ICoreWebView2FrameDestroyedEventHandler* handler, EventRegistrationToken* token) override;
  HRESULT STDMETHODCALLTYPE remove_Destroyed(EventRegistrationToken token) override;
  HRESULT STDMETHODCALLTYPE IsDestroyed(BOOL*) override { return E_NOTIMPL; }

  HRESULT STDMETHODCALLTYPE add_NavigationStarting(ICoreWebView2FrameNavigationStartingEventHandler* handler, EventRegistrationToken* token) override;
  HRESULT STDMETHODCALLTYPE remove_NavigationStarting(EventRegistrationToken token) override;
  HRESULT STDMETHODCALLTYPE add_ContentLoading(ICoreWebView2FrameContentLoadingEventHandler* handler, EventRegistrationToken* token) override;
  HRESULT STDMETHODCALLTYPE remove_ContentLoading(EventRegistrationToken token) override;
  HRESULT STDMETHODCALLTYPE add_NavigationCompleted(ICoreWebView2FrameNavigationCompletedEventHandler*, EventRegistrationToken*) override { return E_NOTIMPL; }
  HRESULT STDMETHODCALLTYPE remove_NavigationCompleted(EventRegistrationToken) override { return E_NOTIMPL; }
  HRESULT STDMETHODCALLTYPE add_DOMContentLoaded(ICoreWebView2FrameDOMContentLoadedEventHandler*, EventRegistrationToken*) override { return E_NOTIMPL; }
  HRESULT STDMETHODCALLTYPE remove_DOMContentLoaded(EventRegistrationToken) override { return E_NOTIMPL; }
  HRESULT STDMETHODCALLTYPE ExecuteScript(LPCWSTR script, ICoreWebView2ExecuteScriptCompletedHandler* handler) override;
  HRESULT STDMETHODCALLTYPE PostWebMessageAsJson(LPCWSTR) override { return E_NOTIMPL; }
  HRESULT STDMETHODCALLTYPE PostWebMessageAsString(LPCWSTR) override { return E_NOTIMPL; }
  HRESULT STDMETHODCALLTYPE add_WebMessageReceived(ICoreWebView2FrameWebMessageReceivedEventHandler* handler, EventRegistrationToken* token) override;
  HRESULT STDMETHODCALLTYPE remove_WebMessageReceived(EventRegistrationToken token) override;
  // ICoreWebView2Frame7: frames made inside this one.
  HRESULT STDMETHODCALLTYPE add_FrameCreated(ICoreWebView2FrameChildFrameCreatedEventHandler* handler, EventRegistrationToken* token) override;
  HRESULT STDMETHODCALLTYPE remove_FrameCreated(EventRegistrationToken token) override;

 private:
  // Whether a call may go on: on the web view's thread, while the frame and its web view live.
  bool usable(const char* method, HRESULT& failure);
  // The same for removing a handler, which only the wrong thread refuses.
  bool may_remove(const char* method, HRESULT& failure);
  void record(std::string call);
  friend class HandlerCalls<FakeFrame>;

  DoubleContext context_;
  std::size_t webview_;
  std::size_t index_;
  std::string name_;
  bool destroyed_ = false;
  bool closed_ = false;
  // From NavigationStarting to ContentLoading the frame has no document to run a script in.
  bool loading_ = true;
  std::string pending_url_;
  std::uint64_t pending_navigation_ = 0;
  EventHandlers<ICoreWebView2FrameNavigationStartingEventHandler> navigation_starting_;
  EventHandlers<ICoreWebView2FrameContentLoadingEventHandler> content_loading_;
  EventHandlers<ICoreWebView2FrameWebMessageReceivedEventHandler> web_message_received_;
  EventHandlers<ICoreWebView2FrameDestroyedEventHandler> destroyed_handlers_;
  EventHandlers<ICoreWebView2FrameChildFrameCreatedEventHandler> child_created_;
};

}  // namespace orvanta::windows_backend::webview2_double
