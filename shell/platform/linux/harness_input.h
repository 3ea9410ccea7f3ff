#pragma once
// Test harness only: a page asks for keyboard input as if the user typed it, so end-to-end tests
// can show what the browser itself does with keys (a form submitted by Enter). The shipped program
// never exposes the binding.

#include <string>

#include "platform/linux/devtools_connection.h"

namespace orvanta::linux_backend {

inline constexpr const char* kHarnessInputBinding = "__orvantaHarnessInput";

// payload: JSON {"text": inserted as typed, "key": "Enter" pressed after it}; either may be left out.
void send_harness_input(DevToolsConnection& devtools, const std::string& session_id,
                        const std::string& payload);

}  // namespace orvanta::linux_backend
