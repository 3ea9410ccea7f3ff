/*
 * Builds the outcomes that settle a request, turning values into JSON text at once so that
 * transports need no writer of their own. When the writer fails, the outcome becomes a rejection
 * carrying its error text; raw bytes skip the writer.
 */
#include "bridge/requests/invoke_outcome.h"

#include "bridge/text/json_text.h"

namespace orvanta {

InvokeOutcome InvokeOutcome::resolved(const nlohmann::json& value) {
  auto text = write_json(value);
  if (!text) return rejected_text(text.error());
  return InvokeOutcome{Kind::ResolvedJson, std::move(text).value(), {}};
}

InvokeOutcome InvokeOutcome::resolved_text(std::string_view text) {
  auto written = write_json_string(text);
  if (!written) return rejected_text(written.error());
  return InvokeOutcome{Kind::ResolvedJson, std::move(written).value(), {}};
}

InvokeOutcome InvokeOutcome::resolved_owned_text(std::string text) {
  auto written = write_json_string_in_place(std::move(text));
  if (!written) return rejected_text(written.error());
  return InvokeOutcome{Kind::ResolvedJson, std::move(written).value(), {}};
}

InvokeOutcome InvokeOutcome::resolved_bytes(std::vector<std::uint8_t> bytes) {
  return InvokeOutcome{Kind::ResolvedBytes, {}, std::move(bytes)};
}

InvokeOutcome InvokeOutcome::rejected(const nlohmann::json& error) {
  auto text = write_json(error);
  if (!text) return rejected_text(text.error());
  return InvokeOutcome{Kind::Rejected, std::move(text).value(), {}};
}

// The end of every fallback above: json_string_literal gives its text directly, with no error to
// handle, so a failed write cannot lead to another.
InvokeOutcome InvokeOutcome::rejected_text(std::string_view text) {
  return InvokeOutcome{Kind::Rejected, json_string_literal(text), {}};
}

}  // namespace orvanta
