#pragma once
// Functions looked up in a system DLL at run time, for those that older systems (or Wine) lack.

#include <windows.h>

namespace orvanta::windows_backend {

// The function of that name in the module, typed, or nullptr when the module or name is missing.
template <typename Function>
Function system_function(HMODULE module, const char* name) {
  if (!module) return nullptr;
  // The detour through void(*)() is the one cast between function pointer types that the compiler
  // accepts without a warning; GetProcAddress's own type is a placeholder anyway.
  return reinterpret_cast<Function>(reinterpret_cast<void (*)()>(GetProcAddress(module, name)));
}

// The modules of the DPI functions. user32 is loaded in every program with windows; shcore is
// loaded on first use and kept for the process's life.
inline HMODULE user32_module() { return GetModuleHandleW(L"user32.dll"); }
inline HMODULE shcore_module() {
  static HMODULE module = LoadLibraryW(L"shcore.dll");
  return module;
}

}  // namespace orvanta::windows_backend
