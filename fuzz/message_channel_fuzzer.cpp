// Arbitrary message-channel texts: parsing, dispatch and every form of answer script. A text that
// does not parse gets exactly one console error and is never dispatched; one that parses gets
// exactly one answer script.
#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "bridge/message_channel.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  using namespace orvanta;
  static const Url document = parse_url("https://app.orvanta.io/#/square").value();
  const auto queue = std::make_shared<ChannelDataQueue>();
  const std::string_view text(reinterpret_cast<const char*>(data), size);

  std::vector<std::string> scripts;
  bool dispatched = false;
  receive_message(
      text, {document, "main", "main"},
      Document::open({}, [&scripts](std::string script) { scripts.push_back(std::move(script)); }), queue,
      [&](CommandRequest request) {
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
  return 0;
}
