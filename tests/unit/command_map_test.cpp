// The build's reading of the type declarations' CommandMap, which the command tables are checked
// against: the argument keys each entry's type names and the answer shape it stands for, and a
// clear refusal of what it cannot read.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "bridge/permissions/permission_resolver/command_map.h"

namespace orvanta {
namespace {

// Places the entry on lines of its own between the interface's opening line and its closing brace.
// An entry that holds line breaks itself becomes several lines of the map.
std::string map_of(const std::string& entry) {
  return "declare namespace Orvanta {\n  interface CommandMap {\n    " + entry + "\n  }\n}\n";
}

// Keys are expected in the order they are declared, and an optional one keeps its `?`. Of the
// named types, `Labelled` and `Bytes` add no keys while `MenuAddress` adds `rid` and `kind` ahead
// of the inline ones, so `Labelled & { x: number; y: number }` gives just `x` and `y`. An answer
// type without a shape of its own, such as a tuple or `BundleType | null`, comes out as `Other`.
TEST(CommandMap, ReadsKeysAndAnswerShapes) {
  const struct {
    std::string entry;
    std::vector<std::string> keys;
    std::string answer;
  } cases[] = {
      {"'plugin:path|basename': Command<{ path: string; ext?: string }, string>;",
       {"path", "ext?"},
       "Text"},
      {"'plugin:window|title': Command<Labelled, string>;", {}, "Text"},
      {"'plugin:window|monitor_from_point': Command<Labelled & { x: number; y: number }, "
       "RawMonitor | null>;",
       {"x", "y"},
       "Monitor"},
      {"'plugin:menu|insert': Command<MenuAddress & { items: A | A[]; position: number }, null>;",
       {"rid", "kind", "items", "position"},
       "Nothing"},
      {"'plugin:image|from_bytes': Command<Bytes | { bytes: number[] }, number>;",
       {"bytes"},
       "Number"},
      {"'plugin:app|name': Command<Record<string, never>, string>;", {}, "Text"},
      {"'plugin:tray|new': Command<{ options: O; handler: Channel }, [rid: number, id: string]>;",
       {"options", "handler"},
       "Other"},
      {"'plugin:webview|create_webview_window': Command<{ options: R & Omit<W, 'skip'> }, null>;",
       {"options"},
       "Nothing"},
      {"'plugin:window|available_monitors': Command<Labelled, RawMonitor[]>;", {}, "Monitors"},
      {"'plugin:app|bundle_type': Command<Record<string, never>, BundleType | null>;", {}, "Other"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.entry);
    const auto read = read_command_map(map_of(c.entry));
    ASSERT_TRUE(read) << read.error();
    // One entry must give one row. The assertion also keeps front() from being called on an empty
    // list.
    ASSERT_EQ(read->size(), 1u);
    EXPECT_EQ(read->front().keys, c.keys);
    EXPECT_EQ(read->front().answer, c.answer);
  }
}

TEST(CommandMap, SkipsBlankLinesAndComments) {
  const auto read = read_command_map(
      map_of("// the app group\n\n    'plugin:app|name': Command<Record<string, never>, string>;\n"
             "    'plugin:app|version': Command<Record<string, never>, string>;"));
  ASSERT_TRUE(read) << read.error();
  // The comment and the blank line leave no rows behind, and the two commands keep the order they
  // are written in.
  ASSERT_EQ(read->size(), 2u);
  EXPECT_EQ((*read)[0].command, "plugin:app|name");
  EXPECT_EQ((*read)[1].command, "plugin:app|version");
}

// What it cannot read stops the build with the line that holds it.
TEST(CommandMap, RefusesWhatItCannotRead) {
  // The first text is used as it stands because it must lack the interface. The others go through
  // map_of, and their errors quote the entry without the indentation that map_of puts before it.
  const struct {
    std::string text;
    std::string error;
  } cases[] = {
      {"interface Other {}", "no `interface CommandMap` found"},
      {map_of("'plugin:a|b': Command<Unknown, null>;"),
       "CommandMap line `'plugin:a|b': Command<Unknown, null>;`: cannot read the argument keys of "
       "`Unknown`"},
      {map_of("'plugin:a|b': Command<{ a: number }>;"),
       "CommandMap line `'plugin:a|b': Command<{ a: number }>;`: expected two type arguments"},
      {map_of("'plugin:a|b': string;"),
       "CommandMap line `'plugin:a|b': string;`: expected 'command': Command<args, answer>;"},
      {map_of("'plugin:a|b': Command<{ a }, null>;"),
       "CommandMap line `'plugin:a|b': Command<{ a }, null>;`: cannot read the member `a`"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.text);
    const auto read = read_command_map(c.text);
    ASSERT_FALSE(read);
    // The whole message is compared, so a change to its wording or to the quoted line shows up
    // here.
    EXPECT_EQ(read.error(), c.error);
  }
}

}  // namespace
}  // namespace orvanta
