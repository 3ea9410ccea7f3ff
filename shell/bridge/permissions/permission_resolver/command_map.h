#pragma once
// Reads the `CommandMap` of the page-side type declarations (global_api.d.ts): for each command,
// the argument keys its `args` type names and the answer shape its `answer` type stands for, so
// the build can hold the declarations to the command tables.

#include <string>
#include <string_view>
#include <vector>

#include "support/result.h"

namespace orvanta {

struct DeclaredCommandType {
  std::string command;  // "plugin:menu|append"
  // The keys, "?" kept, in the order written. The window and webview groups' `Labelled` adds
  // nothing here: every command of those groups takes `label`, which their tables say once.
  std::vector<std::string> keys;
  // The AnswerShape enumerator the answer type stands for ("Size", "Nothing", …); "Other" for
  // any type that is not one of the shared answer shapes.
  std::string answer;
};

Result<std::vector<DeclaredCommandType>> read_command_map(std::string_view declarations);

}  // namespace orvanta
