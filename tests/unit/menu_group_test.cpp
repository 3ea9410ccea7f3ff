// The menu group on platforms that show menus and on those that do not: the showing commands reach
// the platform with the right window, menu and place, what cannot be shown anywhere here is
// refused, and an activated item reaches the window's pages as "orvanta://menu-event".

#include <gtest/gtest.h>

#include "context/app_context.h"
#include "context/shell_config.h"
#include "invoke_test_support.h"
#include "platform/platform.h"
#include "recording_platform.h"
#include "runtime/running_app.h"
#include "two_window_app.h"

namespace orvanta {
namespace {

using nlohmann::json;

// Drives the menu group of a real application over a recording platform. A test calls start first,
// then sends commands with call and reads what the platform recorded. The application is declared
// after the platform it was built on, so it is destroyed first.
class MenuGroup : public ::testing::Test {
 protected:
  void start(bool shows_menus) {
    // Both settings are in place before the application is built. The scale of 1.5 makes logical
    // and physical positions differ, so a missed conversion shows up in the popup test.
    platform_.shows = shows_menus;
    platform_.report.scale_factor = 1.5;
    auto built = testing::build_two_window_app(platform_);
    ASSERT_TRUE(built) << built.error();
    app_ = std::move(built).value();
    ASSERT_EQ(app_->run(), 0);
  }

  // Runs one menu command as a page in the window main would and returns its answer. A command
  // that answers twice or not at all fails the size check. That check is not fatal, so an empty
  // outcome stands in when there is none to return.
  InvokeOutcome call(const std::string& command, const json& arguments) {
    testing::OutcomeRecorder recorder;
    CommandRequest request;
    request.command = command;
    request.payload = arguments;
    request.window_label = "main";
    request.webview_label = "main";
    request.reply = recorder.channel();
    EXPECT_TRUE(run_command(app_->plugins().find("menu")->commands, std::move(request), app_->command_threads()));
    // The answer may depend on work posted to the loop, so the loop is emptied before the outcomes
    // are counted.
    platform_.loop.drain();
    EXPECT_EQ(recorder.outcomes().size(), 1u) << command;
    return recorder.outcomes().empty() ? InvokeOutcome{} : recorder.outcomes().front();
  }

  // A menu bar of a plain item, a check item and a submenu; answers its rid.
  ResourceId made_menu() {
    // The item wrap starts unchecked, and the activation test relies on that when it expects the
    // first choice to check it. The item deep sits one level down, so finding it means looking
    // inside the submenu.
    const json options = {{"items",
                           {{{"id", "save"}, {"text", "Save"}, {"accelerator", "CmdOrCtrl+S"}},
                            {{"id", "wrap"}, {"text", "Wrap"}, {"checked", false}},
                            {{"id", "more"}, {"text", "More"}, {"items", {{{"id", "deep"}, {"text", "Deep"}}}}}}}};
    const InvokeOutcome made = call("new", {{"kind", "Menu"}, {"options", options}});
    // The command answers an array with the resource id first.
    return json::parse(made.json_text)[0].get<ResourceId>();
  }

  // Returns the node's address, so a comparison with what the platform recorded shows that it was
  // handed this very menu and not an equal copy. The result is dereferenced unchecked: the id must
  // name a live menu resource of the window main.
  const MenuNode* node(ResourceId rid) { return app_->resources().get<MenuNode>("main", rid)->get(); }

