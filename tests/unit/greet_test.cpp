#include <gtest/gtest.h>

#include <string>

#include "invoke_test_support.h"
#include "bridge/commands/command_arguments.h"
#include "lib/command_handler.h"

namespace orvanta {
namespace {

using nlohmann::json;
using testing::OutcomeRecorder;

constexpr const char* kArgsPrefix = "invalid args `name` for command `greet`: ";

struct GreetCase {
  const char* label;
  const char* command;
  // Holds either JSON or raw bytes, and the two produce different errors when the name cannot be
  // read.
  InvokePayload payload;
  bool handled;
  InvokeOutcome outcome;  // ignored when not handled
};

std::string type_error(const std::string& kind) {
  // The parentheses matter: they make a std::string first, whereas adding the literal straight to
  // the prefix would add two pointers and not compile.
  return kArgsPrefix + ("invalid type: " + kind + ", expected a borrowed string");
}

// A payload that is JSON but not an object counts as one without the key, so an array, a string
// and null give the same error as an empty object. Keys are compared by case and extra ones are
// ignored. The name is inserted as it came, with spaces, quotes and markup kept.
TEST(Greet, AnswersEveryPayloadShape) {
  const std::string missing = std::string(kArgsPrefix) + "command greet missing required key name";
  const GreetCase cases[] = {
      {"name Ada", "greet", json{{"name", "Ada"}}, true,
       testing::resolved_string("Hello, Ada! You've been greeted from C++!")},
      {"empty name", "greet", json{{"name", ""}}, true,
       testing::resolved_string("Hello, ! You've been greeted from C++!")},
      {"empty object", "greet", json::object(), true, testing::rejected_string(missing)},
      {"integer", "greet", json{{"name", 5}}, true,
       testing::rejected_string(type_error("integer `5`"))},
      {"null", "greet", json{{"name", nullptr}}, true,
       testing::rejected_string(type_error("null"))},
      {"other case", "Greet", json{{"name", "Ada"}}, false, {}},
      {"longer name", "greeting", json{{"name", "Ada"}}, false, {}},
      {"extra keys", "greet", json{{"name", "Ada"}, {"Name", "Bob"}, {"age", 36}}, true,
       testing::resolved_string("Hello, Ada! You've been greeted from C++!")},
      {"key case differs", "greet", json{{"Name", "Ada"}}, true, testing::rejected_string(missing)},
      {"array of one string", "greet", json::array({"Ada"}), true,
       testing::rejected_string(missing)},
      {"string payload", "greet", json("Ada"), true, testing::rejected_string(missing)},
      {"null payload", "greet", json(), true, testing::rejected_string(missing)},
      {"bytes payload", "greet", testing::bytes_of("Ada"), true,
       testing::rejected_string(std::string(kArgsPrefix) +
                                "command greet expected a value for key name but the IPC call "
                                "used a bytes payload")},
      {"non-ASCII name", "greet", json{{"name", "李雷 👋🏽"}}, true,
       testing::resolved_string("Hello, 李雷 👋🏽! You've been greeted from C++!")},
      {"untrimmed markup", "greet", json{{"name", "  <b>\"Ada\"</b>\n"}}, true,
       testing::resolved_string("Hello,   <b>\"Ada\"</b>\n! You've been greeted from C++!")},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.label);
    OutcomeRecorder recorder;
    CommandRequest request;
    request.command = c.command;
    request.payload = c.payload;
    request.reply = recorder.channel();
    // True is expected for rejected arguments too, since the command was still this handler's to
    // answer. False must leave the reply untouched.
    EXPECT_EQ(handle_command(std::move(request)), c.handled);
    if (c.handled) {
      // Stops the test here unless there is exactly one answer, because the next line reads the
      // first element.
      ASSERT_EQ(recorder.outcomes().size(), 1u);
      EXPECT_EQ(recorder.outcomes()[0], c.outcome);
    } else {
      EXPECT_TRUE(recorder.outcomes().empty());
    }
  }
}

TEST(Greet, NamesEveryKindOfWrongValue) {
  const std::pair<json, const char*> cases[] = {
      {json(true), "boolean `true`"},
      {json(false), "boolean `false`"},
      {json(-3), "integer `-3`"},
      {json::parse("18446744073709551615"), "integer `18446744073709551615`"},
      {json(1.5), "floating point `1.5`"},
      {json::parse("0.1"), "floating point `0.1`"},
      {json::parse("-2.5e-3"), "floating point `-0.0025`"},
      {json::parse("2.0"), "floating point `2.0`"},
      {json::parse("1e3"), "floating point `1000.0`"},
      {json::array({"Ada"}), "sequence"},
      {json{{"first", "Ada"}}, "map"},
  };
  for (const auto& [value, kind] : cases) {
    SCOPED_TRACE(kind);
    auto name = string_argument(json{{"name", value}}, "greet", "name", "a borrowed string");
    ASSERT_FALSE(name);
    EXPECT_EQ(name.error(), type_error(kind));
    auto borrowed = borrowed_string_argument(json{{"name", value}}, "greet", "name", "a borrowed string");
    ASSERT_FALSE(borrowed);
    EXPECT_EQ(borrowed.error(), name.error());
  }
}

// A borrowed text is the payload's own, not a copy of it.
TEST(Greet, ABorrowedTextIsThePayloadsOwn) {
  const InvokePayload payload = json{{"name", std::string(100, 'x')}};
  const auto name = borrowed_string_argument(payload, "greet", "name");
  ASSERT_TRUE(name) << name.error();
  EXPECT_EQ(name->data(), std::get<json>(payload)["name"].get_ref<const std::string&>().data());
  EXPECT_EQ(*name, std::string(100, 'x'));
}

}  // namespace
}  // namespace orvanta
