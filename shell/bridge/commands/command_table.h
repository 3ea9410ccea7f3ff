#pragma once
// A group's table bound to what its handlers use, as the dispatcher reaches it. A plugin that has
// no table gives a bare handler instead: it takes each command on the loop's thread as the engine
// delivers it, and says whether it took it.

#include <array>
#include <cstddef>
#include <functional>
#include <memory>
#include <string_view>
#include <type_traits>
#include <vector>

#include "bridge/commands/command_row.h"

namespace orvanta {

class CommandTable {
 public:
  struct Entry {
    CommandDeclaration declaration;
    // Empty where the row has no handler.
    std::function<void(const CommandDeclaration&, CommandRequest&&, StopToken)> run;
  };

  // Takes no command.
  CommandTable() = default;

  template <class Handler>
  requires std::is_constructible_v<CommandHandler, Handler> &&
      (!std::is_same_v<std::remove_cvref_t<Handler>, CommandTable>)CommandTable(Handler&& handler)
      : handler_(std::forward<Handler>(handler)) {}

  // The group outlives no request on its own: each bound handler holds it.
  template <class Group, std::size_t N>
  static CommandTable bind(const std::array<CommandRow<Group>, N>& rows,
                           std::shared_ptr<const Group> group) {
    CommandTable table;
    for (const CommandRow<Group>& row : rows) {
      Entry entry{
          {row.name, row.arguments, row.answer, row.thread, row.handled, row.unavailable},
          {}};
      if (row.run) {
        entry.run = [group, run = row.run](const CommandDeclaration& declared,
                                           CommandRequest&& request, StopToken stop) {
          run(*group, declared, std::move(request), std::move(stop));
        };
      }
      table.entries_.push_back(std::move(entry));
    }
    return table;
  }

  // The row of the command; none in a bare handler's table.
  const Entry* find(std::string_view command) const;
  // The bare handler; empty for a table of rows.
  const CommandHandler& handler() const { return handler_; }

 private:
  std::vector<Entry> entries_;
  CommandHandler handler_;
};

}  // namespace orvanta
