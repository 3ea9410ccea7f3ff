#pragma once
// The shell owns what is dropped on a window's web view. A windowed WebView2 registers OLE drop
// targets on the windows it puts inside the host window, and those hand dropped files to the page.
// Taking over visits every window inside the host, revokes whatever target is registered there and
// registers the shell's own, which reads the dropped files (CF_HDROP) and reports the drag as the
// portable drag events, with the pointer in the host's client area in physical pixels.

#include <windows.h>
#include <ole2.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "platform/platform.h"

namespace orvanta::windows_backend {

// The paths a data object carries as CF_HDROP, in UTF-8; none when it carries no files.
std::vector<std::string> dropped_paths(IDataObject* data);

class DropOwnership {
 public:
  // Takes over every window inside the host as it is now; the host's thread must have OLE
  // initialised (OleGuard). Reports go to `report`, on that thread.
  static std::unique_ptr<DropOwnership> take(HWND host, std::string label,
                                             std::function<void(const platform::WindowEvent&)> report);
  ~DropOwnership();  // the shell's targets are revoked from the windows that still exist
  DropOwnership(const DropOwnership&) = delete;
  DropOwnership& operator=(const DropOwnership&) = delete;

  // How many windows carry the shell's target.
  std::size_t windows() const { return windows_.size(); }

 private:
  DropOwnership() = default;
  std::vector<HWND> windows_;
};

// OLE for the calling thread (drag and drop needs more than COM), for as long as the guard lives.
class OleGuard {
 public:
  OleGuard();
  ~OleGuard();
  OleGuard(const OleGuard&) = delete;
  OleGuard& operator=(const OleGuard&) = delete;

 private:
  bool initialised_;
};

}  // namespace orvanta::windows_backend
