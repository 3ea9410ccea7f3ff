/*
 * Plays an OLE file drag by calling a window's registered drop target directly. The search starts
 * at the window under the pointer and climbs its parents; without a target the outcome stays at
 * its defaults. Otherwise the target gets DragEnter, DragOver and then Drop or DragLeave, with one
 * data object serving the whole drag. That object builds a fresh CF_HDROP block for each
 * successful GetData, and the effects the target writes back form the outcome.
 */
#include "fake_file_drag.h"

#include <ole2.h>
#include <shlobj.h>

#include <cstring>

#include "platform/engine/webview2/com_object.h"

namespace orvanta::windows_backend::webview2_double {
namespace {

// DROPFILES followed by the wide paths, each ended by a zero, and one more zero.
HGLOBAL drop_files_block(const std::vector<std::wstring>& paths) {
  // Starts at 1 for the closing zero. For paths of 4 and 5 characters the sum is 1 + 5 + 6 = 12,
  // or 24 bytes after the header, as wchar_t has two bytes on Windows.
  std::size_t characters = 1;
  for (const auto& path : paths) characters += path.size() + 1;
  const std::size_t bytes = sizeof(DROPFILES) + characters * sizeof(wchar_t);
  // The zero fill supplies the closing zero, which the loop below does not write, and clears the
  // header fields not set here.
  const HGLOBAL block = GlobalAlloc(GMEM_MOVEABLE | GMEM_ZEROINIT, bytes);
  if (!block) return nullptr;
  auto* header = static_cast<DROPFILES*>(GlobalLock(block));
  // pFiles is a byte offset from the start of the header, not a pointer.
  header->pFiles = sizeof(DROPFILES);
  header->fWide = TRUE;
  auto* text = reinterpret_cast<wchar_t*>(reinterpret_cast<char*>(header) + sizeof(DROPFILES));
  for (const auto& path : paths) {
    // The extra character copies the path's own ending zero, so the next path starts right behind
    // it.
    std::memcpy(text, path.c_str(), (path.size() + 1) * sizeof(wchar_t));
    text += path.size() + 1;
  }
  GlobalUnlock(block);
  return block;
}

// What a file manager offers: the files as CF_HDROP in global memory, nothing else.
class FileDataObject final : public ComObject<IDataObject> {
 public:
  explicit FileDataObject(std::vector<std::wstring> paths) : paths_(std::move(paths)) {}

  HRESULT STDMETHODCALLTYPE GetData(FORMATETC* format, STGMEDIUM* medium) override {
    if (!format || !medium) return E_INVALIDARG;
    // Refuses an unsuitable format before the medium is touched.
    if (const HRESULT can = QueryGetData(format); FAILED(can)) return can;
    medium->tymed = TYMED_HGLOBAL;
    medium->hGlobal = drop_files_block(paths_);
    // With no release object, the receiver's ReleaseStgMedium frees the block. Each call therefore
    // needs a block of its own.
    medium->pUnkForRelease = nullptr;
    return medium->hGlobal ? S_OK : E_OUTOFMEMORY;
  }
  HRESULT STDMETHODCALLTYPE GetDataHere(FORMATETC*, STGMEDIUM*) override { return E_NOTIMPL; }
  HRESULT STDMETHODCALLTYPE QueryGetData(FORMATETC* format) override {
    if (!format) return E_INVALIDARG;
    if (format->cfFormat != CF_HDROP || format->dwAspect != DVASPECT_CONTENT) return DV_E_FORMATETC;
    // tymed is a set of bits: a caller may offer several media, and global memory among them is
    // enough.
    return (format->tymed & TYMED_HGLOBAL) ? S_OK : DV_E_TYMED;
  }
  HRESULT STDMETHODCALLTYPE GetCanonicalFormatEtc(FORMATETC*, FORMATETC* out) override {
    if (out) out->ptd = nullptr;
    return E_NOTIMPL;
  }
  HRESULT STDMETHODCALLTYPE SetData(FORMATETC*, STGMEDIUM*, BOOL) override { return E_NOTIMPL; }
  HRESULT STDMETHODCALLTYPE EnumFormatEtc(DWORD, IEnumFORMATETC**) override { return E_NOTIMPL; }
  HRESULT STDMETHODCALLTYPE DAdvise(FORMATETC*, DWORD, IAdviseSink*, DWORD*) override { return OLE_E_ADVISENOTSUPPORTED; }
  HRESULT STDMETHODCALLTYPE DUnadvise(DWORD) override { return OLE_E_ADVISENOTSUPPORTED; }
  HRESULT STDMETHODCALLTYPE EnumDAdvise(IEnumSTATDATA**) override { return OLE_E_ADVISENOTSUPPORTED; }

 private:
  std::vector<std::wstring> paths_;
};

// OLE keeps a window's registered target in this property, on Windows and under Wine alike; it is
// how DoDragDrop finds the target under the pointer.
IDropTarget* registered_target(HWND window) {
  // Gives null when the window lacks the property, which sends the search on to its parent. The
  // pointer is borrowed; the caller's ComPtr takes the reference.
  return static_cast<IDropTarget*>(GetPropW(window, L"OleDropTargetInterface"));
}

}  // namespace

DragOutcome drag_files(HWND under_pointer, const std::vector<std::wstring>& paths, POINT screen, DragEnd end) {
  DragOutcome outcome;
  ComPtr<IDropTarget> target;
  for (HWND window = under_pointer; window && !target; window = GetAncestor(window, GA_PARENT)) {
    target = registered_target(window);
  }
  if (!target) return outcome;
  outcome.found_target = true;
  const ComPtr<IDataObject> data = make_com<FileDataObject>(paths);
  const DWORD allowed = DROPEFFECT_COPY | DROPEFFECT_MOVE | DROPEFFECT_LINK;
  POINTL point{screen.x, screen.y};
  // The effect goes in as what the source allows and comes out as what the target chose, so it is
  // set afresh before each call.
  outcome.enter_effect = allowed;
  target->DragEnter(data.Get(), MK_LBUTTON, point, &outcome.enter_effect);
  point.x += 1;
  point.y += 1;
  outcome.over_effect = allowed;
  target->DragOver(MK_LBUTTON, point, &outcome.over_effect);
  if (end == DragEnd::Leave) {
    target->DragLeave();
  } else {
    outcome.drop_effect = allowed;
    // The key state is 0 because a drop happens when the left button is let go; the earlier calls
    // report it held.
    target->Drop(data.Get(), 0, point, &outcome.drop_effect);
  }
  return outcome;
}

}  // namespace orvanta::windows_backend::webview2_double
