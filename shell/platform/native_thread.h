#pragma once

#include <cstddef>
#include <functional>
#include <string>

#include "support/result.h"

namespace orvanta::platform {

// Runs body on a new named thread with the given stack reservation and waits for it. Fails with the
// system's error text when the thread cannot be created.
Result<void> run_on_thread(const std::string& name, std::size_t stack_bytes,
                           std::function<void()> body);

}  // namespace orvanta::platform
