// Arbitrary requests to the request channel: the method, the command path, the bridge headers, the
// body and whether it arrived whole, through parsing, dispatch and the answer. Every request gets
// exactly one response, every response lets pages of any origin read it, and a body is parsed only
// for a request that presents the key.
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "bridge/bridge_names.h"
#include "bridge/transports/request_channel.h"
#include "fast_json_check.h"

namespace {

using namespace orvanta;

constexpr const char* kKey = "key";

// Input: a flags byte, then lines: the URL path, header lines "name:value" up to an empty line,
// and the body. Flags pick the method, add well-formed bridge headers, so that the fuzzer also
// reaches the later parsing steps, and mark the body as one the platform did not read whole.
WebRequest request_from(std::string_view input) {
  WebRequest request;
  const std::uint8_t flags = input.empty() ? 0 : static_cast<std::uint8_t>(input.front());
  if (!input.empty()) input.remove_prefix(1);
  static constexpr const char* kMethods[] = {"POST", "POST", "POST", "OPTIONS", "GET", "post"};
  request.method = kMethods[(flags & 0x7) % 6];

  const auto next_line = [&input] {
    const std::size_t end = input.find('\n');
    const std::string_view line = input.substr(0, end);
    input.remove_prefix(end == std::string_view::npos ? input.size() : end + 1);
    return line;
  };
  request.url = "http://ipc.localhost/" + std::string(next_line());
  if (flags & 0x08) {
    request.headers = {
        {"Content-Type", flags & 0x40 ? "application/octet-stream" : "application/json"},
        {bridge_names::kInvokeKeyHeader, kKey},
        {"Origin", "http://orvanta.localhost"},
        {bridge_names::kCallbackHeader, "1"},
        {bridge_names::kErrorHeader, "2"}};
  }
  while (!input.empty()) {
    const std::string_view line = next_line();
    if (line.empty()) break;
    const std::size_t colon = line.find(':');
    const std::string name(line.substr(0, colon));
    const std::string value(colon == std::string_view::npos ? "" : line.substr(colon + 1));
    // Header lines from the input come first, so they take the place of the defaults.
    request.headers.insert(request.headers.begin(), {name, value});
  }
  request.body.assign(input.begin(), input.end());
  if (flags & 0x80) {
    request.body_state = request.body.size() % 2 ? WebRequest::BodyState::unreadable
                                                 : WebRequest::BodyState::too_large;
    request.body.clear();
  }
  return request;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string_view input(reinterpret_cast<const char*>(data), size);
  const WebRequest request = request_from(input);
  fuzz_checks::check_fast_json({reinterpret_cast<const char*>(request.body.data()), request.body.size()});
  const std::uint8_t flags = size == 0 ? 0 : data[0];

  std::vector<WebResponse> responses;
  bool dispatched = false;
  serve_request_channel(
      request, {"main", "main", (flags & 0x10) == 0, nullptr, kKey},
      [&responses](WebResponse response) { responses.push_back(std::move(response)); },
      [&](CommandRequest command) {
        dispatched = true;
        if (command.window_label != "main") __builtin_trap();
        if (request.body_state != WebRequest::BodyState::complete) __builtin_trap();
        // Without the key the body stays unparsed.
        if (command.invoke_key != kKey && command.payload != InvokePayload(nlohmann::json())) {
          __builtin_trap();
        }
        // Echo what arrived, as an owner would: the command as JSON, the bytes as bytes.
        if (flags & 0x20) {
          command.reply.reject_text(command.command);
        } else if (const auto* bytes = std::get_if<std::vector<std::uint8_t>>(&command.payload)) {
          command.reply.resolve_bytes(*bytes);
        } else {
          command.reply.resolve(nlohmann::json{{"command", command.command}});
        }
        if (command.reply.resolve(1)) __builtin_trap();  // a second answer is never taken
      });

  if (responses.size() != 1) __builtin_trap();
  const WebResponse& response = responses.front();
  if (dispatched != (response.status == 200 && request.method == "POST")) __builtin_trap();
  if (response.status != 200 && response.status != 405 && response.status != 413 &&
      response.status != 500) {
    __builtin_trap();
  }
  if (response.status == 413 && request.body_state != WebRequest::BodyState::too_large) {
    __builtin_trap();
  }
  bool allow_origin = false;
  bool expose = false;
  for (const auto& header : response.headers) {
    allow_origin |= header.name == "Access-Control-Allow-Origin" && header.value == "*";
    expose |= header.name == "Access-Control-Expose-Headers" &&
              header.value == bridge_names::kOutcomeHeader;
  }
  if (!allow_origin || !expose) __builtin_trap();
  return 0;
}
