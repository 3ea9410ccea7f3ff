/*
 * Sends command requests through a Dispatcher and compares what the page receives with what it
 * should. A request passes the key check first, then the access policy if it is a plugin command
 * other than the channel fetch, and then goes to a plugin's table or to the program's own handler.
 * The fixture holds the state that the dispatchers' callbacks read: the plugins, the clock and the
 * reported lines. A dropped request gives no outcome but counts as a refusal, while a rejection is
 * an answer like any other. The last test covers the thread each table row names.
 */
#include <gtest/gtest.h>

#include <array>
#include <chrono>
#include <functional>
#include <map>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "bridge/bridge_names.h"
#include "bridge/transports/channel_data_queue.h"
#include "bridge/dispatch/dispatcher.h"
#include "invoke_test_support.h"
#include "lib/command_handler.h"

namespace orvanta {
namespace {

using nlohmann::json;
using testing::OutcomeRecorder;

// Twenty characters long, so its first 19 make a wrong key that differs only by the missing end.
constexpr const char* kKey = "K3y-of-the-process!!";
constexpr const char* kLocal = "http://orvanta.localhost/";
constexpr const char* kRemote = "https://app.orvanta.io/";

// Local content is the one host; grants hold for local pages in the window `main` only.
class TablePolicy : public AccessPolicy {
 public:
  explicit TablePolicy(std::set<std::string> granted) : granted_(std::move(granted)) {}

  bool is_local(const Url& origin, bool served_by_program) const override {
    // Both halves are needed: the address alone does not make a page local, and neither does being
    // served by the program. The host is optional and is tested before it is read.
    return served_by_program && origin.host && *origin.host == "orvanta.localhost";
  }
  std::optional<RequestGrant> grant(std::string_view command, bool local,
                                    std::string_view window_label,
                                    std::string_view) const override {
    // Noted before the decision, so refused commands are listed too and an empty list proves that
    // the policy was not asked. The list is mutable because grant is const.
    checked.emplace_back(command);
    if (local && window_label == "main" && granted_.contains(std::string(command))) {
      return RequestGrant();
    }
    return std::nullopt;
  }

  mutable std::vector<std::string> checked;

 private:
  std::set<std::string> granted_;
};

// Holds one window named `main`, its page, and two plugins. Tests change `page`, `policy`,
// `plugins` or `now` between requests to set up what the next one meets.
class DispatcherTest : public ::testing::Test {
 protected:
  DispatcherTest() {
    plugins["window"] = [this](CommandRequest&& request) {
      // Noted before the name is looked at, so commands this plugin does not know are listed as
      // well. Returning false leaves the request unanswered here, and the dispatcher turns that
      // into "not found".
      seen_by_window.push_back(request.command);
      if (request.command != "title") return false;
      request.reply.resolve("Orvanta");
      return true;
    };
    plugins[bridge_names::kChannelPluginName] = [this](CommandRequest&& request) {
      return handle_channel_fetch(std::move(request), *queue);
    };
  }

  // Each call builds a new Dispatcher with no wrong keys counted yet. The callbacks capture the
  // fixture, so they see plugins added later and the clock as a test has moved it.
  Dispatcher dispatcher() {
    return Dispatcher(
        kKey, policy,
        [this](std::string_view name) -> const CommandTable* {
          const auto found = plugins.find(std::string(name));
          return found == plugins.end() ? nullptr : &found->second;
        },
        handle_command, [this](std::string_view line) { lines.emplace_back(line); },
        [this] { return now; });
  }

  // Dispatches one request and returns what the page received.
  std::vector<InvokeOutcome> send(const std::string& command, const char* origin,
                                  json payload = json::object(), std::string key = kKey,
                                  std::vector<HttpHeader> headers = {}) {
    // Goes through a Dispatcher of its own, so no wrong-key count carries over from one send to
    // the next. Tests of that count call send_through with a shared one.
    return send_through(dispatcher(), command, origin, std::move(payload), std::move(key),
                        std::move(headers));
  }

