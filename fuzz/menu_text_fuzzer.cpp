// Menu texts and accelerators come from pages; turning them into GTK's words must never crash,
// and an accelerator GTK gets must be one the model accepted.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string_view>

#include "menu/accelerator.h"
#include "platform/engine/webkitgtk/window/menu_accelerator.h"
#include "platform/engine/webkitgtk/window/menu_item_label.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string_view text(reinterpret_cast<const char*>(data), size);
  (void)orvanta::webkit_backend::gtk_mnemonic_text(text);
  const auto name = orvanta::webkit_backend::gtk_accelerator_name(text);
  if (static_cast<bool>(name) != static_cast<bool>(orvanta::validate_accelerator(text))) std::abort();
  if (name && name->empty()) std::abort();
  return 0;
}
