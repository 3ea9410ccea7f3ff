// The menu model through its commands: a small tree, operations on it, and the refusals.
#include <gtest/gtest.h>

#include <string>

#include "menu/accelerator.h"
#include "menu/menu_commands.h"

namespace orvanta {
namespace {

// Sends commands straight to run_menu_command, with no platform behind them. GoogleTest builds a
// new fixture for each test, so the table starts empty and ids of one test never reach another.
class MenuCommands : public ::testing::Test {
 protected:
  // The call's answer as JSON, or the rejection's text prefixed with "error: ".
  std::string call(std::string_view command, nlohmann::json arguments,
                   const std::string& window = "main") {
    const InvokeOutcome outcome =
        run_menu_command(command, InvokePayload(std::move(arguments)), resources, window);
    // A resolved answer is handed back as raw JSON, so expected values keep their JSON form: a
    // title reads "File" with its quotes, an answer without a value reads null.
    if (!outcome.is_rejected()) return outcome.json_text;
    // The rejection text is itself a JSON string; parsing removes its quotes and escapes, so tests
    // can spell the message as plain text.
    return "error: " + nlohmann::json::parse(outcome.json_text).get<std::string>();
  }
  // Runs "new" and parses its answer, a pair of id and kind such as [rid, "Submenu"]. A refusal
  // starts with "error: ", which is not JSON, so the parse throws and the test fails at that call.
  nlohmann::json made(nlohmann::json arguments) {
    return nlohmann::json::parse(call("new", std::move(arguments)));
  }

