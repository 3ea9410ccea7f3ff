// Windows has no signal for a write to a closed pipe: such a write already fails with an error.

#include "platform/process_setup.h"

namespace orvanta::platform {

void prepare_process() {}

}  // namespace orvanta::platform