  // Fills in a complete request from the window `main` and dispatches it. An empty result means
  // that the page got no answer, and the refusals tell whether the transport was told to end the
  // request. The origin must parse, because value() is called on it unchecked.
  std::vector<InvokeOutcome> send_through(const Dispatcher& dispatcher, const std::string& command,
                                          const char* origin, json payload = json::object(),
                                          std::string key = kKey,
                                          std::vector<HttpHeader> headers = {}) {
    OutcomeRecorder recorder;
    CommandRequest request;
    request.command = command;
    request.origin = parse_url(origin).value();
    request.payload = std::move(payload);
    request.invoke_key = std::move(key);
    request.headers = std::move(headers);
    request.window_label = "main";
    request.webview_label = "main";
    request.sender = SendingDocument{page, queue};
    request.reply = recorder.channel();
    dispatcher.dispatch(std::move(request));
    // Added up over all sends of a test, so a test checks the sum at its end.
    refusals += recorder.refusals();
    return recorder.outcomes();
  }

  // Only `title` can succeed. `is_visible` is granted but unknown to the window plugin, and `tray`
  // is granted but no such plugin is registered, which gives each later refusal a case.
  TablePolicy policy{{"plugin:window|title", "plugin:window|is_visible", "plugin:tray|new"}};
  std::map<std::string, CommandTable> plugins;
  std::shared_ptr<ChannelDataQueue> queue =
      std::make_shared<ChannelDataQueue>(testing::sequence_random());
  Document page = testing::quiet_document();
  int refusals = 0;  // requests whose transport was told to end them unanswered
  std::vector<std::string> lines;
  std::vector<std::string> seen_by_window;
  // Moves only when a test moves it, so the report interval is tested without waiting.
  std::chrono::steady_clock::time_point now;
};

// A list of exactly one outcome, so comparing with it also fails when a request is answered twice.
std::vector<InvokeOutcome> rejected(const std::string& text) {
  return {InvokeOutcome::rejected_text(text)};
}
std::vector<InvokeOutcome> resolved(const json& value) {
  return {InvokeOutcome::resolved(value)};
}

TEST_F(DispatcherTest, RoutesEachCommandToItsOwnerOrRefusesIt) {
  const json ada = {{"name", "Ada"}};
  const std::string greeting = "Hello, Ada! You've been greeted from C++!";
  struct Case {
    const char* label;
    std::string command;
    const char* origin;
    std::vector<InvokeOutcome> answer;
  };
  // An access refusal quotes the full command, while "not found" gives only the part the plugin
  // sees. `plugin:window|is_visible` passes the policy, reaches the window plugin, is declined
  // there and comes back as `Command is_visible not found`. `plugin:nowhere|x` has no plugin
  // either, but the policy refuses it first, so the answer does not reveal that.
  const Case cases[] = {
      {"greet from a remote page", "greet", kRemote, resolved(greeting)},
      {"greet from a local page", "greet", kLocal, resolved(greeting)},
      {"granted plugin command", "plugin:window|title", kLocal, resolved("Orvanta")},
      {"remote plugin command", "plugin:window|title", kRemote,
       rejected("Command plugin:window|title not allowed by ACL")},
      {"ungranted plugin command", "plugin:window|set_title", kLocal,
       rejected("Command plugin:window|set_title not allowed by ACL")},
      {"granted, plugin not registered", "plugin:tray|new", kLocal,
       rejected("plugin tray not found")},
      {"table before registry", "plugin:nowhere|x", kLocal,
       rejected("Command plugin:nowhere|x not allowed by ACL")},
      {"granted, unknown to the plugin", "plugin:window|is_visible", kLocal,
       rejected("Command is_visible not found")},
      {"unknown program command", "greet2", kLocal, rejected("Command greet2 not found")},
      {"program command by case", "Greet", kRemote, rejected("Command Greet not found")},
      {"empty command", "", kRemote, rejected("Command  not found")},
      {"plugin named greet", "plugin:greet|greet", kLocal,
       rejected("Command plugin:greet|greet not allowed by ACL")},
      {"other channel command", "plugin:__CHANNEL__|other", kRemote,
       rejected("Command plugin:__CHANNEL__|other not allowed by ACL")},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.label);
    EXPECT_EQ(send(c.command, c.origin, ada), c.answer);
  }
  // The only lines reported are about wrong keys, and every request here carries the right one.
  EXPECT_TRUE(lines.empty());
}

TEST_F(DispatcherTest, AWrongKeyIsDroppedWithOneLineThatNamesNoKey) {
  const std::string presented = "WRONG-key-0123456789";
  // The channel fetch is in the list because it skips the policy. It must not skip the key.
  for (const char* command : {"greet", "plugin:window|title", "plugin:__CHANNEL__|fetch"}) {
    SCOPED_TRACE(command);
    // Each send has a new Dispatcher, whose first wrong key is reported at once, so every turn
    // expects one line of its own.
    lines.clear();
    EXPECT_TRUE(send(command, kLocal, {{"name", "Ada"}}, presented).empty());
    ASSERT_EQ(lines.size(), 1u);
    EXPECT_EQ(lines[0].find(kKey), std::string::npos);
    EXPECT_EQ(lines[0].find(presented), std::string::npos);
  }
  // A key that is a prefix or an extension of the right one is just as wrong.
  EXPECT_TRUE(send("greet", kLocal, {{"name", "Ada"}}, std::string(kKey).substr(0, 19)).empty());
  EXPECT_TRUE(send("greet", kLocal, {{"name", "Ada"}}, std::string(kKey) + "!").empty());
  EXPECT_TRUE(send("greet", kLocal, {{"name", "Ada"}}, "").empty());
  // The key is checked before anything else, so neither the policy nor a plugin hears of these
  // requests. The loop dropped three and the lines above three more, which makes the six refusals
  // below.
  EXPECT_TRUE(policy.checked.empty());
  EXPECT_TRUE(seen_by_window.empty());
  // No answer, yet every one of them ends: the transport fails the engine's request.
  EXPECT_EQ(refusals, 6);
}

TEST_F(DispatcherTest, APageAtTheLocalAddressIsLocalOnlyWhenTheProgramServedIt) {
  EXPECT_EQ(send("plugin:window|title", kLocal), resolved("Orvanta"));
  // The address stays the same and only the mark that the program served the document changes,
  // which is enough to lose the grant.
  page = testing::quiet_document("http://orvanta.localhost", false);
  EXPECT_EQ(send("plugin:window|title", kLocal), rejected("Command plugin:window|title not allowed by ACL"));
  // A request whose document the transport could not name is no local page's either.
  page = Document();
  EXPECT_EQ(send("plugin:window|title", kLocal), rejected("Command plugin:window|title not allowed by ACL"));
  // The program's own command answers every page with the key.
  EXPECT_EQ(send("greet", kLocal, {{"name", "Ada"}}), resolved("Hello, Ada! You've been greeted from C++!"));
  // Rejections are answers, so no request here was ended without one.
  EXPECT_EQ(refusals, 0);
}

TEST_F(DispatcherTest, WrongKeysAreReportedOncePerIntervalWithTheirCount) {
  const std::string line = "dropped a command request that presented a wrong invoke key";
  // The count and the time of the last report live in the Dispatcher, so all drops have to go
  // through the same one.
  const Dispatcher shared = dispatcher();
  const auto half = std::chrono::milliseconds(kWrongKeyReportInterval) / 2;
  const auto drop = [&](int times) {
    for (int i = 0; i < times; ++i) EXPECT_TRUE(send_through(shared, "greet", kLocal, {}, "x").empty());
  };
  // The first drop is reported at once and without a count, as there is nothing before it to add
  // up.
  drop(1);
  EXPECT_EQ(lines, std::vector<std::string>{line});
  drop(1000);
  now += half;
  // Only half the interval has passed since the report, so these are counted and not reported.
  drop(500);
  EXPECT_EQ(lines.size(), 1u);
  now += half;
  drop(1);
  ASSERT_EQ(lines.size(), 2u);
  // 1000 and 500 silent drops and the one that triggers the report make 1501. The first drop is
  // left out because it had its own line.
  EXPECT_EQ(lines[1], line + " (1501 times since the last report)");
  // A lone drop long after says nothing more than the line itself.
  now += 10 * kWrongKeyReportInterval;
  // The report above set the count back, so this drop stands alone and its line carries no number.
  drop(1);
  ASSERT_EQ(lines.size(), 3u);
  EXPECT_EQ(lines[2], line);
  // Requests with the right key are neither counted nor held back.
  EXPECT_EQ(send_through(shared, "greet2", kLocal), rejected("Command greet2 not found"));
  EXPECT_EQ(lines.size(), 3u);
}

TEST_F(DispatcherTest, OnlyPluginCommandsOtherThanTheChannelFetchAreChecked) {
  // Stores an answer for this page under an id, which the fetch then names in a header instead of
  // in its payload.
  const std::uint32_t data_id =
      queue->store(page, InvokeOutcome::resolved(json{{"big", true}})).value();
  const std::vector<HttpHeader> header{{bridge_names::kChannelDataHeader, std::to_string(data_id)}};
  EXPECT_EQ(send(bridge_names::kChannelFetchCommand, kRemote, json(), kKey, header),
            resolved(json{{"big", true}}));
  // The first fetch took the data out of the queue, so the same id finds nothing the second time.
  EXPECT_EQ(send(bridge_names::kChannelFetchCommand, kRemote, json(), kKey, header),
            rejected("data not found"));
  send("greet", kRemote, {{"name", "Ada"}});
  send("greet2", kLocal);
  // Neither the fetch nor the program's own commands were put to the policy, not even the one that
  // does not exist.
  EXPECT_TRUE(policy.checked.empty());

  send("plugin:window|title", kLocal);
  // Splitting this would give the same plugin and command as the real fetch. The exemption holds
  // for the exact text only, so the extra part sends it to the policy.
  send("plugin:__CHANNEL__|fetch|x", kLocal);
  EXPECT_EQ(policy.checked,
            (std::vector<std::string>{"plugin:window|title", "plugin:__CHANNEL__|fetch|x"}));
}

TEST_F(DispatcherTest, APluginSeesOnlyItsCommand) {
  // The policy is asked about the whole text, so these grants have to spell out the extra part and
  // the missing bar.
  policy = TablePolicy{{"plugin:window|title|extra", "plugin:window"}};
  EXPECT_EQ(send("plugin:window|title|extra", kLocal), resolved("Orvanta"));
  // With no bar the plugin is asked for an empty command, which it declines. That is why two
  // spaces stand in the answer.
  EXPECT_EQ(send("plugin:window", kLocal), rejected("Command  not found"));
  EXPECT_EQ(seen_by_window, (std::vector<std::string>{"title", ""}));
}

TEST(PluginCommand, SplitsAtTheBars) {
  struct Case {
    const char* command;
    bool is_plugin;
    const char* plugin;
    const char* name;
  };
  // The plugin name runs to the first bar and the command to the second; anything after that is
  // dropped, so `plugin:a|b|c` gives `a` and `b`. Missing parts come out empty instead of making
  // the split fail, and the prefix must match in case.
  const Case cases[] = {
      {"plugin:opener|open_url", true, "opener", "open_url"},
      {"plugin:a|b|c", true, "a", "b"},
      {"plugin:a", true, "a", ""},
      {"plugin:|x", true, "", "x"},
      {"plugin:", true, "", ""},
      {"greet", false, "", ""},
      {"Plugin:a|b", false, "", ""},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.command);
    const auto split = split_plugin_command(c.command);
    ASSERT_EQ(split.has_value(), c.is_plugin);
    // The pair may be read only if there is one, and its absence was already checked above.
    if (!split) continue;
    EXPECT_EQ(split->plugin, c.plugin);
    EXPECT_EQ(split->command, c.name);
  }
}

