// The embedded start page through the local content scheme, in headless Chromium.

#include <fstream>

#include "shell_fixture.h"

namespace orvanta::e2e {
namespace {

using namespace std::chrono_literals;

class LocalContent : public ShellFixture {};

// Polls every 50 ms and gives 0 on timeout, so a caller's lower bound on the size also catches a
// file that never came. The size is taken at first sight, which works because the screenshot hook
// renames a finished file into place.
std::uintmax_t wait_for_file(const std::filesystem::path& path, std::chrono::seconds timeout) {
  const auto deadline = std::chrono::steady_clock::now() + timeout;
  while (std::chrono::steady_clock::now() < deadline) {
    std::error_code error;
    if (std::filesystem::exists(path, error)) return std::filesystem::file_size(path, error);
    std::this_thread::sleep_for(50ms);
  }
  return 0;
}

TEST_F(LocalContent, AWebViewAtTheBaseAddressRendersTheStartPage) {
  const auto shots = home_ / "shots";
  // The folder must exist before the launch: the hook opens its file there without creating
  // folders.
  std::filesystem::create_directories(shots);
  // The label and the load count form the screenshot's name, so the first load of "local" is
  // written as local-1.png.
  auto program = launch({{"windows", {{{"label", "local"}, {"url", "index.html"}}}},
                         {"screenshots", shots.string()}});
  // A blank 800 x 600 page compresses to a few hundred bytes; the styled page with both logos,
  // the heading and the form is far larger. Keep a copy to look at when the page changes.
  const auto size = wait_for_file(shots / "local-1.png", 20s);
  // An expectation rather than an assertion, so that a page that is too small is still copied for
  // inspection and the program is still shut down.
  EXPECT_GT(size, 8000u) << program->error_output();
  std::error_code ignored;
  std::filesystem::copy_file(shots / "local-1.png", std::filesystem::temp_directory_path() / "orvanta-start-page.png",
                             std::filesystem::copy_options::overwrite_existing, ignored);
  program->signal(SIGTERM);
  EXPECT_EQ(program->wait(20s), 0) << program->error_output();
}

// A page of another origin fetches the scheme's files and reports what it read.
constexpr const char* kProbePage = R"(<!doctype html><title>probe</title><script>
const base = "http://orvanta.localhost";
async function read(path, init) {
  try {
    const response = await fetch(base + path, init);
    const bytes = new Uint8Array(await response.arrayBuffer());
    return { path, status: response.status, type: response.headers.get("content-type"),
             size: bytes.length, head: Array.from(bytes.slice(0, 16)) };
  } catch (error) {
    return { path, error: String(error) };
  }
}
addEventListener("load", async () => {
  const paths = ["/", "/index.html", "/styles.css", "/main.js", "/assets/orvanta.svg",
                 "/assets/javascript.svg", "/index", "/main.js?x=1#y", "/styles.css/", "/%6Dain.js",
                 "/no-such-file"];
  const results = [];
  for (const path of paths) results.push(await read(path));
  results.push(await read("/main.js", { method: "POST", body: "a body that is ignored" }));
  await fetch("/demo/checkin", { method: "POST", headers: { "Content-Type": "application/json" },
                                 body: JSON.stringify({ results }) });
});
</script>)";

// Reads the expected content from the source tree: the full size through the reference, and up to
// 16 leading bytes as the result. get() yields 0 to 255, the same numbers the page reports from
// its Uint8Array, and the end-of-file value is left out, so a shorter file gives a shorter list.
std::vector<int> file_head(const std::string& relative, std::uintmax_t& size) {
  const auto path = std::filesystem::path(ORVANTA_SOURCE_DIR) / "src" / relative;
  size = std::filesystem::file_size(path);
  std::ifstream file(path, std::ios::binary);
  std::vector<int> head;
  for (int i = 0; i < 16 && file; ++i) {
    const int c = file.get();
    if (c != EOF) head.push_back(c);
  }
  return head;
}

TEST_F(LocalContent, PagesOfAnotherOriginReadTheFilesWithTheirMediaTypes) {
  server_.Get("/probe.html", [](const httplib::Request&, httplib::Response& response) {
    response.set_content(engine_addresses(kProbePage), "text/html");
  });
  auto program = launch({{"windows", {{{"url", origin() + "/probe.html"}}}}});
  const auto report = next_checkin();
  ASSERT_TRUE(report) << program->error_output();
  struct Expected {
    const char* file;
    const char* type;
  };
  const Expected expected[] = {
      {"index.html", "text/html"},        {"index.html", "text/html"},
      {"styles.css", "text/css"},         {"main.js", "text/javascript"},
      {"assets/orvanta.svg", "image/svg+xml"}, {"assets/javascript.svg", "image/svg+xml"},
      {"index.html", "text/html"},        {"main.js", "text/javascript"},
      {"styles.css", "text/css"},         {"main.js", "text/javascript"},
      {"index.html", "text/html"},        {"main.js", "text/javascript"},
  };
  const auto& results = (*report)["results"];
  ASSERT_EQ(results.size(), std::size(expected)) << results.dump();
  for (std::size_t i = 0; i < std::size(expected); ++i) {
    const auto& result = results[i];
    SCOPED_TRACE(result.dump());
    // A read that succeeded across origins means the answer named this page's origin.
    ASSERT_FALSE(result.contains("error"));
    std::uintmax_t size = 0;
    const auto head = file_head(expected[i].file, size);
    EXPECT_EQ(result["status"], 200);
    EXPECT_EQ(result["type"], expected[i].type);
    EXPECT_EQ(result["size"], size);
    EXPECT_EQ(result["head"].get<std::vector<int>>(), head);
  }
  program->signal(SIGTERM);
  EXPECT_EQ(program->wait(20s), 0) << program->error_output();
}

}  // namespace
}  // namespace orvanta::e2e
