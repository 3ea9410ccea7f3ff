#pragma once
// The shapes through which commands reach their owners: the program's handler for bare command
// names and each plugin's handler for "plugin:" + name + "|" + command.

#include <functional>
#include <string>

#include <nlohmann/json.hpp>

namespace orvanta {

struct CommandInvocation {
  std::string command;  // the bare name, or the command part of a plugin command
  nlohmann::json arguments;
  std::string webview_label;
};

// Answers an invocation once: resolved with a JSON value, or rejected with an error value.
using InvokeReply = std::function<void(bool resolved, nlohmann::json value)>;

// Returns whether the handler took the invocation; one that did answers through the reply.
using CommandHandler = std::function<bool(const CommandInvocation&, const InvokeReply&)>;

// The launcher's default: takes nothing.
inline bool handle_no_command(const CommandInvocation&, const InvokeReply&) { return false; }

}  // namespace orvanta
