// The words GTK menus get from the model, and the work-area fit: plain text and arithmetic.
#include <gtest/gtest.h>

#include <cctype>
#include <string>

#include "platform/engine/webkitgtk/window/menu_accelerator.h"
#include "platform/engine/webkitgtk/window/menu_item_label.h"
#include "platform/engine/webkitgtk/window/overflow_fit.h"

namespace orvanta::webkit_backend {
namespace {

// An accelerator as the model writes it, and the same one in the notation GTK parses.
struct AcceleratorCase {
  const char* model;
  const char* gtk;
};

// Named by the model's text, so the cases' names stay the same from run to run.
void PrintTo(const AcceleratorCase& accelerator, std::ostream* out) { *out << accelerator.model; }

class GtkAcceleratorName : public testing::TestWithParam<AcceleratorCase> {};

// Fatal when there is no name, so that the conversion's own error is shown and the empty result is
// not read.
TEST_P(GtkAcceleratorName, WritesGtksNotation) {
  const auto name = gtk_accelerator_name(GetParam().model);
  ASSERT_TRUE(name) << name.error();
  EXPECT_EQ(*name, GetParam().gtk);
}

// Modifiers and keys are read without regard to case, but GTK's names have a fixed one: S becomes
// s, while f24 becomes F24. Punctuation gets its keysym's name, such as slash for /, and a
// modifier given twice, as in Ctrl+Control+A, is written once.
INSTANTIATE_TEST_SUITE_P(Accelerators, GtkAcceleratorName,
                         testing::Values(AcceleratorCase{"CmdOrCtrl+Shift+S", "<Primary><Shift>s"},
                                         AcceleratorCase{"ctrl+alt+delete", "<Control><Alt>Delete"},
                                         AcceleratorCase{"Super+Space", "<Super>space"},
                                         AcceleratorCase{"F11", "F11"}, AcceleratorCase{"Shift+f24", "<Shift>F24"},
                                         AcceleratorCase{"Alt+/", "<Alt>slash"},
                                         AcceleratorCase{"Ctrl+Quote", "<Control>apostrophe"},
                                         AcceleratorCase{"Ctrl+`", "<Control>grave"},
                                         AcceleratorCase{"Ctrl+Control+A", "<Control>a"},
                                         AcceleratorCase{"AltGr+PageDown", "<Mod5>Page_Down"},
                                         AcceleratorCase{"Cmd+7", "<Super>7"}),
                         [](const auto& test) {
                           // Test names may hold only letters, digits and underscores and must be
                           // unique, so other characters are replaced and the index is added:
                           // Ctrl+` is the eighth case and becomes Ctrl___7.
                           std::string name;
                           for (const char c : std::string(test.param.model)) {
                             name += std::isalnum(static_cast<unsigned char>(c)) ? c : '_';
                           }
                           return name + "_" + std::to_string(test.index);
                         });

TEST(GtkAcceleratorName, RefusesWhatTheModelRefuses) {
  // In turn: nothing at all, a missing key, a modifier alone, a key before its modifier, an
  // unknown key, and a plus sign that can only be read as a separator.
  for (const char* bad : {"", "Ctrl+", "Ctrl", "A+Ctrl", "Ctrl+Nothing", "Ctrl++"}) {
    const auto name = gtk_accelerator_name(bad);
    ASSERT_FALSE(name) << bad;
    EXPECT_NE(name.error().find("invalid accelerator"), std::string::npos);
  }
}

TEST(GtkMnemonicText, AmpersandsBecomeUnderscoresAndUnderscoresStayPlain) {
  EXPECT_EQ(gtk_mnemonic_text("&File"), "_File");
  // A doubled ampersand stands for one plain ampersand and marks no letter.
  EXPECT_EQ(gtk_mnemonic_text("Save && Close"), "Save & Close");
  // GTK would take a single underscore as the mark of a mnemonic, so a plain one is doubled.
  EXPECT_EQ(gtk_mnemonic_text("snake_case"), "snake__case");
  // With no letter after it the ampersand has nothing to mark and stays as text.
  EXPECT_EQ(gtk_mnemonic_text("Trailing &"), "Trailing &");
  EXPECT_EQ(gtk_mnemonic_text("Ex&it"), "Ex_it");
  EXPECT_EQ(gtk_mnemonic_text(""), "");
}

TEST(ItemWording, PredefinedItemsSpeakTheDesktopsWords) {
  MenuNode copy;
  copy.kind = MenuKind::Predefined;
  copy.action = PredefinedAction::Copy;
  copy.text = "Copy";
  // While the text is still the action's default word, the item gets GTK's mnemonic and the usual
  // shortcut. Any other text is kept as given, and the shortcut goes with the default word.
  EXPECT_EQ(item_wording(copy).label, "_Copy");
  EXPECT_EQ(item_wording(copy).accelerator, "Ctrl+C");
  copy.text = "Duplicate";  // a text of the page's own stays
  EXPECT_EQ(item_wording(copy).label, "Duplicate");
  EXPECT_EQ(item_wording(copy).accelerator, std::nullopt);
  EXPECT_EQ(predefined_support(PredefinedAction::About), PredefinedSupport::LeftOut);
  EXPECT_EQ(predefined_support(PredefinedAction::Services), PredefinedSupport::LeftOut);
  EXPECT_EQ(predefined_support(PredefinedAction::Fullscreen), PredefinedSupport::Shown);
  EXPECT_EQ(predefined_support(PredefinedAction::Separator), PredefinedSupport::Separator);
}

TEST(KeptInside, MovesShrinksAndKeepsTheMargin) {
  // The area starts at y 30, as under a panel, so its right edge is 1920 and its bottom edge is 30
  // + 1050 = 1080.
  const PixelBox area{0, 30, 1920, 1050};
  EXPECT_EQ(kept_inside({100, 100, 800, 600}, area, {}), (PixelBox{100, 100, 800, 600}));
  // Moved without resizing: x becomes 1920 - 800 = 1120 and y becomes 1080 - 600 = 480.
  EXPECT_EQ(kept_inside({1500, 900, 800, 600}, area, {}), (PixelBox{1120, 480, 800, 600}));
  // The margin counts from the area's edges and not the screen's, so the top is 30 + 20 = 50.
  EXPECT_EQ(kept_inside({-50, 0, 800, 600}, area, {10, 20}), (PixelBox{10, 50, 800, 600}));
  // Too large to fit by moving, so it shrinks by the margin on both sides: 1920 - 20 = 1900 wide
  // and 1050 - 40 = 1010 high.
  EXPECT_EQ(kept_inside({0, 0, 4000, 3000}, area, {10, 20}), (PixelBox{10, 50, 1900, 1010}));
  // A margin wider than the area leaves its middle pixel.
  EXPECT_EQ(kept_inside({0, 0, 100, 100}, {0, 0, 9, 9}, {100, 100}), (PixelBox{4, 4, 1, 1}));
}

TEST(OverflowMargin, FalseAndAbsentDoNothing) {
  WindowDefinition definition;
  EXPECT_EQ(overflow_margin(definition), std::nullopt);
  definition.prevent_overflow = false;
  EXPECT_EQ(overflow_margin(definition), std::nullopt);
  definition.prevent_overflow = true;
  // True asks for the fit with a default margin, while false means the same as leaving the setting
  // out.
  EXPECT_EQ(overflow_margin(definition), OverflowMargin{});
  definition.prevent_overflow = OverflowMargin{3, 4};
  EXPECT_EQ(overflow_margin(definition), (OverflowMargin{3, 4}));
}

}  // namespace
}  // namespace orvanta::webkit_backend
