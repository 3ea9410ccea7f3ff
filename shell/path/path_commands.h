#pragma once
// The path group's commands. Each takes an argument object and answers a path as text, or a
// boolean for is_absolute; the texts are only computed on, never opened.
//
//   resolve_directory {directory: folder kind 1-23, path?} -> the folder, with path joined under it
//   basename          {path, ext?}                         -> the last component, without ext
//   dirname           {path}                               -> all but the last component
//   extname           {path}                               -> ".ext"
//   is_absolute       {path}                               -> boolean
//   join              {paths: [text]}                      -> the parts joined and normalised
//   normalize         {path}                               -> the normalised path
//   resolve           {paths: [text]}                      -> an absolute path from the current folder

#include <cstddef>
#include <functional>
#include <string>
#include <string_view>

#include "bridge/requests/command_request.h"
#include "bridge/requests/invoke_outcome.h"
#include "context/folder_kind.h"
#include "path/path_rules.h"
#include "support/result.h"

namespace orvanta {

// Far above any path a system accepts (Windows' long paths stop at 32,767 characters), and low
// enough that no page makes the lexical work take noticeable time.
inline constexpr std::size_t kMaxPathBytes = 32 * 1024;
inline constexpr std::size_t kMaxPathListLength = 1024;

struct PathCommandContext {
  PathRules rules;
  const BaseFolderSource& folders;
  std::string identifier;
  // The process's current folder, asked for only by `resolve`.
  std::function<Result<std::string>()> current_folder;
};

// The command is one of the path group's table (groups/path/path_table.h).
InvokeOutcome run_path_command(std::string_view command, const InvokePayload& payload,
                               const PathCommandContext& context);

}  // namespace orvanta