  testing::RecordingPlatform platform_;
  std::unique_ptr<RunningApp> app_;
};

TEST_F(MenuGroup, TheWindowMenuGoesToThePlatformAndAnswersTheMenuItReplaces) {
  start(true);
  const ResourceId first = made_menu();
  const ResourceId second = made_menu();
  // Each menu set is drawn at once, in the window it was set for.
  EXPECT_EQ(call("set_as_window_menu", {{"rid", first}, {"kind", "Menu"}, {"window", nullptr}}),
            InvokeOutcome::resolved(nullptr));
  // Fatal, because back() on an empty vector is undefined.
  ASSERT_FALSE(platform_.bars.empty());
  EXPECT_EQ(platform_.bars.back().label, "main");
  EXPECT_EQ(platform_.bars.back().menu, node(first));
  // Leaving the window out means the same as null above: the calling window. The answer is the id
  // and kind of the menu being replaced, here the first one.
  EXPECT_EQ(call("set_as_window_menu", {{"rid", second}, {"kind", "Menu"}}),
            InvokeOutcome::resolved(json::array({first, "Menu"})));
  EXPECT_EQ(platform_.bars.back().label, "main");
  EXPECT_EQ(platform_.bars.back().menu, node(second));
  // Menus are kept per window. The window second had none, so the answer is null although main has
  // already had two, and a menu replaced in one window can still be set in another.
  EXPECT_EQ(call("set_as_window_menu", {{"rid", first}, {"kind", "Menu"}, {"window", "second"}}),
            InvokeOutcome::resolved(nullptr));
  EXPECT_EQ(platform_.bars.back().label, "second");
  EXPECT_EQ(platform_.bars.back().menu, node(first));
  const std::size_t drawn = platform_.bars.size();

  // Refused before the platform is asked.
  const json submenu = json::parse(call("new", {{"kind", "Submenu"}, {"options", {{"text", "S"}}}}).json_text);
  // The third row fits two refusals, since its kind is Submenu and its id names a Menu. The
  // mismatch is the one reported, so the id's real kind is compared with the stated kind before
  // the command turns submenus away.
  const struct {
    json arguments;
    std::string error;
  } refusals[] = {
      {{{"rid", first}, {"kind", "Menu"}, {"window", "third"}}, "window not found"},
      {{{"rid", submenu[0]}, {"kind", "Submenu"}}, "set_as_window_menu takes a Menu, not a Submenu"},
      {{{"rid", first}, {"kind", "Submenu"}}, "resource id " + std::to_string(first) + " is a Menu, not a Submenu"},
      {{{"rid", 9999}, {"kind", "Menu"}}, "resource id 9999 not found"},
      {{{"rid", first}, {"kind", "Menu"}, {"window", 3}},
       "invalid args `window` for command `set_as_window_menu`: invalid type: integer `3`, expected a string"},
  };
  for (const auto& refusal : refusals) {
    EXPECT_EQ(call("set_as_window_menu", refusal.arguments), InvokeOutcome::rejected_text(refusal.error))
        << refusal.arguments;
  }
  // One count after the loop covers all the rows: a single refused call that still reached the
  // platform would have added a bar.
  EXPECT_EQ(platform_.bars.size(), drawn);
}

TEST_F(MenuGroup, PopupsOpenWherePagesSayInPhysicalPixels) {
  start(true);
  const ResourceId menu = made_menu();
  // The answer lists the children in menu order, and index 2 is the submenu more. Its first
  // element is the resource id used further down.
  const json submenu = json::parse(call("items", {{"rid", menu}, {"kind", "Menu"}}).json_text)[2];
  // A null place stays empty, leaving the position to the platform. Physical numbers pass
  // unchanged, negative ones included. Logical ones are multiplied by the scale: 10 becomes 15,
  // and 21.5 becomes 32.25, which arrives as 32.
  const struct {
    json at;
    std::optional<PhysicalPosition> expected;
  } cases[] = {
      {nullptr, std::nullopt},
      {{{"type", "Physical"}, {"x", 10}, {"y", -4}}, PhysicalPosition{10, -4}},
      // The window's scale is 1.5.
      {{{"type", "Logical"}, {"x", 10}, {"y", 21.5}}, PhysicalPosition{15, 32}},
  };
  for (const auto& each : cases) {
    EXPECT_EQ(call("popup", {{"rid", menu}, {"kind", "Menu"}, {"window", nullptr}, {"at", each.at}}),
              InvokeOutcome::resolved(nullptr));
    ASSERT_FALSE(platform_.popups.empty());
    EXPECT_EQ(platform_.popups.back().at, each.expected) << each.at;
    EXPECT_EQ(platform_.popups.back().label, "main");
  }
  // A submenu is accepted here, unlike in set_as_window_menu.
  EXPECT_EQ(call("popup", {{"rid", submenu[0]}, {"kind", "Submenu"}, {"window", "second"}}),
            InvokeOutcome::resolved(nullptr));
  EXPECT_EQ(platform_.popups.back().label, "second");
  EXPECT_EQ(platform_.popups.back().menu, node(submenu[0].get<ResourceId>()));

  const std::size_t shown = platform_.popups.size();
  // Three malformed places: an unknown type, a coordinate given as text, and an array instead of
  // an object. The first two keep the rest of the object valid, so one detail alone causes the
  // refusal.
  for (const json& at : {json{{"type", "Device"}, {"x", 1}, {"y", 2}}, json{{"type", "Physical"}, {"x", "1"}, {"y", 2}},
                         json::array({1, 2})}) {
    EXPECT_TRUE(call("popup", {{"rid", menu}, {"kind", "Menu"}, {"at", at}}).is_rejected()) << at;
  }
  EXPECT_EQ(platform_.popups.size(), shown);
}

TEST_F(MenuGroup, WhatNoPlatformHereShowsIsRefusedWithThePlatformText) {
  start(true);
  const ResourceId menu = made_menu();
  // These three are refused even while the platform shows menus. The list grows in the second
  // pass, when popup and setting a window menu are refused as well.
  std::vector<std::string> refused = {"set_as_app_menu", "set_as_help_menu_for_nsapp",
                                      "set_as_windows_menu_for_nsapp"};
  for (const bool shows : {true, false}) {
    // Changed while the application is running: the refusals in the second pass show that the
    // platform's ability is looked up when a command runs and not fixed at start.
    platform_.shows = shows;
    if (!shows) refused.insert(refused.end(), {"popup", "set_as_window_menu"});
    for (const auto& command : refused) {
      EXPECT_EQ(call(command, {{"rid", menu}, {"kind", "Menu"}}),
                InvokeOutcome::rejected_text(command + " is not supported on this platform"))
          << shows;
    }
  }
  EXPECT_TRUE(platform_.bars.empty());
  EXPECT_TRUE(platform_.popups.empty());
}

TEST_F(MenuGroup, AnActivatedItemReachesTheWindowsPagesAndACheckItemFlips) {
  start(true);
  std::vector<std::string> main_scripts;
  std::vector<std::string> other_scripts;
  const Document main = testing::collecting_document(main_scripts);
  // This document belongs to the window second and listens for events aimed at that window alone,
  // while the one in main listens for any target. An event from main must therefore leave this
  // one's scripts empty.
  const Document other = Document::open({"http://orvanta.localhost", "", true, "second", "second"},
                                        [&](std::string script) { other_scripts.push_back(std::move(script)); });
  ASSERT_TRUE(app_->events().add(main, "orvanta://menu-event", app_->events().next_event_id(), EventTarget::any()));
  ASSERT_TRUE(app_->events().add(other, "orvanta://menu-event", app_->events().next_event_id(),
                                 {EventTarget::Kind::Window, "second"}));
  const ResourceId menu = made_menu();
  ASSERT_EQ(call("set_as_window_menu", {{"rid", menu}, {"kind", "Menu"}}), InvokeOutcome::resolved(nullptr));

  // Plays the platform's part, reporting the window and the id of the chosen item. The item is
  // nested, so the report works by id whatever the depth.
  platform_.activated("main", "deep");
  ASSERT_EQ(main_scripts.size(), 1u);
  EXPECT_NE(main_scripts[0].find("\"deep\""), std::string::npos) << main_scripts[0];
  EXPECT_TRUE(other_scripts.empty());

  // The bar is drawn again with the check item flipped; the model says so too.
  const std::size_t drawn = platform_.bars.size();
  platform_.activated("main", "wrap");
  EXPECT_EQ(main_scripts.size(), 2u);
  ASSERT_GT(platform_.bars.size(), drawn);
  EXPECT_EQ(platform_.bars.back().label, "main");
  // The recorded list has one entry because the menu holds a single check item.
  EXPECT_EQ(platform_.bars.back().checks, std::vector<bool>{true});
  const std::size_t redrawn = platform_.bars.size();
  // The answer has the same shape as the one from new, so its first element is the id to ask
  // about.
  const json wrap = json::parse(call("get", {{"rid", menu}, {"kind", "Menu"}, {"id", "wrap"}}).json_text);
  EXPECT_EQ(call("is_checked", {{"rid", wrap[0]}, {"kind", "Check"}}), InvokeOutcome::resolved(true));

  // Chosen from a popup of another window: that window's pages hear of it, and no bar is drawn.
  platform_.pick = "wrap";
  // The recorder chooses the picked item as the popup opens. The same menu serves the bar in main
  // and this popup, so this second choice flips the item from true back to false.
  EXPECT_EQ(call("popup", {{"rid", menu}, {"kind", "Menu"}, {"window", "second"}}), InvokeOutcome::resolved(nullptr));
  EXPECT_EQ(other_scripts.size(), 1u);
  EXPECT_EQ(platform_.bars.size(), redrawn);
  EXPECT_EQ(call("is_checked", {{"rid", wrap[0]}, {"kind", "Check"}}), InvokeOutcome::resolved(false));
}

}  // namespace
}  // namespace orvanta
