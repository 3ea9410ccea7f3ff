#include "lib/command_handler.h"

#include "bridge/commands/command_arguments.h"

namespace orvanta {

std::string greet(std::string_view name) {
  constexpr std::string_view head = "Hello, ", tail = "! You've been greeted from C++!";
  // Sized once: a long name is copied a single time, not again when the tail outgrows the buffer.
  // The two bytes over are for the quotes of the answer's JSON text, which is then written in place.
  std::string greeting;
  greeting.reserve(head.size() + name.size() + tail.size() + 2);
  greeting += head;
  greeting += name;
  greeting += tail;
  return greeting;
}

bool handle_command(CommandRequest&& request) {
  if (request.command != "greet") return false;
  // greet takes its name as it stands, and its type error says so.
  auto name = borrowed_string_argument(request.payload, "greet", "name", "a borrowed string");
  if (!name) {
    request.reply.reject_text(name.error());
  } else {
    request.reply.resolve_owned_text(greet(*name));
  }
  return true;
}

}  // namespace orvanta
