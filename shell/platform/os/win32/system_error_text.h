#pragma once
// System failures in the system's own words.

#include <windows.h>

#include <string>

namespace orvanta::windows_backend {

// An I/O failure: "The system cannot find the file specified. (os error 2)".
std::string os_error_text(DWORD code);

// A shell (COM) failure: the system's message for the HRESULT alone.
std::string hresult_text(HRESULT result);

}  // namespace orvanta::windows_backend
