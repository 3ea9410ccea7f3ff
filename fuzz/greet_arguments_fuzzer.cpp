// Arbitrary greet payloads, as JSON when the input parses and as raw bytes otherwise. Every call
// is answered exactly once, with the greeting or with the argument-error text.
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "bridge/requests/invoke_outcome.h"
#include "lib/command_handler.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  using namespace orvanta;
  std::vector<InvokeOutcome> answers;
  CommandRequest request;
  request.command = "greet";
  request.reply = ReplyChannel([&answers](InvokeOutcome outcome) { answers.push_back(outcome); });
  auto parsed = nlohmann::json::parse(data, data + size, nullptr, false);
  if (parsed.is_discarded()) {
    request.payload = std::vector<std::uint8_t>(data, data + size);
  } else {
    request.payload = std::move(parsed);
  }
  if (!handle_command(std::move(request))) __builtin_trap();
  if (answers.size() != 1) __builtin_trap();

  const InvokeOutcome& answer = answers.front();
  const auto text = nlohmann::json::parse(answer.json_text).get<std::string>();
  const std::string expected_start =
      answer.is_rejected() ? "invalid args `name` for command `greet`: " : "Hello, ";
  if (!text.starts_with(expected_start)) __builtin_trap();
  return 0;
}
