/*
 * Decodes the opener's permission entries and decides whether a target may be opened with a given
 * program. Decoding checks the shape, the glob and the program rule once, so matching can use the
 * patterns as they are. URL and path checks share one routine that goes through the deny entries
 * first and refuses whatever no allow entry lets through.
 */
#include "opener/opener_scope.h"

#include "bridge/permissions/label_glob.h"

namespace orvanta {
namespace {

constexpr const char* kExpectedEntry =
    "expected an object with a text `url` or `path` and an optional `app` that is null, a boolean "
    "or a program name";

// An absent `app` and a null one give the same rule, the default handler; a number, list or object
// is an error rather than a fallback.
Result<ApplicationRule> decode_rule(const nlohmann::json& entry) {
  const auto app = entry.find("app");
  if (app == entry.end() || app->is_null()) return ApplicationRule{};
  if (app->is_boolean()) {
    return ApplicationRule{
        app->get<bool>() ? ApplicationRule::Kind::Any : ApplicationRule::Kind::None, {}};
  }
  if (app->is_string()) {
    return ApplicationRule{ApplicationRule::Kind::Named, app->get<std::string>()};
  }
  return make_error(kExpectedEntry);
}

// Deny entries guard against a target, not against one way of opening it: they match on the
// pattern alone, so naming a program never gets past them.
bool in_scope(const OpenerScope& scope, OpenerScopeEntry::Target target, std::string_view text,
              const std::optional<std::string>& program) {
  // Scope patterns are the same globs as window labels; decoding has already checked them.
  const auto matches = [&](const OpenerScopeEntry& entry) {
    // The target kind is compared too, so a path pattern of "*" allows no URL.
    return entry.target == target && label_glob_matches(entry.pattern, text);
  };
  for (const auto& entry : scope.deny) {
    if (matches(entry)) return false;
  }
  for (const auto& entry : scope.allow) {
    // A matching entry that rejects the program does not end the search: with `app` false in one
    // entry and true in a later one, the later one still allows the target. Only a deny entry
    // blocks for good.
    if (matches(entry) && entry.app.accepts(program)) return true;
  }
  // An empty scope ends here, so nothing is allowed by default.
  return false;
}

}  // namespace

// A Named rule compares the text exactly and does not cover the default handler: a rule for
// "editor" refuses "/usr/bin/editor" and also a call that names no program.
bool ApplicationRule::accepts(const std::optional<std::string>& named) const {
  switch (kind) {
    case Kind::DefaultHandler:
      return !named;
    case Kind::Any:
      return true;
    case Kind::None:
      return false;
    case Kind::Named:
      return named && *named == program;
  }
  return false;
}

Result<OpenerScopeEntry> decode_opener_scope_entry(const nlohmann::json& value) {
  if (!value.is_object()) return make_error(kExpectedEntry);
  OpenerScopeEntry entry;
  const auto url = value.find("url");
  const auto path = value.find("path");
  // When both keys hold texts, `url` wins and `path` is ignored; a `url` that is not a text falls
  // through to `path`.
  if (url != value.end() && url->is_string()) {
    entry.target = OpenerScopeEntry::Target::Url;
    entry.pattern = url->get<std::string>();
  } else if (path != value.end() && path->is_string()) {
    entry.target = OpenerScopeEntry::Target::Path;
    entry.pattern = path->get<std::string>();
  } else {
    return make_error(kExpectedEntry);
  }
  // A bad pattern is refused here, with the pattern quoted, because in_scope does not check it
  // again.
  if (auto valid = validate_label_glob(entry.pattern); !valid) {
    return make_error("the pattern \"" + entry.pattern + "\" is not a glob: " + valid.error());
  }
  auto rule = decode_rule(value);
  if (!rule) return make_error(rule.error());
  entry.app = std::move(rule).value();
  return entry;
}

bool url_in_scope(const OpenerScope& scope, std::string_view url,
                  const std::optional<std::string>& program) {
  return in_scope(scope, OpenerScopeEntry::Target::Url, url, program);
}

bool path_in_scope(const OpenerScope& scope, std::string_view path,
                   const std::optional<std::string>& program) {
  return in_scope(scope, OpenerScopeEntry::Target::Path, path, program);
}

}  // namespace orvanta
