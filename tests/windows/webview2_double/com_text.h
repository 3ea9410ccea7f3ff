#pragma once
// Texts across the WebView2 interfaces: the caller owns every string it is given and frees it
// with CoTaskMemFree, as it does the runtime's.

#include <windows.h>
#include <objbase.h>

#include <string>
#include <string_view>

namespace orvanta::windows_backend::webview2_double {

// A CoTaskMemAlloc'd UTF-16 copy of the UTF-8 text.
HRESULT give_text(std::string_view utf8, LPWSTR* out);

// The UTF-8 text of a caller's string; empty for none.
std::string text_of(LPCWSTR wide);

// The UTF-8 text of a string handed over by a callee, which is freed.
std::string take_text(LPWSTR owned);

}  // namespace orvanta::windows_backend::webview2_double
