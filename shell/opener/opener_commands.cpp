/*
 * Settles what the page sent into one form, checks it, and gives that same form to the
 * SystemHandOff callbacks, so the text that was judged is the text the system receives. URLs and
 * paths go through the scope and share one refusal text and one choice between default handler and
 * named program. Revealing takes no scope: it resolves every path on disk, groups the results by
 * folder and only then calls the system.
 */
#include "opener/opener_commands.h"

#include <map>
#include <system_error>
#include <utility>

#include "opener/handed_url.h"
#include "support/os_error.h"

namespace orvanta {
namespace {

namespace fs = std::filesystem;

// Both callers pass the target as the page wrote it, so the page never sees the serialised URL or
// the absolute path in a refusal.
std::string refusal(const char* what, const std::string& target,
                    const std::optional<std::string>& program) {
  std::string text = std::string("Not allowed to open ") + what + " " + target;
  if (program) text += " with " + *program;
  return text;
}

// A present `program` counts as named even when its text is empty; only an absent one selects the
// default handler.
Result<void> hand_off(const std::string& target, const std::optional<std::string>& program,
                      const SystemHandOff& system, StopToken stop) {
  return program ? system.open_with_program(*program, target, std::move(stop))
                 : system.open_with_default(target, std::move(stop));
}

}  // namespace

Result<void> open_url(const OpenerScope& scope, const std::string& url,
                      const std::optional<std::string>& program, const SystemHandOff& system,
                      StopToken stop) {
  // The scope must allow the URL both as the page wrote it and as it is handed on, and a deny
  // entry that matches either refuses it.
  const auto handed = url_to_hand_on(url);
  // The failure test must come first, since `*handed` exists only on success. An allow pattern has
  // to cover both spellings: with "/a b" handed on as "/a%20b", a pattern holding the raw space
  // matches the first and not the second. The parse error is dropped, so an unfit URL and a
  // forbidden one read the same to the page.
  if (!handed || !url_in_scope(scope, url, program) || !url_in_scope(scope, *handed, program)) {
    return make_error(refusal("url", url, program));
  }
  return hand_off(*handed, program, system, std::move(stop));
}

Result<void> open_path(const OpenerScope& scope, const std::string& path,
                       const std::optional<std::string>& program, const SystemHandOff& system,
                       StopToken stop) {
  // An empty text names no file, though fs::absolute would make it the current folder.
  std::error_code error;
  const fs::path absolute = fs::absolute(path, error);
  if (path.empty() || error) return make_error(refusal("path", path, program));
  // This works on the text alone, so the target need not exist: "/docs/../etc" becomes "/etc"
  // before the scope sees it.
  const std::string normal = absolute.lexically_normal().string();
  if (!path_in_scope(scope, normal, program)) return make_error(refusal("path", path, program));
  return hand_off(normal, program, system, std::move(stop));
}

Result<void> reveal_item_in_dir(const std::vector<std::string>& paths, const SystemHandOff& system,
                                StopToken stop) {
  std::vector<fs::path> canonical;
  canonical.reserve(paths.size());
  for (const std::string& path : paths) {
    std::error_code error;
    // Resolving links and ".." here also lets two spellings of one folder fall into the same group
    // below.
    fs::path resolved = fs::canonical(path, error);
    if (error) return make_error(os_error_text(error));
    canonical.push_back(std::move(resolved));
  }

  // The vector keeps the order in which folders first appear, which the sorted map would lose; the
  // map only gives a folder's index in it. "/a/x", "/b/y", "/a/z" become "/a" with x and z, then
  // "/b" with y.
  std::vector<std::pair<fs::path, std::vector<fs::path>>> groups;
  std::map<fs::path, std::size_t> group_of_folder;
  for (fs::path& path : canonical) {
    // A root such as "/" is its own parent, so without this test it would be shown as an item
    // inside itself.
    if (!path.has_relative_path()) {
      return make_error("Path doesn't have a parent: " + path.string());
    }
    fs::path folder = path.parent_path();
    // `groups.size()` is the index the new group is about to get. The map copies `folder` as its
    // key, which leaves the original free to be moved on the next line.
    const auto [found, added] = group_of_folder.try_emplace(folder, groups.size());
    if (added) groups.emplace_back(std::move(folder), std::vector<fs::path>{});
    groups[found->second].second.push_back(std::move(path));
  }

  for (const auto& [folder, items] : groups) {
    // `stop` is copied because every folder's hand-off needs it. The first failure ends the loop,
    // and folders shown before it stay shown; an empty list shows nothing and succeeds.
    if (auto shown = system.reveal_items(folder, items, stop); !shown) return shown;
  }
  return {};
}

}  // namespace orvanta
