/*
 * Answers the page's path commands: it reads and bounds the arguments, calls the path function for
 * the command and wraps the result as resolved or rejected. Commands split by the shape of their
 * arguments into a folder kind, a list of paths or a single path. The path rules, the known
 * folders and the current folder come from the context. Length limits are applied before a path
 * function sees the text.
 */
#include "path/path_commands.h"

#include <numeric>
#include <optional>
#include <vector>

#include "bridge/commands/command_arguments.h"

namespace orvanta {
namespace {

std::string too_long_text() {
  return "longer than " + std::to_string(kMaxPathBytes) + " bytes";
}

// The limit counts bytes, not characters, and is inclusive: a text of exactly kMaxPathBytes
// passes.
Result<void> check_length(std::string_view command, std::string_view key, std::size_t bytes) {
  if (bytes > kMaxPathBytes) return argument_error(command, key, too_long_text());
  return {};
}

Result<std::string> path_argument(const InvokePayload& payload, std::string_view command,
                                  std::string_view key = "path") {
  auto path = string_argument(payload, command, key);
  if (!path) return path;
  if (auto fits = check_length(command, key, path->size()); !fits) return make_error(fits.error());
  return path;
}

Result<std::optional<std::string>> optional_path_argument(const InvokePayload& payload,
                                                          std::string_view command,
                                                          std::string_view key) {
  auto path = optional_string_argument(payload, command, key);
  // A failed read and an absent argument both go back unchanged; only a present text has a length
  // to check, hence the double dereference below.
  if (!path || !*path) return path;
  if (auto fits = check_length(command, key, (*path)->size()); !fits) {
    return make_error(fits.error());
  }
  return path;
}

// The list's length is checked on the parsed value, before any of its texts is copied.
Result<std::vector<std::string>> path_list_argument(const InvokePayload& payload,
                                                    std::string_view command) {
  constexpr std::string_view key = "paths";
  auto value = json_argument(payload, command, key);
  if (!value) return make_error(value.error());
  // A value that is not an array is let through here, so string_list_argument below decides on its
  // type.
  if ((*value)->is_array() && (*value)->size() > kMaxPathListLength) {
    return argument_error(command, key,
                          "more than " + std::to_string(kMaxPathListLength) + " paths");
  }
  auto paths = string_list_argument(payload, command, key);
  if (!paths) return paths;
  // The whole list shares the limit of a single path: two texts each just over half of
  // kMaxPathBytes fail together. The start value is a std::size_t because std::accumulate sums in
  // that value's type, and a plain 0 would sum in int.
  const std::size_t total = std::accumulate(
      paths->begin(), paths->end(), std::size_t{0},
      [](std::size_t sum, const std::string& path) { return sum + path.size(); });
  if (auto fits = check_length(command, key, total); !fits) return make_error(fits.error());
  return paths;
}

Result<int> folder_kind_argument(const InvokePayload& payload, std::string_view command) {
  constexpr std::string_view key = "directory";
  auto kind = u32_argument(payload, command, key);
  if (!kind) return make_error(kind.error());
  // Both ends of the range are valid kinds. Past this check the number is a known kind, so the
  // callers need not test it again.
  if (*kind < static_cast<std::uint32_t>(kFirstFolderKind) ||
      *kind > static_cast<std::uint32_t>(kLastFolderKind)) {
    return argument_error(command, key,
                          "invalid value: integer `" + std::to_string(*kind) +
                              "`, expected a folder kind from " + std::to_string(kFirstFolderKind) +
                              " to " + std::to_string(kLastFolderKind));
  }
  return static_cast<int>(*kind);
}

// Folder paths hold the system's own text (UTF-16 on Windows); pages receive UTF-8.
std::string utf8_text(const std::filesystem::path& path) {
  // u8string gives UTF-8 on every platform, where string() on Windows would use the narrow
  // encoding. Its char8_t text does not convert to std::string, so it is copied unit by unit.
  const std::u8string text = path.u8string();
  return std::string(text.begin(), text.end());
}

// For path functions that may fail and give a text; the failure's own text becomes the rejection.
InvokeOutcome answer(const Result<std::string>& path) {
  if (!path) return InvokeOutcome::rejected_text(path.error());
  return InvokeOutcome::resolved(*path);
}

// Arguments are checked before the folder is looked up, the kind first, so a request with several
// faults reports the kind.
InvokeOutcome resolve_directory(const InvokePayload& payload, const PathCommandContext& context) {
  constexpr std::string_view command = "resolve_directory";
  auto kind = folder_kind_argument(payload, command);
  if (!kind) return InvokeOutcome::rejected_text(kind.error());
  auto under = optional_path_argument(payload, command, "path");
  if (!under) return InvokeOutcome::rejected_text(under.error());
  auto folder = resolve_folder(*kind, context.folders, context.identifier);
  if (!folder) return InvokeOutcome::rejected_text(folder.error());
  const std::string folder_text = utf8_text(*folder);
  // An absent and an empty `path` both mean the folder itself, which is returned as it stands
  // without passing through join_paths.
  if (!*under || (*under)->empty()) return InvokeOutcome::resolved(folder_text);
  return answer(join_paths({folder_text, **under}, context.rules));
}

InvokeOutcome run_on_path(std::string_view command, const InvokePayload& payload,
                          const PathCommandContext& context) {
  auto path = path_argument(payload, command);
  if (!path) return InvokeOutcome::rejected_text(path.error());
  // This answer is a boolean with no failure case, so it resolves directly instead of going
  // through answer().
  if (command == "is_absolute") return InvokeOutcome::resolved(is_absolute_path(*path, context.rules));
  if (command == "dirname") return answer(path_dirname(*path, context.rules));
  if (command == "extname") return answer(path_extname(*path, context.rules));
  if (command == "normalize") return answer(normalize_path(*path, context.rules));
  // Only this last case, the base name, reads `ext`; a bad `ext` sent with the commands above is
  // not noticed. An absent one is passed on as an empty optional.
  auto ext = optional_path_argument(payload, command, "ext");
  if (!ext) return InvokeOutcome::rejected_text(ext.error());
  return answer(path_basename(*path, context.rules, *ext));
}

InvokeOutcome run_on_list(std::string_view command, const InvokePayload& payload,
                          const PathCommandContext& context) {
  auto paths = path_list_argument(payload, command);
  if (!paths) return InvokeOutcome::rejected_text(paths.error());
  // Joining returns before the current folder is asked for, so a failure to read that folder can
  // reject only the resolving command.
  if (command == "join") return answer(join_paths(*paths, context.rules));
  auto current = context.current_folder();
  if (!current) return InvokeOutcome::rejected_text(current.error());
  return answer(resolve_paths(*paths, *current, context.rules));
}

}  // namespace

// The names tested here and in the helpers leave one default: a name that matches none of them is
// run as a base name, so a new command needs a branch of its own.
InvokeOutcome run_path_command(std::string_view command, const InvokePayload& payload,
                               const PathCommandContext& context) {
  if (command == "resolve_directory") return resolve_directory(payload, context);
  if (command == "join" || command == "resolve") return run_on_list(command, payload, context);
  return run_on_path(command, payload, context);
}

}  // namespace orvanta
