// Arbitrary path texts under both rule sets, split into parts at each NUL byte. Normalising is a
// fixed point, resolving from an absolute folder gives an absolute path, and the single-path
// functions answer or fail with one of their texts; the commands take the whole input as a payload.
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "path/path_commands.h"
#include "path/path_rules.h"

namespace {

class NoFolders final : public orvanta::BaseFolderSource {
 public:
  std::optional<std::filesystem::path> locate(orvanta::BaseFolder) const override {
    return std::filesystem::path("/folders");
  }
};

void check_rules(const std::vector<std::string>& parts, const orvanta::PathRules& rules,
                 std::string_view current_folder) {
  using namespace orvanta;
  for (const std::string& part : parts) {
    if (auto normal = normalize_path(part, rules)) {
      auto again = normalize_path(*normal, rules);
      if (!again || *again != *normal) __builtin_trap();
      if (is_absolute_path(*normal, rules) != is_absolute_path(part, rules)) __builtin_trap();
    }
    (void)path_basename(part, rules, parts.front());
    (void)path_dirname(part, rules);
    (void)path_extname(part, rules);
  }
  if (auto joined = join_paths(parts, rules)) {
    auto again = normalize_path(*joined, rules);
    if (!again || *again != *joined) __builtin_trap();
  }
  auto resolved = resolve_paths(parts, current_folder, rules);
  if (!resolved || !is_absolute_path(*resolved, rules)) __builtin_trap();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  using namespace orvanta;
  const std::string_view text(reinterpret_cast<const char*>(data), size);
  std::vector<std::string> parts;
  std::size_t begin = 0;
  for (std::size_t end; (end = text.find('\0', begin)) != std::string_view::npos; begin = end + 1) {
    parts.emplace_back(text.substr(begin, end - begin));
  }
  parts.emplace_back(text.substr(begin));
  check_rules(parts, PathRules::posix(), "/home/u");
  check_rules(parts, PathRules::windows_rules(), "C:\\Users\\u");

  auto parsed = nlohmann::json::parse(data, data + size, nullptr, false);
  if (!parsed.is_discarded()) {
    const NoFolders folders;
    const PathCommandContext context{PathRules::posix(), folders, "com.vorix.app",
                                     [] { return Result<std::string>("/home/u"); }};
    for (const char* command : {"resolve_directory", "basename", "dirname", "extname",
                                "is_absolute", "join", "normalize", "resolve"}) {
      (void)run_path_command(command, parsed, context);
    }
  }
  return 0;
}
