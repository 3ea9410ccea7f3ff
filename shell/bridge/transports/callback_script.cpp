/*
 * Builds the script text that calls a page callback by its id, with the value embedded as an
 * expression. The functions here only return strings; running them is left to the caller.
 */
#include "bridge/transports/callback_script.h"

#include "bridge/bridge_names.h"

namespace orvanta {

std::string internals_member(std::string_view member) {
  std::string text = "window.";
  text += bridge_names::kInternalsObject;
  text += '.';
  text += member;
  return text;
}

std::string script_json_value(std::string_view json_text, std::size_t form_limit) {
  const bool structured =
      !json_text.empty() && (json_text.front() == '{' || json_text.front() == '[');
  if (!structured || json_text.size() <= kJsonParseThreshold) return std::string(json_text);
  std::string form = "JSON.parse('";
  form.reserve(json_text.size() + json_text.size() / 8 + 16);
  for (const char c : json_text) {
    // The script engine strips one level of escapes before JSON.parse sees the text, so the two
    // characters \n must be written \\n to arrive intact.
    if (c == '\\' || c == '\'') form += '\\';
    form += c;
  }
  form += "')";
  if (form.size() < form_limit) return form;
  return std::string(json_text);
}

std::string run_callback_expression(std::uint32_t id, std::string_view expression) {
  std::string script = internals_member("runCallback(");
  script += std::to_string(id);
  script += ", ";
  script += expression;
  script += ')';
  return script;
}

std::string run_callback_script(std::uint32_t id, std::string_view json_text) {
  return run_callback_expression(id, script_json_value(json_text));
}

std::string bytes_json_array(std::span<const std::uint8_t> bytes) {
  // A byte takes at most three digits and a comma, so this reservation is enough.
  std::string text;
  text.reserve(bytes.size() * 4 + 2);
  text += '[';
  for (std::size_t i = 0; i < bytes.size(); ++i) {
    if (i != 0) text += ',';
    text += std::to_string(bytes[i]);
  }
  text += ']';
  return text;
}

}  // namespace orvanta
