#include "lib/command_handler.h"

#include "bridge/commands/command_arguments.h"

namespace orvanta {

std::string greet(std::string_view name) {
  std::string greeting = "Hello, ";
  greeting += name;
  greeting += "! You've been greeted from C++!";
  return greeting;
}

bool handle_command(CommandRequest&& request) {
  if (request.command != "greet") return false;
  // greet takes its name as it stands, and its type error says so.
  auto name = string_argument(request.payload, "greet", "name", "a borrowed string");
  if (!name) {
    request.reply.reject_text(name.error());
  } else {
    request.reply.resolve_text(greet(*name));
  }
  return true;
}

}  // namespace orvanta
