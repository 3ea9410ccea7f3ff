#pragma once
// The process's DPI awareness. The manifest declares none, so the process takes per-monitor
// awareness in code before its first window: Windows then gives each window the pixels of its
// monitor instead of stretching a 96-DPI picture.

namespace orvanta::windows_backend {

// Per-monitor awareness (version 2 where the system has it); once per process, before any window.
void use_per_monitor_dpi_awareness();

}  // namespace orvanta::windows_backend
