#pragma once
// What the process needs from its very first moment, before anything can write to a stream or a
// pipe: called first thing by the start routine.

namespace orvanta::platform {

void prepare_process();

}  // namespace orvanta::platform
