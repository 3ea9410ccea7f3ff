/*
 * Converts between UTF-8 and the task-allocated UTF-16 strings of COM, where whoever receives a
 * string frees it.
 */
#include "com_text.h"

#include <cstring>

#include "platform/os/win32/wide_text.h"

namespace orvanta::windows_backend::webview2_double {

HRESULT give_text(std::string_view utf8, LPWSTR* out) {
  if (!out) return E_POINTER;
  const std::wstring wide = to_wide(utf8);
  // The terminating null is counted too: "ab" takes three wchar_t, 6 bytes on Windows.
  const std::size_t bytes = (wide.size() + 1) * sizeof(wchar_t);
  *out = static_cast<LPWSTR>(CoTaskMemAlloc(bytes));
  if (!*out) return E_OUTOFMEMORY;
  std::memcpy(*out, wide.c_str(), bytes);
  return S_OK;
}

std::string text_of(LPCWSTR wide) { return wide ? to_utf8(wide) : std::string(); }

std::string take_text(LPWSTR owned) {
  std::string text = text_of(owned);
  // CoTaskMemFree accepts null, so a missing string needs no check.
  CoTaskMemFree(owned);
  return text;
}

}  // namespace orvanta::windows_backend::webview2_double