// A table's rows say where their commands run: at once on the loop's thread, in a later turn of the
// loop, or on the worker pool; a row without a handler answers its own refusal, or "not found".
struct RecordingGroup {
  // Points to the test's own list and does not own it, so the list must outlive every task that
  // still holds the group.
  std::vector<std::string>* ran;
};

// Shared by all rows that have a handler. The row passed in tells which command ran, and the
// answer is null.
void record_run(const RecordingGroup& group, const CommandDeclaration& row, CommandRequest&& request, StopToken) {
  group.ran->emplace_back(row.name);
  request.reply.resolve(nullptr);
}

// The first three rows differ only in where they run. `elsewhere` has no handler but a refusal of
// its own. `someday` has neither, so it is answered as not found although its row names the pool.
constexpr std::array kThreadRows = std::to_array<CommandRow<RecordingGroup>>({
    {"now", "", AnswerShape::Nothing, CommandThread::Loop, record_run},
    {"later", "", AnswerShape::Nothing, CommandThread::LoopTurn, record_run},
    {"pooled", "", AnswerShape::Nothing, CommandThread::Workers, record_run},
    {"elsewhere", "", AnswerShape::Nothing, CommandThread::Loop, nullptr, "elsewhere is not supported on this platform"},
    {"someday", "", AnswerShape::Nothing, CommandThread::Workers},
});

