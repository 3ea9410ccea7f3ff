/*
 * Reads typed arguments out of a command's payload and words the rejection when one is missing or
 * wrong. The readers that take a payload go through find_value, which finds the key or fails; each
 * then checks the JSON kind before converting, since the library throws when asked for the wrong
 * kind. json_argument and borrowed_string_argument give access into the payload, which must
 * outlive the result, while the other readers return their own copies.
 */
#include "bridge/commands/command_arguments.h"

#include <cstdint>
#include <string>

#include "bridge/text/json_text.h"

namespace orvanta {

// The command comes first in the parameters but the key comes first in the text. Both are string
// views, so swapped arguments would still compile.
Error argument_error(std::string_view command, std::string_view key, const std::string& detail) {
  return make_error("invalid args `" + std::string(key) + "` for command `" + std::string(command) +
                    "`: " + detail);
}

namespace {

// Gives only the detail; callers pass it through argument_error, which adds the key and command.
std::string type_mismatch(const nlohmann::json& value, std::string_view expected) {
  return "invalid type: " + json_kind_text(value) + ", expected " + std::string(expected);
}

// The key's value, or nothing when the payload is an object without the key. Raw bytes and
// payloads that are not objects fail here: they cannot hold a key at all.
Result<const nlohmann::json*> find_value(const InvokePayload& payload, std::string_view command,
                                         std::string_view key, bool required) {
  const auto* value = std::get_if<nlohmann::json>(&payload);
  if (!value) {
    return argument_error(command, key,
                          "command " + std::string(command) + " expected a value for key " +
                              std::string(key) + " but the IPC call used a bytes payload");
  }
  // A payload that is not an object yields end() and so falls through to the failure below, even
  // for an optional key.
  const auto found = value->is_object() ? value->find(key) : value->end();
  if (found != value->end()) return &*found;
  if (!value->is_object() || required) {
    return argument_error(
        command, key,
        "command " + std::string(command) + " missing required key " + std::string(key));
  }
  // Success with a null pointer means that an optional key is absent. It cannot happen when
  // required is true, so those callers dereference without a test.
  return static_cast<const nlohmann::json*>(nullptr);
}

}  // namespace

// A key holding JSON null counts as present, so the caller gets a pointer to that null value.
Result<const nlohmann::json*> json_argument(const InvokePayload& payload, std::string_view command,
                                            std::string_view key) {
  return find_value(payload, command, key, true);
}

Result<std::string> string_argument(const InvokePayload& payload, std::string_view command,
                                    std::string_view key, std::string_view expected) {
  auto text = borrowed_string_argument(payload, command, key, expected);
  // The error already names key and command; another argument_error would repeat that prefix.
  if (!text) return make_error(text.error());
  return std::string(*text);
}

Result<std::string_view> borrowed_string_argument(const InvokePayload& payload, std::string_view command,
                                                  std::string_view key, std::string_view expected) {
  auto value = find_value(payload, command, key, true);
  if (!value) return make_error(value.error());
  if (!(*value)->is_string()) return argument_error(command, key, type_mismatch(**value, expected));
  // get_ref refers to the string inside the payload. A plain get would make a temporary and leave
  // the view dangling.
  return std::string_view((*value)->get_ref<const std::string&>());
}

Result<std::optional<std::string>> optional_string_argument(const InvokePayload& payload,
                                                            std::string_view command,
                                                            std::string_view key) {
  auto value = find_value(payload, command, key, false);
  if (!value) return make_error(value.error());
  // The pointer is tested first, as an absent key has no value to ask for null. An empty text is
  // not none: it is returned as a present, empty string.
  if (*value == nullptr || (*value)->is_null()) return std::optional<std::string>();
  if (!(*value)->is_string()) {
    return argument_error(command, key, type_mismatch(**value, "a string"));
  }
  return std::optional<std::string>((*value)->get<std::string>());
}

Result<std::vector<std::string>> string_list_argument(const InvokePayload& payload,
                                                      std::string_view command,
                                                      std::string_view key) {
  auto value = find_value(payload, command, key, true);
  if (!value) return make_error(value.error());
  if (!(*value)->is_array()) {
    return argument_error(command, key, type_mismatch(**value, "a sequence"));
  }
  std::vector<std::string> items;
  items.reserve((*value)->size());
  for (const nlohmann::json& item : **value) {
    // One item of another kind rejects the whole list, and the error names the key but not the
    // item's position. An empty array succeeds with an empty list.
    if (!item.is_string()) return argument_error(command, key, type_mismatch(item, "a string"));
    items.push_back(item.get<std::string>());
  }
  return items;
}

namespace {

// An integer of the JSON value within [0, max], or the rejection naming the wanted type.
Result<std::uint64_t> unsigned_value(const nlohmann::json& value, std::uint64_t max,
                                     std::string_view command, std::string_view key,
                                     std::string_view expected) {
  // A parsed page value that is not negative is unsigned; one built in code may be signed.
  if (value.is_number_integer() && (value.is_number_unsigned() || value.get<std::int64_t>() >= 0)) {
    // Read as unsigned only after the sign test, since -1 would otherwise wrap to a huge number.
    const auto number = value.get<std::uint64_t>();
    if (number <= max) return number;
    return argument_error(command, key,
                          "invalid value: integer `" + std::to_string(number) + "`, expected " +
                              std::string(expected));
  }
  // Only negative integers reach this branch; reading them as signed keeps the minus sign in the
  // text.
  if (value.is_number_integer()) {
    return argument_error(command, key,
                          "invalid value: integer `" + std::to_string(value.get<std::int64_t>()) +
                              "`, expected " + std::string(expected));
  }
  // Fractions end here, and so does 3.0, which the parser stores as floating point.
  return argument_error(command, key, type_mismatch(value, expected));
}

}  // namespace

Result<std::uint32_t> u32_argument(const InvokePayload& payload, std::string_view command,
                                   std::string_view key) {
  auto value = find_value(payload, command, key, true);
  if (!value) return make_error(value.error());
  auto number = unsigned_value(**value, UINT32_MAX, command, key, "u32");
  if (!number) return make_error(number.error());
  // The limit makes this cast lossless: 4294967295 passes and 4294967296 has been refused.
  return static_cast<std::uint32_t>(*number);
}

Result<std::vector<std::uint8_t>> byte_list_argument(const InvokePayload& payload,
                                                     std::string_view command,
                                                     std::string_view key) {
  auto value = find_value(payload, command, key, true);
  if (!value) return make_error(value.error());
  return byte_list_value(**value, command, key);
}

Result<std::vector<std::uint8_t>> byte_list_value(const nlohmann::json& value, std::string_view command,
                                                  std::string_view key) {
  if (!value.is_array()) return argument_error(command, key, type_mismatch(value, "a sequence"));
  std::vector<std::uint8_t> bytes;
  bytes.reserve(value.size());
  for (const nlohmann::json& item : value) {
    // With [7, 256], 7 is accepted, then 256 exceeds the limit and the whole list fails with
    // "expected u8".
    auto byte = unsigned_value(item, 255, command, key, "u8");
    if (!byte) return make_error(byte.error());
    bytes.push_back(static_cast<std::uint8_t>(*byte));
  }
  return bytes;
}

}  // namespace orvanta

namespace orvanta {

Result<double> number_argument(const InvokePayload& payload, std::string_view command,
                               std::string_view key) {
  auto value = find_value(payload, command, key, true);
  if (!value) return make_error(value.error());
  // Integers pass as well, but booleans and numeric texts do not. Whole numbers beyond 2^53 may be
  // rounded by the conversion to double.
  if (!(*value)->is_number()) return argument_error(command, key, type_mismatch(**value, "f64"));
  return (*value)->get<double>();
}

}  // namespace orvanta
