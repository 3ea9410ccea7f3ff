#pragma once
// Menu accelerators in GTK's own notation ("<Primary><Shift>s"), which gtk_accelerator_parse reads.
// Pure text: the fuzz target and the unit tests need no display.

#include <string>
#include <string_view>

#include "support/result.h"

namespace orvanta::webkit_backend {

// The accelerator as the menu model validated it ("CmdOrCtrl+Shift+S"); anything the model would
// refuse is refused here too, with the model's text.
Result<std::string> gtk_accelerator_name(std::string_view accelerator);

}  // namespace orvanta::webkit_backend
