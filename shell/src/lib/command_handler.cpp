#include "lib/command_handler.h"

#include "bridge/json_text.h"

namespace orvanta {
namespace {

Result<std::string> argument_text(const InvokePayload& payload, std::string_view command,
                                  std::string_view key) {
  const auto* object = std::get_if<nlohmann::json>(&payload);
  if (!object) {
    return make_error("command " + std::string(command) + " expected a value for key " +
                      std::string(key) + " but the IPC call used a bytes payload");
  }
  const auto found = object->is_object() ? object->find(key) : object->end();
  if (!object->is_object() || found == object->end()) {
    return make_error("command " + std::string(command) + " missing required key " +
                      std::string(key));
  }
  if (!found->is_string()) {
    return make_error("invalid type: " + json_kind_text(*found) + ", expected a borrowed string");
  }
  return found->get<std::string>();
}

}  // namespace

std::string greet(std::string_view name) {
  std::string greeting = "Hello, ";
  greeting += name;
  greeting += "! You've been greeted from C++!";
  return greeting;
}

Result<std::string> string_argument(const InvokePayload& payload, std::string_view command,
                                    std::string_view key) {
  auto text = argument_text(payload, command, key);
  if (!text) {
    return make_error("invalid args `" + std::string(key) + "` for command `" +
                      std::string(command) + "`: " + text.error());
  }
  return text;
}

bool handle_command(CommandRequest request) {
  if (request.command != "greet") return false;
  auto name = string_argument(request.payload, "greet", "name");
  if (!name) {
    request.reply.reject_text(name.error());
  } else {
    request.reply.resolve(greet(*name));
  }
  return true;
}

}  // namespace orvanta