  ResourceTable resources;
};

// A menu "File" of three items built in one call: "open", a separator, and the check item "wrap".
TEST_F(MenuCommands, OperationsOnASmallTree) {
  // The fields of an item decide its kind: "item" gives a predefined one, "checked" a check item,
  // and an entry with neither becomes a plain MenuItem.
  const auto menu = made({{"kind", "Submenu"},
                          {"options",
                           {{"id", "file"},
                            {"text", "File"},
                            {"items",
                             {{{"id", "open"}, {"text", "Open"}, {"accelerator", "CmdOrCtrl+O"}},
                              {{"item", "Separator"}},
                              {{"id", "wrap"}, {"text", "Wrap"}, {"checked", false}}}}}}});
  ASSERT_TRUE(menu.is_array()) << menu;
  const nlohmann::json m = {{"rid", menu[0]}, {"kind", "Submenu"}};
  // Works on a copy of m, so that m itself stays the bare reference used by steps that need no
  // further arguments.
  const auto with = [&](nlohmann::json extra) {
    nlohmann::json arguments = m;
    arguments.update(extra);
    return arguments;
  };
  const auto items = nlohmann::json::parse(call("items", m));
  // Asserted rather than expected, since the lines below index into all three entries.
  ASSERT_EQ(items.size(), 3u);
  EXPECT_EQ(items[0][1], "MenuItem");
  EXPECT_EQ(items[1][1], "Predefined");
  EXPECT_EQ(items[2][1], "Check");
  const nlohmann::json wrap = {{"rid", items[2][0]}, {"kind", "Check"}};
  const nlohmann::json open = {{"rid", items[0][0]}, {"kind", "MenuItem"}};
  // Created outside the menu; it joins the tree only when the "insert" step names its id.
  const auto extra = made({{"kind", "MenuItem"}, {"options", {{"id", "save"}, {"text", "Save"}}}});

  // The steps run in order and each relies on the state the earlier ones left. The list goes from
  // open, separator, wrap to open, save, separator, wrap after the insert at 1; remove_at 0 and
  // the removal of the separator leave save, wrap; prepend gives open, save, wrap. Position 4 is
  // then refused because there are three items. The prepend step passes one bare [id, kind] pair
  // instead of a list of pairs.
  const struct {
    std::string_view command;
    nlohmann::json arguments;
    std::string answer;
  } steps[] = {
      {"text", m, "\"File\""},
      {"get", with({{"id", "wrap"}}), items[2].dump()},
      {"get", with({{"id", "missing"}}), "null"},
      {"is_checked", wrap, "false"},
      {"set_checked", {{"rid", wrap["rid"]}, {"kind", "Check"}, {"checked", true}}, "null"},
      {"is_checked", wrap, "true"},
      {"is_enabled", open, "true"},
      {"set_enabled", {{"rid", open["rid"]}, {"kind", "MenuItem"}, {"enabled", false}}, "null"},
      {"is_enabled", open, "false"},
      {"set_text", {{"rid", open["rid"]}, {"kind", "MenuItem"}, {"text", "Open…"}}, "null"},
      {"text", open, "\"Open…\""},
      {"insert", with({{"items", nlohmann::json::array({{extra[0], "MenuItem"}})}, {"position", 1}}),
       "null"},
      {"get", with({{"id", "save"}}), nlohmann::json::array({extra[0], "MenuItem"}).dump()},
      {"remove_at", with({{"position", 0}}), items[0].dump()},
      {"remove_at", with({{"position", 9}}), "null"},
      {"remove", with({{"item", items[1]}}), "null"},
      {"remove", with({{"item", items[1]}}), "error: the item is not in this menu"},
      {"prepend", with({{"items", items[0]}}), "null"},
      {"insert", with({{"items", nlohmann::json::array({items[1]})}, {"position", 4}}),
       "error: invalid args `position` for command `insert`: position 4 is past the end of 3 "
       "items"},
      {"is_checked", open, "error: a menu item of kind MenuItem has no such property for is_checked"},
      {"text", {{"rid", open["rid"]}, {"kind", "Check"}},
       "error: resource id " + open["rid"].dump() + " is a MenuItem, not a Check"},
      {"set_accelerator", {{"rid", open["rid"]}, {"kind", "MenuItem"}, {"accelerator", "Ctrl+Q"}},
       "null"},
      {"set_accelerator",
       {{"rid", open["rid"]}, {"kind", "MenuItem"}, {"accelerator", "Ctrl+Shift"}},
       "error: invalid accelerator `Ctrl+Shift`: it names no key"},
      {"set_accelerator", {{"rid", open["rid"]}, {"kind", "MenuItem"}, {"accelerator", nullptr}},
       "null"},
  };
  for (const auto& [command, arguments, answer] : steps) {
    EXPECT_EQ(call(command, arguments), answer) << command << " " << arguments;
  }
  // The order after the steps: open, save, wrap.
  const auto final_items = nlohmann::json::parse(call("items", m));
  ASSERT_EQ(final_items.size(), 3u);
  // Equal as whole pairs, so "open" still has its first id after being taken out and put back.
  EXPECT_EQ(final_items[0], items[0]);
  EXPECT_EQ(final_items[1][0], extra[0]);
  EXPECT_EQ(final_items[2], items[2]);
}

// Puts Inner into Outer, then tries each way to close a loop: Outer into itself, and Outer into
// Inner, which already sits below it. The second needs a search through the items of the submenu
// being added, not just a comparison of two ids.
TEST_F(MenuCommands, TreesCannotBeMadeCyclic) {
  const auto outer = made({{"kind", "Submenu"}, {"options", {{"text", "Outer"}}}});
  const auto inner = made({{"kind", "Submenu"}, {"options", {{"text", "Inner"}}}});
  const auto menu = made({{"kind", "Menu"}});
  // The list starts with a number, not a string, so nlohmann::json builds the two-element array
  // [rid, "Submenu"] here and not an object.
  const nlohmann::json outer_ref = {outer[0], "Submenu"};
  const nlohmann::json inner_ref = {inner[0], "Submenu"};
  ASSERT_EQ(call("append", {{"rid", outer[0]}, {"kind", "Submenu"}, {"items", nlohmann::json::array({inner_ref})}}),
            "null");
  const std::string cycle = "error: a submenu cannot be put into itself or into one of its own items";
  EXPECT_EQ(call("append", {{"rid", outer[0]}, {"kind", "Submenu"}, {"items", nlohmann::json::array({outer_ref})}}), cycle);
  EXPECT_EQ(call("append", {{"rid", inner[0]}, {"kind", "Submenu"}, {"items", nlohmann::json::array({outer_ref})}}), cycle);
  EXPECT_EQ(call("append", {{"rid", outer[0]}, {"kind", "Submenu"},
                            {"items", nlohmann::json::array({{menu[0], "Menu"}})}}),
            "error: a menu cannot be an item of another menu");
  // A failed append adds nothing, not even the items before the refused one.
  const auto leaf = made({{"kind", "MenuItem"}, {"options", {{"text", "Leaf"}}}});
  // The leaf alone would be accepted; it comes first so that a check made item by item, with
  // adding in between, would leave it behind in Inner.
  EXPECT_EQ(call("append", {{"rid", inner[0]}, {"kind", "Submenu"},
                            {"items", nlohmann::json::array({{leaf[0], "MenuItem"}, outer_ref})}}),
            cycle);
  EXPECT_EQ(call("items", {{"rid", inner[0]}, {"kind", "Submenu"}}), "[]");
}

// The first item of the list is valid and the second is not, so "new" fails with part of its work
// already described. Neither that call nor the one with a bad accelerator may leave an entry in
// the table.
TEST_F(MenuCommands, AFailedNewLeavesNoItemsBehind) {
  EXPECT_EQ(call("new", {{"kind", "Submenu"},
                         {"options",
                          {{"items", nlohmann::json::array({{{"text", "Kept?"}},
                                                            {{"item", "Bogus"}}})}}}}),
            "error: invalid args `item` for command `new`: unknown predefined menu item \"Bogus\"");
  EXPECT_EQ(call("new", {{"kind", "MenuItem"}, {"options", {{"accelerator", "Ctrl+"}}}}),
            "error: invalid accelerator `Ctrl+`: a part between \"+\" signs is empty");
  // The table began empty and both calls failed, so anything above zero is a leftover.
  EXPECT_EQ(resources.size(), 0u);
}

// The menu itself is valid, so the refusal can only come from the command. Each message carries
// the name of the command that was called.
TEST_F(MenuCommands, ShowingAMenuIsRefusedWhereThePlatformCannot) {
  const auto menu = made({{"kind", "Menu"}});
  for (const char* command : {"popup", "set_as_app_menu", "set_as_window_menu",
                              "set_as_help_menu_for_nsapp", "set_as_windows_menu_for_nsapp"}) {
    EXPECT_EQ(call(command, {{"rid", menu[0]}, {"kind", "Menu"}}),
              "error: " + std::string(command) + " is not supported on this platform");
  }
}

// Closing an id ends only the page's handle: the default menu keeps its Edit submenu, and the next
// "items" call hands out another id for it.
TEST_F(MenuCommands, TheDefaultMenuAndClosedIds) {
  const auto menu = made({{"kind", "Menu"}});
  const auto fallback = nlohmann::json::parse(call("create_default", nlohmann::json::object()));
  const auto submenus =
      nlohmann::json::parse(call("items", {{"rid", fallback[0]}, {"kind", "Menu"}}));
  ASSERT_EQ(submenus.size(), 5u);
  EXPECT_EQ(call("text", {{"rid", submenus[1][0]}, {"kind", "Submenu"}}), "\"Edit\"");
  // A menu's items stay in it after the page closed their ids; reading them gives new ids.
  ASSERT_TRUE(resources.close("main", submenus[1][0].get<ResourceId>()));
  const auto again = nlohmann::json::parse(call("items", {{"rid", fallback[0]}, {"kind", "Menu"}}));
  // Only the id differs; the title read through the new one shows it is the same submenu.
  EXPECT_NE(again[1][0], submenus[1][0]);
  EXPECT_EQ(call("text", {{"rid", again[1][0]}, {"kind", "Submenu"}}), "\"Edit\"");
  // Another window reaches none of them.
  EXPECT_EQ(call("items", {{"rid", menu[0]}, {"kind", "Menu"}}, "other"),
            "error: resource id " + menu[0].dump() + " not found");
}

// A key may stand alone, as in "Q", and modifiers match in any letter case, as "ctrl+shift+f12"
// shows.
TEST(Accelerators, AreModifiersAndOneKeyLast) {
  for (const char* good : {"CmdOrCtrl+S", "ctrl+shift+f12", "Alt+F4", "Super+Space", "Q", "Shift+/"}) {
    EXPECT_TRUE(validate_accelerator(good)) << good;
  }
  // In order: no text, an empty last part, an empty middle part, a key before its modifier, an
  // unknown modifier, a function key outside the accepted range, and two letters where one key is
  // expected.
  for (const char* bad : {"", "Ctrl+", "Ctrl++S", "S+Ctrl", "Ctrl+Hyper+S", "F25", "Ctrl+AB"}) {
    EXPECT_FALSE(validate_accelerator(bad)) << bad;
  }
}

}  // namespace
}  // namespace orvanta
