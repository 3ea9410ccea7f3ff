#include "menu/predefined_wording.h"

#include <gtest/gtest.h>

namespace orvanta {
namespace {

MenuNode node(MenuKind kind, PredefinedAction action, std::string text) {
  MenuNode item;
  item.kind = kind;
  item.action = action;
  item.text = std::move(text);
  return item;
}

TEST(PredefinedWording, OnlyAPredefinedItemStillNamedForItsActionWearsTheDesktopsWords) {
  struct Case {
    MenuNode item;
    bool wears;
  };
  const Case cases[] = {
      {node(MenuKind::Predefined, PredefinedAction::Copy, "Copy"), true},
      {node(MenuKind::Predefined, PredefinedAction::SelectAll, "SelectAll"), true},
      // Renamed by its page, even only in case.
      {node(MenuKind::Predefined, PredefinedAction::Copy, "Copy this"), false},
      {node(MenuKind::Predefined, PredefinedAction::Copy, "copy"), false},
      // Another action's name.
      {node(MenuKind::Predefined, PredefinedAction::Cut, "Copy"), false},
      // A plain item that happens to read as an action.
      {node(MenuKind::MenuItem, PredefinedAction::Copy, "Copy"), false},
  };
  for (const auto& c : cases) EXPECT_EQ(wears_action_name(c.item), c.wears) << c.item.text;
}

TEST(PredefinedWording, ABackendShowsTheActionsOfItsTableAndLeavesOutTheRest) {
  struct Row {
    PredefinedAction action;
    const char* words;
  };
  constexpr std::array<Row, 2> table = {{{PredefinedAction::Undo, "Undo!"}, {PredefinedAction::Quit, "Bye"}}};
  ASSERT_NE(find_wording(table, PredefinedAction::Quit), nullptr);
  EXPECT_STREQ(find_wording(table, PredefinedAction::Quit)->words, "Bye");
  EXPECT_EQ(find_wording(table, PredefinedAction::About), nullptr);
  EXPECT_EQ(support_by_wordings(table, PredefinedAction::Undo), PredefinedSupport::Shown);
  EXPECT_EQ(support_by_wordings(table, PredefinedAction::About), PredefinedSupport::LeftOut);
  // A separator is drawn as one on every desktop, table or not.
  EXPECT_EQ(support_by_wordings(table, PredefinedAction::Separator), PredefinedSupport::Separator);
}

}  // namespace
}  // namespace orvanta
