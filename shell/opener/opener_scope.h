#pragma once
// The link opener's scope: which URLs and paths pages may hand to the system, and with which
// programs. Entries come from the permission table's JSON values, decoded once and cached by the
// permission state.

#include <optional>
#include <string>
#include <string_view>

#include <nlohmann/json.hpp>

#include "bridge/permissions/permission_state.h"
#include "support/result.h"

namespace orvanta {

// Which program an entry lets a target be opened with.
struct ApplicationRule {
  enum class Kind {
    DefaultHandler,  // `app` absent or null: the system's default handler, no named program
    Any,             // true: every program, and the default handler
    None,            // false: nothing at all
    Named,           // a text: exactly that program
  };
  Kind kind = Kind::DefaultHandler;
  std::string program;  // Named only

  // `program` is the one the page named, none for the default handler.
  bool accepts(const std::optional<std::string>& program) const;
};

struct OpenerScopeEntry {
  enum class Target { Url, Path };
  Target target = Target::Url;
  // A glob over the whole text: `*` any run of characters ("/" included), `?` one character,
  // `[...]` a class (`[!...]` negated, `a-z` a range); case-sensitive.
  std::string pattern;
  ApplicationRule app;
};

using OpenerScope = DecodedScope<OpenerScopeEntry>;

// The permission state's decoder: an object with a text `url` or `path` and an optional `app`
// (null, true, false or a program name). Anything else fails with what was expected.
Result<OpenerScopeEntry> decode_opener_scope_entry(const nlohmann::json& value);

// A deny entry for the URL wins whatever program it names; otherwise the first allow entry whose
// pattern matches and whose rule accepts the program lets it through.
bool url_in_scope(const OpenerScope& scope, std::string_view url,
                  const std::optional<std::string>& program);
// The same over path entries; `path` is absolute and lexically normal.
bool path_in_scope(const OpenerScope& scope, std::string_view path,
                   const std::optional<std::string>& program);

}  // namespace orvanta
