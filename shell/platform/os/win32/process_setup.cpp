// Windows has no signal for a write to a closed pipe: such a write already fails with an error.
// What the process needs first is its DPI awareness, before any window exists.

#include "platform/os_services.h"

#include "platform/os/win32/dpi_awareness.h"

namespace orvanta::platform {

void prepare_process() { windows_backend::use_per_monitor_dpi_awareness(); }

}  // namespace orvanta::platform
