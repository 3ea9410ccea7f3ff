// Windows has no signal for a write to a closed pipe: such a write already fails with an error.
// The manifest declares no DPI awareness, so the process takes per-monitor awareness here, before
// any window exists.

#include "platform/os_services.h"

#include "platform/engine/webview2/dpi_scale.h"

namespace orvanta::platform {

void prepare_process() { windows_backend::use_per_monitor_dpi_awareness(); }

}  // namespace orvanta::platform
