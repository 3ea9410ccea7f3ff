#pragma once
// The one answer to a command request: resolved with JSON text, resolved with raw bytes, or
// rejected with an error value. JSON here is always text that the JSON writer produced, so the
// transports may put it into scripts as it stands.

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include <nlohmann/json.hpp>

namespace orvanta {

struct InvokeOutcome {
  enum class Kind { ResolvedJson, ResolvedBytes, Rejected };

  Kind kind = Kind::ResolvedJson;
  std::string json_text;  // the resolved value, or the error value; empty for bytes
  std::vector<std::uint8_t> bytes;

  // A value the JSON writer cannot write (a string that is not UTF-8) turns into a rejection with
  // the writer's error text, so an owner's mistake still settles the page's promise.
  static InvokeOutcome resolved(const nlohmann::json& value);
  // Resolved with a JSON string, as resolved() of that string would be.
  static InvokeOutcome resolved_text(std::string_view text);
  // The same, written in the text's own buffer where it can be (write_json_string_in_place).
  static InvokeOutcome resolved_owned_text(std::string text);
  static InvokeOutcome resolved_bytes(std::vector<std::uint8_t> bytes);
  static InvokeOutcome rejected(const nlohmann::json& error);
  // The usual rejection: the error value is a JSON string.
  static InvokeOutcome rejected_text(std::string_view text);

  bool is_rejected() const { return kind == Kind::Rejected; }
  friend bool operator==(const InvokeOutcome&, const InvokeOutcome&) = default;
};

}  // namespace orvanta
