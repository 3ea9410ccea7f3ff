/*
 * Turns a request's payload into a typed call of one opener command and its result into the page's
 * answer. The two open commands go through one routine that reads the arguments, then fetches the
 * scope, then calls the command through a function pointer; revealing reads a list and leaves the
 * scope lookup uncalled. The first failure on the way becomes the rejection text.
 */
#include "opener/opener_requests.h"

#include <string>
#include <utility>

#include "bridge/commands/command_arguments.h"
#include "opener/opener_commands.h"

namespace orvanta {
namespace {

using OpenTarget = Result<void> (*)(const OpenerScope&, const std::string&,
                                    const std::optional<std::string>&, const SystemHandOff&,
                                    StopToken);

// open_url and open_path share their shape: a target under `key`, an optional program `with`.
Result<void> run_open(std::string_view command, std::string_view key, OpenTarget open,
                      const InvokePayload& payload, const OpenerScopeLookup& lookup,
                      const SystemHandOff& system, StopToken stop) {
  // Arguments are read before the scope, so a malformed request fails with its argument error and
  // costs no lookup.
  auto target = string_argument(payload, command, key);
  if (!target) return make_error(target.error());
  // Two layers: a failed result is a bad argument, while a successful but empty optional means the
  // default handler.
  auto program = optional_string_argument(payload, command, "with");
  if (!program) return make_error(program.error());
  auto scope = lookup();
  if (!scope) return make_error(scope.error());
  return open(*scope, *target, *program, system, std::move(stop));
}

// The command is one of the opener's: open_url, open_path, or else reveal_item_in_dir.
Result<void> run(std::string_view command, const InvokePayload& payload,
                 const OpenerScopeLookup& lookup, const SystemHandOff& system, StopToken stop) {
  if (command == "open_url") {
    return run_open(command, "url", open_url, payload, lookup, system, std::move(stop));
  }
  if (command == "open_path") {
    return run_open(command, "path", open_path, payload, lookup, system, std::move(stop));
  }
  // Reached by any name not matched above, so a new command needs its own branch before this
  // point.
  auto paths = string_list_argument(payload, command, "paths");
  if (!paths) return make_error(paths.error());
  return reveal_item_in_dir(*paths, system, std::move(stop));
}

}  // namespace

InvokeOutcome run_opener_command(std::string_view command, const InvokePayload& payload,
                                 const OpenerScopeLookup& scope, const SystemHandOff& system,
                                 StopToken stop) {
  auto done = run(command, payload, scope, system, std::move(stop));
  // Success carries no data, so the page's call resolves with null.
  return done ? InvokeOutcome::resolved(nullptr) : InvokeOutcome::rejected_text(done.error());
}

}  // namespace orvanta
