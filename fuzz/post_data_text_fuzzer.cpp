// Arbitrary DevTools messages through the scan that empties a request body's text before parsing:
// it never reads past the message, and whatever the parser would have made of the message, it
// makes the same of the scanned one, but for that text.
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include <nlohmann/json.hpp>

#include "platform/engine/chromium/post_data_text.h"

namespace {

// Every string "postData" of an object two levels below the top, emptied.
void empty_post_data(nlohmann::json& value, int depth) {
  if (value.is_object() && depth == 3) {
    if (const auto found = value.find("postData"); found != value.end() && found->is_string()) *found = "";
  }
  if (value.is_structured()) {
    for (auto& child : value) empty_post_data(child, depth + 1);
  }
}

void check(std::string_view message) {
  const auto scanned = orvanta::linux_backend::without_post_data_text(message);
  if (!scanned) return;
  if (scanned->size() >= message.size()) __builtin_trap();
  auto before = nlohmann::json::parse(message, nullptr, false);
  if (before.is_discarded()) return;
  auto after = nlohmann::json::parse(*scanned, nullptr, false);
  if (after.is_discarded()) __builtin_trap();
  empty_post_data(before, 1);
  empty_post_data(after, 1);
  if (before != after) __builtin_trap();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string_view input(reinterpret_cast<const char*>(data), size);
  check(input);
  // Random bytes seldom hold the key, so the input is also tried as what follows it.
  check(std::string(R"({"params":{"request":{"postData":)") + std::string(input));
  return 0;
}
