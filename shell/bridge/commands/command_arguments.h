#pragma once
// Arguments taken out of a command's payload by key. A failure's text is the whole rejection the
// page receives: "invalid args `" + key + "` for command `" + command + "`: " + what was wrong.

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "bridge/requests/command_request.h"
#include "support/result.h"

namespace orvanta {

// The rejection for an argument that is present but wrong.
Error argument_error(std::string_view command, std::string_view key, const std::string& detail);

// A required value of any type, for a command that reads it itself.
Result<const nlohmann::json*> json_argument(const InvokePayload& payload, std::string_view command,
                                            std::string_view key);

// A required text. `expected` names the wanted type in the type-mismatch text ("a string").
Result<std::string> string_argument(const InvokePayload& payload, std::string_view command,
                                    std::string_view key, std::string_view expected = "a string");

// The same text seen where it lies in the payload, for a command that only reads it; the view
// lasts as long as the payload.
Result<std::string_view> borrowed_string_argument(const InvokePayload& payload, std::string_view command,
                                                  std::string_view key, std::string_view expected = "a string");

// An optional text: null and an absent key both give none.
Result<std::optional<std::string>> optional_string_argument(const InvokePayload& payload,
                                                            std::string_view command,
                                                            std::string_view key);

// A required array of texts.
Result<std::vector<std::string>> string_list_argument(const InvokePayload& payload,
                                                      std::string_view command,
                                                      std::string_view key);

// A required unsigned 32-bit integer ("u32" in the type-mismatch text).
Result<std::uint32_t> u32_argument(const InvokePayload& payload, std::string_view command,
                                   std::string_view key);

// The same for a value already at hand (a payload that is the list itself); errors name key.
Result<std::vector<std::uint8_t>> byte_list_value(const nlohmann::json& value, std::string_view command,
                                                  std::string_view key);

// A required array of integers from 0 to 255, as pages send a Uint8Array or ArrayBuffer inside an
// argument object.
Result<std::vector<std::uint8_t>> byte_list_argument(const InvokePayload& payload,
                                                     std::string_view command,
                                                     std::string_view key);

// A required number, whole or not ("f64" in the type-mismatch text).
Result<double> number_argument(const InvokePayload& payload, std::string_view command,
                               std::string_view key);

}  // namespace orvanta
