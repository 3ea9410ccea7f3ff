#include "fake_browser_windows.h"

#include <ole2.h>
#include <shellapi.h>

#include "platform/engine/webview2/com_object.h"

namespace orvanta::windows_backend::webview2_double {
namespace {

constexpr const wchar_t* kWidgetClass = L"Chrome_WidgetWin_0";
constexpr const wchar_t* kRenderWidgetClass = L"Chrome_RenderWidgetHostHWND";

// The outer window learns when it goes along with its host: DestroyWindow of the host destroys
// its children, and this one's WM_DESTROY comes while the host's destruction runs.
LRESULT CALLBACK widget_procedure(HWND window, UINT message, WPARAM wparam, LPARAM lparam) {
  if (message == WM_DESTROY) {
    if (auto* gone = reinterpret_cast<std::function<void()>*>(GetWindowLongPtrW(window, GWLP_USERDATA))) {
      SetWindowLongPtrW(window, GWLP_USERDATA, 0);
      (*gone)();
    }
  }
  return DefWindowProcW(window, message, wparam, lparam);
}

void register_class(const wchar_t* name, WNDPROC procedure = DefWindowProcW) {
  WNDCLASSEXW window_class{};
  window_class.cbSize = sizeof window_class;
  window_class.lpfnWndProc = procedure;
  window_class.hInstance = GetModuleHandleW(nullptr);
  window_class.lpszClassName = name;
  RegisterClassExW(&window_class);  // a second registration fails harmlessly
}

// The page's side of a drop: the runtime hands the files to the page, which is what a host that
// owns drops must prevent. Every call is written down as the page's.
class PageDropTarget final : public ComObject<IDropTarget> {
 public:
  PageDropTarget(DoubleContext context, std::size_t index) : context_(std::move(context)), index_(index) {}

  HRESULT STDMETHODCALLTYPE DragEnter(IDataObject*, DWORD, POINTL, DWORD* effect) override {
    return take("DragEnter", effect);
  }
  HRESULT STDMETHODCALLTYPE DragOver(DWORD, POINTL, DWORD* effect) override { return take("DragOver", effect); }
  HRESULT STDMETHODCALLTYPE DragLeave() override { return take("DragLeave", nullptr); }
  HRESULT STDMETHODCALLTYPE Drop(IDataObject*, DWORD, POINTL, DWORD* effect) override { return take("Drop", effect); }

 private:
  HRESULT take(const char* call, DWORD* effect) {
    if (effect) *effect = DROPEFFECT_COPY;
    context_.journal->change(
        [&](JournalData& data) { data.webviews.at(index_).page_drag_calls.emplace_back(call); });
    return S_OK;
  }

  DoubleContext context_;
  std::size_t index_;
};

HWND make_child(const wchar_t* class_name, HWND parent, WNDPROC procedure = DefWindowProcW) {
  register_class(class_name, procedure);
  RECT client{};
  GetClientRect(parent, &client);
  return CreateWindowExW(0, class_name, L"", WS_CHILD | WS_VISIBLE | WS_CLIPSIBLINGS, 0, 0, client.right,
                         client.bottom, parent, nullptr, GetModuleHandleW(nullptr), nullptr);
}

}  // namespace

FakeBrowserWindows::FakeBrowserWindows(DoubleContext context, std::size_t index, HWND host,
                                       std::function<void()> parent_destroyed)
    : context_(std::move(context)), index_(index), parent_destroyed_(std::move(parent_destroyed)) {
  // The runtime's windows take drops through OLE, which it initialises on its thread itself.
  OleInitialize(nullptr);
  widget_ = make_child(kWidgetClass, host, widget_procedure);
  if (widget_ && parent_destroyed_) SetWindowLongPtrW(widget_, GWLP_USERDATA, reinterpret_cast<LONG_PTR>(&parent_destroyed_));
  if (widget_) render_widget_ = make_child(kRenderWidgetClass, widget_);
  for (const HWND window : {widget_, render_widget_}) {
    if (!window) continue;
    // Without a display (the double's own tests) OLE takes no targets; there is nothing to drop on.
    RegisterDragDrop(window, make_com<PageDropTarget>(context_, index_).Get());
  }
}

FakeBrowserWindows::~FakeBrowserWindows() { destroy(); }

void FakeBrowserWindows::place(const RECT& bounds) {
  if (!widget_) return;
  MoveWindow(widget_, bounds.left, bounds.top, bounds.right - bounds.left, bounds.bottom - bounds.top, FALSE);
  if (render_widget_) MoveWindow(render_widget_, 0, 0, bounds.right - bounds.left, bounds.bottom - bounds.top, FALSE);
}

void FakeBrowserWindows::focus() {
  if (render_widget_) SetFocus(render_widget_);
}

void FakeBrowserWindows::destroy() {
  // Going with the controller, not with the host.
  if (widget_ && IsWindow(widget_)) SetWindowLongPtrW(widget_, GWLP_USERDATA, 0);
  for (HWND* window : {&render_widget_, &widget_}) {
    if (!*window) continue;
    // Whatever target is registered there now, the runtime's or one a host put in its place.
    if (IsWindow(*window)) {
      RevokeDragDrop(*window);
      DestroyWindow(*window);
    }
    *window = nullptr;
  }
}

HWND render_widget_of(HWND host) {
  const HWND widget = FindWindowExW(host, nullptr, kWidgetClass, nullptr);
  return widget ? FindWindowExW(widget, nullptr, kRenderWidgetClass, nullptr) : nullptr;
}

bool page_has_focus(HWND host) {
  const HWND focused = GetFocus();
  return focused && focused == render_widget_of(host);
}

}  // namespace orvanta::windows_backend::webview2_double
