#include "platform/os_services.h"

#include <windows.h>

#include <memory>

#include "platform/os/win32/system_error_text.h"
#include "platform/os/win32/system_function.h"
#include "platform/os/win32/wide_text.h"
#include "support/fatal_stop.h"

namespace orvanta::platform {
namespace {

struct ThreadStart {
  std::string name;
  std::function<void()> body;
};

// Debuggers and crash reports show the name; SetThreadDescription exists from Windows 10 1607 on.
void name_current_thread(const std::string& name) {
  using SetDescription = HRESULT(WINAPI*)(HANDLE, PCWSTR);
  static const auto set_description = windows_backend::system_function<SetDescription>(
      GetModuleHandleW(L"kernel32.dll"), "SetThreadDescription");
  if (set_description) set_description(GetCurrentThread(), windows_backend::to_wide(name).c_str());
}

DWORD WINAPI thread_main(void* raw) {
  std::unique_ptr<ThreadStart> start(static_cast<ThreadStart*>(raw));
  name_current_thread(start->name);
  set_current_thread_name(start->name);
  start->body();
  return 0;
}

}  // namespace

Result<void> run_on_thread(const std::string& name, std::size_t stack_bytes,
                           std::function<void()> body) {
  auto start = std::make_unique<ThreadStart>(ThreadStart{name, std::move(body)});
  // The size is the stack's reservation, not the memory committed up front.
  HANDLE thread = CreateThread(nullptr, stack_bytes, thread_main, start.get(),
                               STACK_SIZE_PARAM_IS_A_RESERVATION, nullptr);
  if (!thread) return make_error(windows_backend::os_error_text(GetLastError()));
  start.release();  // the thread owns it now
  WaitForSingleObject(thread, INFINITE);
  CloseHandle(thread);
  return {};
}

}  // namespace orvanta::platform
