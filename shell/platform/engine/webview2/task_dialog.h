#pragma once
// The shell's message dialog: a task dialog without an owner window, with one OK button, that
// Escape and its close button also dismiss. Links in the content open in the user's browser and
// leave the dialog open.

#include <string>

namespace orvanta::windows_backend {

enum class DialogKind { Error, Warning, Info };

// The content may hold <a href="...">...</a> links. Returns once the dialog is dismissed.
void show_message_dialog(DialogKind kind, const std::wstring& content);

// The content of the dialog shown when no WebView2 runtime is available to the user.
std::wstring missing_runtime_content();

}  // namespace orvanta::windows_backend
