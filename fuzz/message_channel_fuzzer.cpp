// Arbitrary message-channel texts: parsing (the fast JSON reader against nlohmann's), dispatch and
// every form of answer script. A text that does not parse gets exactly one console error and is
// never dispatched; one that parses gets
// exactly one answer script.
#include <cstddef>
#include <cstdint>
#include <memory>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "bridge/transports/message_channel.h"
#include "fast_json_check.h"

namespace {

// The same bytes on every run, so that a crash reproduces.
orvanta::Result<void> fixed_random(std::span<std::uint8_t> buffer) {
  static std::uint32_t state = 0x9E3779B9u;
  for (std::uint8_t& byte : buffer) {
    state = state * 1664525u + 1013904223u;
    byte = static_cast<std::uint8_t>(state >> 24);
  }
  return {};
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  using namespace orvanta;
  const auto queue = std::make_shared<ChannelDataQueue>(fixed_random);
  const std::string_view text(reinterpret_cast<const char*>(data), size);
  fuzz_checks::check_fast_json(text);

  std::vector<std::string> scripts;
  bool dispatched = false;
  const Document page = Document::open(
      {"https://app.orvanta.io", "https://app.orvanta.io/#/square", true, "main", "main"},
      [&scripts](std::string script) { scripts.push_back(std::move(script)); });
  receive_message(text, SendingDocument{page, queue}, [&](CommandRequest request) {
    if (request.origin.href() != "https://app.orvanta.io/") __builtin_trap();
    dispatched = true;
    // The answer's shape follows the input so that every route is taken.
    const auto* payload = std::get_if<nlohmann::json>(&request.payload);
    if (!payload) __builtin_trap();  // this transport carries JSON only
    switch (size % 4) {
      case 0:
        request.reply.reject_text(request.command);
        break;
      case 1:
        request.reply.resolve(nlohmann::json::array({request.command, request.invoke_key}));
        break;
      case 2:
        request.reply.resolve_bytes({data, data + size});
        break;
      default:
        request.reply.resolve(request.command);
        break;
    }
  });

  if (scripts.size() != 1) __builtin_trap();
  if (!dispatched && !scripts[0].starts_with("console.error(")) __builtin_trap();
  if (dispatched && scripts[0].starts_with("console.error(")) __builtin_trap();
  if (!dispatched && queue->size() != 0) __builtin_trap();
  // The queued answer belongs to the page and goes with it.
  page.close();
  if (queue->size() != 0) __builtin_trap();
  return 0;
}
