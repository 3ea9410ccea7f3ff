// Arbitrary bytes as the JSON text of a window definition: the reader must answer every input with
// a definition or an error, and a definition it accepts must read the same from its parsed value.

#include <cstddef>
#include <cstdint>
#include <string_view>

#include <nlohmann/json.hpp>

#include "context/browser_arguments.h"
#include "context/window_definition_json.h"
#include "context/window_url.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string_view text(reinterpret_cast<const char*>(data), size);
  const auto definition = orvanta::read_window_definition(text);
  if (!definition) return 0;

  const auto value = nlohmann::json::parse(text);
  const auto again = orvanta::read_window_definition(value);
  if (!again || !(*again == *definition)) __builtin_trap();

  static const orvanta::Url base = orvanta::parse_url("http://orvanta.localhost/").value();
  (void)orvanta::resolve_window_url(definition->url, base);
  (void)orvanta::browser_arguments(*definition);
  return 0;
}
