/*
 * Words Windows error codes as UTF-8 text. Both public functions ask the system for its message
 * first and fall back to "Unknown error" with the code, so neither returns an empty string.
 */
#include "platform/os/win32/system_error_text.h"

#include <cstdio>

#include "platform/os/win32/wide_text.h"

namespace orvanta::windows_backend {
namespace {

// The system's message for a code, without the line break it ends with; empty when it has none.
std::string system_message(DWORD code) {
  wchar_t* buffer = nullptr;
  // With ALLOCATE_BUFFER the system allocates the text and stores its address in buffer, hence the
  // cast; IGNORE_INSERTS leaves placeholders such as %1 as they are, since no arguments are
  // passed.
  const DWORD length = FormatMessageW(
      FORMAT_MESSAGE_ALLOCATE_BUFFER | FORMAT_MESSAGE_FROM_SYSTEM | FORMAT_MESSAGE_IGNORE_INSERTS,
      nullptr, code, 0, reinterpret_cast<wchar_t*>(&buffer), 0, nullptr);
  if (length == 0 || !buffer) return {};
  std::wstring message(buffer, length);
  LocalFree(buffer);
  while (!message.empty() && (message.back() == L'\r' || message.back() == L'\n' || message.back() == L' ')) {
    message.pop_back();
  }
  return to_utf8(message);
}

}  // namespace

std::string os_error_text(DWORD code) {
  std::string message = system_message(code);
  if (message.empty()) message = "Unknown error";
  return message + " (os error " + std::to_string(code) + ")";
}

std::string hresult_text(HRESULT result) {
  const DWORD code = static_cast<DWORD>(result);
  std::string message = system_message(code);
  if (!message.empty()) return message;
  char hex[16];
  // Pads to eight digits, so 0x2A would read 0x0000002A; ten characters and the terminator fit in
  // the 16.
  std::snprintf(hex, sizeof hex, "0x%08lX", static_cast<unsigned long>(code));
  return std::string("Unknown error ") + hex;
}

}  // namespace orvanta::windows_backend