TEST_F(DispatcherTest, RunsEachCommandOnTheThreadItsRowNames) {
  std::vector<std::string> ran;
  // The tasks are only collected, so the test decides when a turn of the loop or a worker comes
  // round.
  std::vector<std::function<void()>> turns;
  std::vector<std::function<void(StopToken)>> pool;
  plugins["rows"] = CommandTable::bind(kThreadRows, std::make_shared<const RecordingGroup>(RecordingGroup{&ran}));
  const TablePolicy granting{{"plugin:rows|now", "plugin:rows|later", "plugin:rows|pooled", "plugin:rows|elsewhere",
                              "plugin:rows|someday", "plugin:rows|missing"}};
  // Unlike the fixture's dispatcher, this one is given the two ways to hand a task on.
  const Dispatcher threaded(
      kKey, granting,
      [this](std::string_view name) -> const CommandTable* {
        const auto found = plugins.find(std::string(name));
        return found == plugins.end() ? nullptr : &found->second;
      },
      handle_command, [](std::string_view) {}, std::chrono::steady_clock::now,
      CommandThreads{[&](std::function<void()> task) { turns.push_back(std::move(task)); },
                     [&](std::function<void(StopToken)> task) { pool.push_back(std::move(task)); }});
  // Takes the recorder from the caller, because a later or pooled command answers after this
  // function has returned.
  const auto send = [&](const std::string& command, OutcomeRecorder& recorder) {
    CommandRequest request;
    request.command = "plugin:rows|" + command;
    request.origin = parse_url(kLocal).value();
    request.invoke_key = kKey;
    request.window_label = "main";
    request.webview_label = "main";
    request.sender = SendingDocument{page, queue};
    request.reply = recorder.channel();
    threaded.dispatch(std::move(request));
  };

  OutcomeRecorder at_once, later, pooled, elsewhere, someday, missing;
  send("now", at_once);
  EXPECT_EQ(ran, std::vector<std::string>{"now"});
  EXPECT_EQ(at_once.outcomes(), std::vector{InvokeOutcome::resolved(nullptr)});

  send("later", later);
  send("pooled", pooled);
  // Sending the two only queued them: nothing ran and no answer went out.
  EXPECT_EQ(ran.size(), 1u);
  EXPECT_TRUE(later.outcomes().empty());
  EXPECT_TRUE(pooled.outcomes().empty());
  ASSERT_EQ(turns.size(), 1u);
  ASSERT_EQ(pool.size(), 1u);
  // The pool's task runs first though it was sent second. The order in the list therefore follows
  // when the tasks ran, not when they were sent.
  pool.front()(StopToken());
  turns.front()();
  EXPECT_EQ(ran, (std::vector<std::string>{"now", "pooled", "later"}));
  EXPECT_EQ(later.outcomes(), std::vector{InvokeOutcome::resolved(nullptr)});
  EXPECT_EQ(pooled.outcomes(), std::vector{InvokeOutcome::resolved(nullptr)});

  send("elsewhere", elsewhere);
  send("someday", someday);
  send("missing", missing);
  EXPECT_EQ(elsewhere.outcomes(), std::vector{InvokeOutcome::rejected_text("elsewhere is not supported on this platform")});
  EXPECT_EQ(someday.outcomes(), std::vector{InvokeOutcome::rejected_text("Command someday not found")});
  EXPECT_EQ(missing.outcomes(), std::vector{InvokeOutcome::rejected_text("Command missing not found")});
  // Commands without a handler are refused during the dispatch itself, with nothing run or queued.
  // The two lists still hold one task each because the tasks were called in place and not removed.
  EXPECT_EQ(ran.size(), 3u);
  EXPECT_EQ(turns.size(), 1u);
  EXPECT_EQ(pool.size(), 1u);
}

}  // namespace
}  // namespace orvanta
