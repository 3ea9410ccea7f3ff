#include "platform/engine/webview2/drop_targets.h"

#include <ole2.h>
#include <shellapi.h>

#include <optional>
#include <utility>

#include "platform/engine/webview2/com_object.h"
#include "platform/os/win32/wide_text.h"

namespace orvanta::windows_backend {
namespace {

using platform::WindowEvent;

// Files are copied from where they are; the shell never takes them away from their program.
constexpr DWORD kFileEffect = DROPEFFECT_COPY;

class FileDropTarget final : public ComObject<IDropTarget> {
 public:
  FileDropTarget(HWND host, std::string label, std::function<void(const WindowEvent&)> report)
      : host_(host), label_(std::move(label)), report_(std::move(report)) {}

  HRESULT STDMETHODCALLTYPE DragEnter(IDataObject* data, DWORD, POINTL point, DWORD* effect) override {
    std::vector<std::string> paths = dropped_paths(data);
    carries_files_ = !paths.empty();
    set_effect(effect);
    if (carries_files_) send(WindowEvent::Kind::DragEntered, point, std::move(paths));
    return S_OK;
  }

  HRESULT STDMETHODCALLTYPE DragOver(DWORD, POINTL point, DWORD* effect) override {
    set_effect(effect);
    if (carries_files_) send(WindowEvent::Kind::DragOver, point, {});
    return S_OK;
  }

  HRESULT STDMETHODCALLTYPE DragLeave() override {
    if (std::exchange(carries_files_, false)) send(WindowEvent::Kind::DragLeft, std::nullopt, {});
    return S_OK;
  }

  HRESULT STDMETHODCALLTYPE Drop(IDataObject* data, DWORD, POINTL point, DWORD* effect) override {
    std::vector<std::string> paths = dropped_paths(data);
    carries_files_ = false;
    if (effect) *effect = paths.empty() ? DROPEFFECT_NONE : kFileEffect;
    if (!paths.empty()) send(WindowEvent::Kind::Dropped, point, std::move(paths));
    return S_OK;
  }

 private:
  void set_effect(DWORD* effect) const {
    if (!effect) return;
    const bool copy_allowed = (*effect & kFileEffect) != 0;
    *effect = carries_files_ && copy_allowed ? kFileEffect : DROPEFFECT_NONE;
  }

  void send(WindowEvent::Kind kind, std::optional<POINTL> screen, std::vector<std::string> paths) {
    if (!report_) return;
    WindowEvent event;
    event.label = label_;
    event.kind = kind;
    event.paths = std::move(paths);
    if (screen) {
      // OLE gives screen coordinates; the page's origin is the client area's corner.
      POINT point{screen->x, screen->y};
      ScreenToClient(host_, &point);
      event.x = point.x;
      event.y = point.y;
    }
    report_(event);
  }

  HWND host_;
  std::string label_;
  std::function<void(const WindowEvent&)> report_;
  bool carries_files_ = false;
};

BOOL CALLBACK collect_window(HWND window, LPARAM list) {
  reinterpret_cast<std::vector<HWND>*>(list)->push_back(window);
  return TRUE;
}

}  // namespace

std::vector<std::string> dropped_paths(IDataObject* data) {
  std::vector<std::string> paths;
  if (!data) return paths;
  FORMATETC format{CF_HDROP, nullptr, DVASPECT_CONTENT, -1, TYMED_HGLOBAL};
  STGMEDIUM medium{};
  if (FAILED(data->GetData(&format, &medium))) return paths;
  if (medium.tymed == TYMED_HGLOBAL && medium.hGlobal) {
    if (const auto drop = static_cast<HDROP>(GlobalLock(medium.hGlobal))) {
      const UINT count = DragQueryFileW(drop, 0xFFFFFFFF, nullptr, 0);
      for (UINT i = 0; i < count; ++i) {
        const UINT length = DragQueryFileW(drop, i, nullptr, 0);
        if (length == 0) continue;
        std::wstring path(length + 1, L'\0');
        path.resize(DragQueryFileW(drop, i, path.data(), length + 1));
        paths.push_back(to_utf8(path));
      }
      GlobalUnlock(medium.hGlobal);
    }
  }
  ReleaseStgMedium(&medium);
  return paths;
}

std::unique_ptr<DropOwnership> DropOwnership::take(HWND host, std::string label,
                                                   std::function<void(const WindowEvent&)> report) {
  std::unique_ptr<DropOwnership> ownership(new DropOwnership());
  std::vector<HWND> inside;
  // Every descendant, not only the direct children: the runtime nests its windows.
  EnumChildWindows(host, collect_window, reinterpret_cast<LPARAM>(&inside));
  const ComPtr<IDropTarget> target = make_com<FileDropTarget>(host, std::move(label), std::move(report));
  for (const HWND window : inside) {
    // Not every window has a target of its own; one without gets the shell's all the same, so a
    // drop never falls through to a target of the runtime's further up.
    RevokeDragDrop(window);
    if (SUCCEEDED(RegisterDragDrop(window, target.Get()))) ownership->windows_.push_back(window);
  }
  return ownership;
}

DropOwnership::~DropOwnership() {
  for (const HWND window : windows_) {
    if (IsWindow(window)) RevokeDragDrop(window);
  }
}

OleGuard::OleGuard() : initialised_(SUCCEEDED(OleInitialize(nullptr))) {}

OleGuard::~OleGuard() {
  if (initialised_) OleUninitialize();
}

}  // namespace orvanta::windows_backend
