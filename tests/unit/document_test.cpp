// A document reaches its page until the engine closes it, and tells those who wait on it.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "bridge/requests/document.h"

namespace orvanta {
namespace {

// Copies share one state: closing through one handle makes the other dead too. The callbacks show
// that a script sent after closing fails with an error and never reaches the page.
TEST(Document, ScriptsReachItUntilItClosesAndThoseWaitingLearnOfItOnce) {
  std::vector<std::string> ran;
  const Document document = Document::open({"https://app.example", "https://app.example/", true, "main", "main"},
                                           [&ran](std::string script) { ran.push_back(std::move(script)); });
  const Document copy = document;
  EXPECT_TRUE(copy.alive());
  EXPECT_EQ(copy, document);
  EXPECT_EQ(copy.facts().origin, "https://app.example");
  ASSERT_NE(copy.origin_url(), nullptr);
  EXPECT_EQ(copy.origin_url()->host, "app.example");
  std::vector<Result<void>> outcomes;
  copy.evaluate("one", [&outcomes](Result<void> outcome) { outcomes.push_back(outcome); });
  int closed = 0;
  document.on_closed([&closed] { ++closed; });

  document.close();
  // A second close must do nothing, or those waiting would be told twice.
  document.close();
  EXPECT_EQ(closed, 1);
  EXPECT_FALSE(copy.alive());
  // Without a callback the script is simply dropped, and the caller gets no sign of it.
  copy.evaluate("two");
  copy.evaluate("three", [&outcomes](Result<void> outcome) { outcomes.push_back(outcome); });
  EXPECT_EQ(ran, std::vector<std::string>{"one"});
  ASSERT_EQ(outcomes.size(), 2u);
  EXPECT_TRUE(outcomes[0].ok());
  EXPECT_EQ(outcomes[1].error(), "the document is gone");
  // Waiting on a document that is already gone is answered at once.
  document.on_closed([&closed] { ++closed; });
  EXPECT_EQ(closed, 2);
}

// Both documents are opened with the same empty facts and still differ, so identity comes from the
// opening and not from the content. A default-constructed document acts like a closed one and
// reports the same error.
TEST(Document, EachDocumentIsItsOwnAndNoDocumentReachesNothing) {
  const Document a = Document::open({}, [](std::string) {});
  const Document b = Document::open({}, [](std::string) {});
  EXPECT_NE(a.key(), b.key());
  EXPECT_FALSE(a == b);
  // An opaque origin is no URL.
  EXPECT_EQ(Document::open({"null", "", false, "main", "main"}, [](std::string) {}).origin_url(), nullptr);
  const Document none;
  EXPECT_FALSE(none.valid());
  EXPECT_FALSE(none.alive());
  std::string outcome;
  none.evaluate("x", [&outcome](Result<void> result) { outcome = result.error(); });
  EXPECT_EQ(outcome, "the document is gone");
}

}  // namespace
}  // namespace orvanta
