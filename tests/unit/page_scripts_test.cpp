/*
 * Checks the text of the scripts placed in a page, without running them. An InvokeScript, built
 * from the invoke key, and a set of inputs go through assemble_page_scripts, which returns an
 * ordered list, and the tests look into it by fixed position. Most start from the same sample
 * inputs and change a field before assembling, so a script added to the samples or to the assembly
 * shifts the indexes used throughout. The last tests exercise fill_script, the slot filling, on
 * small templates of their own.
 */
#include "bridge/page_scripts/page_scripts.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "bridge/bridge_names.h"
#include "bridge/page_scripts/script_template.h"
#include "groups/builtin_tables.h"

namespace orvanta {
namespace {

// Holds a closing script tag so that the tests also show the key being written out unchanged, with
// no escaping of that tag.
constexpr const char* kKey = "</script>0123456789a";

// The search resumes one character after each hit, so overlapping matches count too: "aa" is found
// twice in "aaa". The part must not be empty.
std::size_t count(const std::string& text, const std::string& part) {
  std::size_t found = 0;
  for (auto at = text.find(part); at != std::string::npos; at = text.find(part, at + 1)) ++found;
  return found;
}

// Leaves the address form, the message port, the global API setting and the prototype freeze at
// their defaults; the tests that need another value set it themselves.
PageScriptInputs sample_inputs() {
  PageScriptInputs inputs;
  inputs.window_label = "main";
  inputs.webview_label = "main";
  inputs.os_name = "linux";
  inputs.plugin_scripts = {{"opener", "OPENER();"}, {"path", "PATH();"}};
  inputs.global_api_scripts = {"GLOBAL_API();", "OPENER_ADDITION();"};
  inputs.webview_scripts = {"OWN();"};
  return inputs;
}

TEST(PageScripts, AssemblesTheListInDocumentOrder) {
  const InvokeScript invoke(kKey);
  const auto scripts = assemble_page_scripts(invoke, sample_inputs());
  // Five scripts of the bridge come first, then two from plugins, two for the global API and one
  // of the webview's own, making ten. The count is asserted because the lines below index up to 9.
  ASSERT_EQ(scripts.size(), 10u);
  EXPECT_NE(scripts[0].find("window.chrome.webview"), std::string::npos);
  EXPECT_NE(scripts[1].find(bridge_names::kMarkerProperty), std::string::npos);
  // The invoke script goes into the list unaltered; false selects its http address.
  EXPECT_EQ(scripts[2], invoke.text(false));
  EXPECT_NE(scripts[3].find("currentWebview"), std::string::npos);
  EXPECT_EQ(scripts[4].rfind("(function () {\n", 0), 0u);
  EXPECT_NE(scripts[4].find("__internal_unstable_listeners_function_id__"), std::string::npos);
  // Each plugin script gets a function of its own, so its top-level declarations cannot clash with
  // another's. The global API and webview scripts further down are passed through bare.
  EXPECT_EQ(scripts[5], "(function () { OPENER(); })();");
  EXPECT_EQ(scripts[6], "(function () { PATH(); })();");
  EXPECT_EQ(scripts[7], "GLOBAL_API();");
  EXPECT_EQ(scripts[8], "OPENER_ADDITION();");
  EXPECT_EQ(scripts[9], "OWN();");
}

// An engine that registers the schemes gets the custom-scheme address, its own message port, and
// the document header only where it asked for one; the intercepted forms send none.
TEST(PageScripts, TheEngineChoosesTheAddressFormThePortAndTheDocumentToken) {
  // The second argument is a script expression that yields the document token when the page
  // evaluates it; it is inserted as code, not as a quoted string.
  const InvokeScript invoke(kKey, "window.PORT.takeToken()");
  auto inputs = sample_inputs();
  inputs.custom_schemes = true;
  inputs.message_port = "window.PORT";
  const auto scripts = assemble_page_scripts(invoke, inputs);
  EXPECT_NE(scripts[0].find("(window.PORT)"), std::string::npos);
  EXPECT_EQ(scripts[0].find("window.chrome && window.chrome.webview"), std::string::npos);
  // The second true selects the custom-scheme address, whatever the first argument says about
  // https.
  EXPECT_EQ(scripts[2], invoke.text(false, true));
  EXPECT_NE(scripts[2].find(script_literal(std::string("ipc://localhost/"))), std::string::npos);
  EXPECT_EQ(scripts[2].find("ipc.localhost"), std::string::npos);
  EXPECT_NE(scripts[2].find("(window.PORT.takeToken())"), std::string::npos);
  EXPECT_NE(scripts[2].find(script_literal(std::string(bridge_names::kDocumentHeader))), std::string::npos);
  // Asked without the second argument, the same object gives the intercepted forms. They must not
  // contain the token expression even though the object was built with one, and declare the token
  // as null instead.
  for (const bool https : {false, true}) {
    const std::string& intercepted = invoke.text(https);
    EXPECT_NE(intercepted.find(script_literal(std::string(https ? "https" : "http") + "://ipc.localhost/")),
              std::string::npos);
    EXPECT_EQ(intercepted.find("takeToken"), std::string::npos);
    EXPECT_NE(intercepted.find("const document_token = null;"), std::string::npos);
  }
}

TEST(PageScripts, GlobalApiScriptsOnlyWhileTheSettingIsOn) {
  auto inputs = sample_inputs();
  inputs.with_global_api = false;
  const auto scripts = assemble_page_scripts(InvokeScript(kKey), inputs);
  // The two global API scripts drop out of the ten, so the webview's own script moves from index 9
  // to index 7.
  ASSERT_EQ(scripts.size(), 8u);
  EXPECT_EQ(scripts[7], "OWN();");
}

TEST(PageScripts, InitPartsRunInOrderWithTheFreezeOnlyWhenAsked) {
  auto inputs = sample_inputs();
  const std::string off = assemble_page_scripts(InvokeScript(kKey), inputs)[4];
  EXPECT_EQ(off.find("Object.freeze(Object.prototype)"), std::string::npos);
  inputs.freeze_prototype = true;
  const std::string on = assemble_page_scripts(InvokeScript(kKey), inputs)[4];
  const auto freeze = on.find("Object.freeze(Object.prototype);");
  const auto pattern = on.find("deep_freeze");
  const auto ipc = on.find("'brownfield'");
  const auto core = on.find("function transformCallback");
  const auto event = on.find("__internal_unstable_listeners_function_id__");
  // A missing part would have the position npos, the largest value. Each strict comparison
  // therefore also proves that its left side was found, and the final check does the same for the
  // last part.
  EXPECT_LT(freeze, pattern);
  EXPECT_LT(pattern, ipc);
  EXPECT_LT(ipc, core);
  EXPECT_LT(core, event);
  EXPECT_NE(event, std::string::npos);
}

TEST(PageScripts, KeyIsOneLocalConstantOfTheInvokeScriptOnly) {
  const InvokeScript invoke(kKey);
  for (bool https : {false, true}) {
    const std::string& text = invoke.text(https);
    const std::string declaration =
        std::string("const invoke_key = ") + script_literal(std::string(kKey)) + ";";
    // A single occurrence means that the key stands in its declaration and is not repeated
    // elsewhere in the script.
    EXPECT_EQ(count(text, kKey), 1u);
    const auto at = text.find(declaration);
    ASSERT_NE(at, std::string::npos);
    // The declaration must come after the opening of the function, or the constant would be
    // visible to the page's other scripts.
    EXPECT_LT(text.find("(function () {"), at);
    EXPECT_NE(text.find(https ? "\"https://ipc.localhost/\"" : "\"http://ipc.localhost/\""),
              std::string::npos);
  }
  auto inputs = sample_inputs();
  const auto scripts = assemble_page_scripts(invoke, inputs);
  for (std::size_t i = 0; i < scripts.size(); ++i) {
    // Index 2 is the invoke script itself, the one place where the key belongs.
    if (i == 2) continue;
    EXPECT_EQ(scripts[i].find(kKey), std::string::npos) << "script " << i;
  }
}

TEST(PageScripts, KeyThatLooksLikeASlotIsWrittenAsItIs) {
  // The key spells out its own slot. If filled-in text were scanned again, the slot would be
  // replaced a second time and the key corrupted.
  const InvokeScript invoke("$$invoke_key$$abcdef");
  EXPECT_NE(invoke.text(false).find("const invoke_key = \"$$invoke_key$$abcdef\";"),
            std::string::npos);
}

TEST(PageScripts, LabelsAreJsonLiterals) {
  auto inputs = sample_inputs();
  inputs.window_label = "a\"b</script>\\c";
  // The byte FF is not valid UTF-8, so the literal carries the replacement character, EF BF BD, in
  // its place, and the newline becomes a backslash and an n.
  inputs.webview_label = std::string("bad\xff") + "\n";
  const auto metadata = assemble_page_scripts(InvokeScript(kKey), inputs)[3];
  // Quote and backslash are escaped so that a label cannot end its string early; the closing
  // script tag stays as it is.
  EXPECT_NE(metadata.find(R"(label: "a\"b</script>\\c")"), std::string::npos) << metadata;
  EXPECT_NE(metadata.find("label: \"bad\xEF\xBF\xBD\\n\""), std::string::npos) << metadata;
}

TEST(PageScripts, EveryScriptHasAllItsSlotsFilled) {
  auto texts = assemble_page_scripts(InvokeScript(kKey), sample_inputs());
  // These scripts are not part of the sample list, so they are added by hand to be checked for
  // leftover slots too.
  texts.push_back(path_group_script("\\", ";"));
  texts.push_back(event_group_script());
  texts.push_back(drag_region_script("windows"));
  texts.push_back(global_api_script(builtin_answer_shapes()));
  for (const auto& text : texts) EXPECT_EQ(text.find("$$"), std::string::npos) << text;
}

TEST(PageScripts, NamesComeFromTheBridgeNames) {
  const auto scripts = assemble_page_scripts(InvokeScript(kKey), sample_inputs());
  // Searching for the name with its quotes keeps a longer name that merely contains it from
  // passing the check.
  const auto quoted = [](const char* name) { return script_literal(std::string(name)); };
  EXPECT_NE(scripts[1].find(quoted(bridge_names::kInternalsObject)), std::string::npos);
  EXPECT_NE(scripts[2].find(quoted(bridge_names::kInvokeKeyHeader)), std::string::npos);
  EXPECT_NE(scripts[2].find(quoted(bridge_names::kInvokeKeyField)), std::string::npos);
  EXPECT_NE(drag_region_script("linux").find(quoted(bridge_names::kDragRegionAttribute)),
            std::string::npos);
  const auto api = global_api_script(builtin_answer_shapes());
  EXPECT_NE(api.find(quoted(bridge_names::kGlobalApiObject)), std::string::npos);
  EXPECT_NE(api.find(quoted(bridge_names::kChannelArgumentPrefix)), std::string::npos);
  EXPECT_NE(api.find("plugin:app|shell_version"), std::string::npos);
}

TEST(PageScripts, PathGroupValuesAreLiterals) {
  const auto text = path_group_script("\\", ";");
  // The single backslash must appear doubled in the script, or it would escape the closing quote.
  EXPECT_NE(text.find(R"(sep: "\\", delimiter: ";")"), std::string::npos) << text;
}

struct FillCase {
  const char* script;
  const char* expected;
};

class FillScript : public ::testing::TestWithParam<FillCase> {};

// The value of b is itself the text of slot a. It must come out as $$a$$ and not as 1, which shows
// that the template is filled in a single pass.
TEST_P(FillScript, FillsKnownSlotsOnce) {
  const ScriptValues values = {{"a", "1"}, {"b", "$$a$$"}, {"long_name", "x"}};
  EXPECT_EQ(fill_script(GetParam().script, values), GetParam().expected);
}

// Unknown, unclosed and upper-case slots stay as written. In $$$a$$ the first two dollars are not
// followed by a name, so one dollar passes through and the slot begins at the second, giving $1.
INSTANTIATE_TEST_SUITE_P(
    Cases, FillScript,
    ::testing::Values(FillCase{"", ""}, FillCase{"plain", "plain"}, FillCase{"$$a$$", "1"},
                      FillCase{"$$a$$$$a$$", "11"}, FillCase{"[$$long_name$$]", "[x]"},
                      FillCase{"$$b$$", "$$a$$"}, FillCase{"$$unknown$$", "$$unknown$$"},
                      FillCase{"$$", "$$"}, FillCase{"$$$$", "$$$$"}, FillCase{"$$a", "$$a"},
                      FillCase{"$$$a$$", "$1"}, FillCase{"$$A$$", "$$A$$"}));

}  // namespace
}  // namespace orvanta
