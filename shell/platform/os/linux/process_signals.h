#pragma once
// Signal dispositions the whole process needs from its first moment.

namespace orvanta::linux_backend {

// A write to a pipe whose reader is gone (the browser's DevTools pipe after it died, a standard
// error stream nobody reads) fails with EPIPE instead of ending the process by signal. Children
// we start get the default disposition back.
void ignore_broken_pipes();

}  // namespace orvanta::linux_backend
