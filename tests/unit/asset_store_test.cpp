/*
 * Checks asset lookup at three levels: turning paths into keys, a store over entries made by the
 * test, and the table compiled into this executable. The made entries come from TestStore, which
 * lets a test damage a stream before the store is built. The compiled table is compared with the
 * front-end folder on disk, read when the test runs, and with what the brotli and openssl
 * command-line tools compute, so both must be installed.
 */
#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <map>
#include <string>
#include <vector>

#include "asset_test_store.h"
#include "context/app_context.h"
#include "context/asset_path.h"
#include "context/asset_store.h"

namespace orvanta {
namespace {

namespace fs = std::filesystem;
using testing::TestStore;
using testing::to_bytes;
using testing::to_text;

// Points into the source tree, so a file edited after the build differs from the compiled table
// until the next build.
const fs::path kFrontend = fs::path(ORVANTA_SOURCE_DIR) / "src";

// A file that cannot be opened gives an empty vector, which the callers see as a mismatch in
// content.
std::vector<std::uint8_t> read_file(const fs::path& path) {
  std::ifstream in(path, std::ios::binary);
  return std::vector<std::uint8_t>(std::istreambuf_iterator<char>(in), {});
}

// Standard output of a shell command; empty when it fails.
std::string run(const std::string& command) {
  std::string out;
  FILE* pipe = popen(command.c_str(), "r");
  if (pipe == nullptr) return out;
  char buffer[4096];
  // Appends by length, so zero bytes in binary output survive.
  for (std::size_t n; (n = std::fread(buffer, 1, sizeof buffer, pipe)) > 0;) out.append(buffer, n);
  // A failing exit status discards whatever was read, so partial output never passes for a result.
  // For a pipeline the shell reports the last command's status.
  return pclose(pipe) == 0 ? out : std::string();
}

// The front-end files by the key the build gives them, hidden files left out.
std::map<std::string, fs::path> frontend_files() {
  std::map<std::string, fs::path> files;
  for (auto it = fs::recursive_directory_iterator(kFrontend);
       it != fs::recursive_directory_iterator(); ++it) {
    // Skipping a hidden folder's own entry is not enough: the iterator would still descend, and
    // files inside with ordinary names would be listed.
    if (it->path().filename().string().starts_with('.')) {
      if (it->is_directory()) it.disable_recursion_pending();
      continue;
    }
    if (it->is_regular_file()) {
      // The path relative to the folder gets a leading slash, so src/assets/x.svg becomes
      // "/assets/x.svg".
      files["/" + fs::relative(it->path(), kFrontend).generic_string()] = it->path();
    }
  }
  return files;
}

struct PathCase {
  const char* input;
  const char* key;
};

TEST(AssetPath, NormalisesLikeAWindowsPath) {
  // A share or device prefix keeps its spelling, and only the rest is rewritten with single
  // forward slashes: \\server\share\main.js becomes \\server\share/main.js.
  const PathCase cases[] = {
      {"main.js", "/main.js"},
      {"/main.js", "/main.js"},
      {"assets//x.svg", "/assets/x.svg"},
      {"a\\b", "/a/b"},
      {"a/./b", "/a/b"},
      {"a/../b", "/a/../b"},  // ".." is kept, so it can never climb onto another key
      {"../main.js", "/../main.js"},
      {"", "/"},
      {"/", "/"},
      {".", "/"},
      {"./", "/"},
      {"/assets/", "/assets"},
      {"assets\\\\", "/assets"},
      {"//main.js", "/main.js"},      // two separators without a share are no prefix
      {"C:/main.js", "/C:/main.js"},  // rooted first, so the drive is a plain component
      {"\\\\server\\share\\main.js", "\\\\server\\share/main.js"},
      {"//server/share", "//server/share"},
      {"\\\\.\\COM1\\x", "\\\\.\\COM1/x"},
      {"\\\\?\\C:\\x", "\\\\?\\C:/x"},
      {"//./", "/"},  // a device or verbatim prefix needs a name
      {"\\\\?\\UNC\\srv\\", "\\\\?\\UNC\\srv"},
      {"a/b/../../c/", "/a/b/../../c"},
      {"...", "/..."},
  };
  for (const auto& [input, key] : cases) {
    EXPECT_EQ(normalize_asset_path(input), key) << "input: " << input;
  }
}

class AssetStoreTest : public ::testing::Test {
 protected:
  // Each test gets a fresh one, and as a fixture member it outlives the store that the test body
  // holds.
  TestStore files;
};

TEST_F(AssetStoreTest, LooksUpExactKeysOnly) {
  files.add("/main.js", "console.log(1);\r\n");
  files.add("/assets/x.svg", "<svg/>");
  // Built after the last add, because store() lists only the entries present when it is called.
  const AssetStore store = files.store();

  ASSERT_TRUE(store.get("/main.js"));
  EXPECT_EQ(to_text(*store.get("/main.js")), "console.log(1);\r\n");
  EXPECT_EQ(to_text(*store.get("/assets/x.svg")), "<svg/>");
  // The lookup does not normalise: "main.js" misses although its normalised form, "/main.js", is
  // present.
  for (const char* miss :
       {"main.js", "/MAIN.JS", "/Main.js", "/main.js/", "/assets", "/assets/", "", "/"}) {
    EXPECT_FALSE(store.get(miss)) << miss;
  }
  // Normalising gives "/assets", a folder with files below it but no entry of its own.
  EXPECT_FALSE(store.get(normalize_asset_path("/assets/")));
}

TEST_F(AssetStoreTest, DamagedStreamAnswersNothingWhileOthersServe) {
  const std::string text(3000, 'x');
  files.add("/good.txt", "still here");
  // add returns a reference to the stored stream, so the cut lands in what the store will read.
  files.add("/truncated.txt", text).resize(3);
  // The stream itself is complete; the one byte after its end must be enough to refuse it.
  files.add("/trailing.txt", "abc").push_back(0x00);
  files.add_stream("/garbage.txt", to_bytes("this is not a brotli stream"));
  files.add_stream("/empty.txt", {});
  const AssetStore store = files.store();

  for (const char* key : {"/truncated.txt", "/trailing.txt", "/garbage.txt", "/empty.txt"}) {
    EXPECT_FALSE(store.get(key)) << key;
  }
  ASSERT_TRUE(store.get("/good.txt"));
  EXPECT_EQ(to_text(*store.get("/good.txt")), "still here");
}

TEST_F(AssetStoreTest, DecodesLargeFilesAndEmptyFiles) {
  std::string large;
  // The step 7919 leaves 15 modulo 26, which visits all the letters: a, p, e and so on. The
  // largest product, about 1.58 billion, still fits a 32-bit int.
  for (int i = 0; i < 200000; ++i) large += static_cast<char>('a' + (i * 7919) % 26);
  files.add("/large.bin", large);
  files.add("/empty.txt", "");
  const AssetStore store = files.store();
  EXPECT_EQ(to_text(*store.get("/large.bin")), large);
  // An empty file is a hit with no bytes, unlike the zero-byte stream above, which is not valid
  // brotli and counts as a miss.
  EXPECT_EQ(store.get("/empty.txt"), std::vector<std::uint8_t>{});
}

TEST_F(AssetStoreTest, PolicyHashesListGlobalEntriesThenThePagesOwn) {
  files.global_hashes = {{PolicyHashKind::Script, "'sha256-a'"},
                         {PolicyHashKind::Script, "'sha256-b'"}};
  files.add_page_hashes("/page.html", {{PolicyHashKind::Style, "'sha256-c'"}});
  const AssetStore store = files.store();

  const std::vector<PolicyHash> page = {{PolicyHashKind::Script, "'sha256-a'"},
                                        {PolicyHashKind::Script, "'sha256-b'"},
                                        {PolicyHashKind::Style, "'sha256-c'"}};
  EXPECT_EQ(store.policy_hashes("/page.html"), page);
  // A page without hashes of its own still gets the global ones.
  EXPECT_EQ(store.policy_hashes("/other.html"),
            std::vector<PolicyHash>(files.global_hashes.begin(), files.global_hashes.end()));
}

// The table compiled into this executable from the repository's front-end folder.
TEST(EmbeddedAssets, HoldsEveryFrontEndFileAndNothingElse) {
  // The map iterates in key order, so comparing the two lists also checks the table's order and
  // catches duplicate keys.
  const auto files = frontend_files();
  const AssetStore& store = embedded_assets();
  std::vector<std::string> keys;
  for (const auto& entry : store.entries()) keys.emplace_back(entry.key);
  std::vector<std::string> expected;
  for (const auto& [key, path] : files) expected.push_back(key);
  EXPECT_EQ(keys, expected);  // sorted, so the build is reproducible
}

TEST(EmbeddedAssets, EachFileDecodesToItsBytesOnDisk) {
  const AssetStore& store = embedded_assets();
  for (const auto& [key, path] : frontend_files()) {
    const auto decoded = store.get(key);
    ASSERT_TRUE(decoded) << key;
    EXPECT_EQ(*decoded, read_file(path)) << key;
  }
}

TEST(EmbeddedAssets, HoldsTheFiveStartPageFiles) {
  // These sizes are fixed here, unlike the checks against the folder, so a change to a start page
  // file needs its new size in this list.
  const std::pair<const char*, std::size_t> expected[] = {
      {"/assets/javascript.svg", 995}, {"/assets/orvanta.svg", 2605},
      {"/index.html", 1149},           {"/main.js", 569},
      {"/styles.css", 1791},
  };
  const AssetStore& store = embedded_assets();
  ASSERT_EQ(store.entries().size(), std::size(expected));
  for (const auto& [key, size] : expected) {
    const auto decoded = store.get(key);
    ASSERT_TRUE(decoded) << key;
    EXPECT_EQ(decoded->size(), size) << key;
  }
}

TEST(EmbeddedAssets, PageScriptKeepsItsCrLfLineEnds) {
  const auto script = embedded_assets().get("/main.js");
  ASSERT_TRUE(script);
  const std::string text = to_text(*script);
  // Without this, a script with no line ends at all would pass the loop below.
  EXPECT_NE(text.find("\r\n"), std::string::npos);
  for (std::size_t at = text.find('\n'); at != std::string::npos; at = text.find('\n', at + 1)) {
    // Guards the look at the byte before, which does not exist for a line feed at the start.
    ASSERT_GT(at, 0u);
    EXPECT_EQ(text[at - 1], '\r') << "bare line feed at byte " << at;
  }
  EXPECT_FALSE(embedded_assets().get("/MAIN.JS"));
  EXPECT_FALSE(embedded_assets().get("main.js"));
}

TEST(EmbeddedAssets, StreamsAreWholeBrotliStreamsThatTheBrotliToolDecodes) {
  const auto files = frontend_files();
  const fs::path scratch = fs::path(ORVANTA_BINARY_DIR) / "asset-stream-test";
  fs::create_directories(scratch);
  for (const auto& entry : embedded_assets().entries()) {
    ASSERT_FALSE(entry.compressed.empty());
    EXPECT_EQ(entry.compressed.front(), 0x1B) << entry.key;  // 22-bit window, one last meta-block
    const fs::path stream = scratch / "stream.br";
    // The temporary stream closes at the end of this statement, so the file is complete before the
    // tool reads it.
    std::ofstream(stream, std::ios::binary)
        .write(reinterpret_cast<const char*>(entry.compressed.data()),
               static_cast<std::streamsize>(entry.compressed.size()));
    const std::string decoded = run("brotli -d -c '" + stream.string() + "'");
    EXPECT_EQ(to_bytes(decoded), read_file(files.at(std::string(entry.key)))) << entry.key;
  }
  fs::remove_all(scratch);
}

TEST(EmbeddedAssets, PolicyHashOfTheStartPageIsThePageScriptsDigest) {
  const std::string digest =
      run("openssl dgst -sha256 -binary '" + (kFrontend / "main.js").string() + "' | base64");
  // A failed openssl is hidden by the pipeline's status, but base64 then has no input and prints
  // nothing, which is caught here.
  ASSERT_FALSE(digest.empty());
  const std::string expression = "'sha256-" + digest.substr(0, digest.find('\n')) + "'";

  const std::vector<PolicyHash> expected = {{PolicyHashKind::Script, expression}};
  EXPECT_EQ(embedded_assets().policy_hashes("/index.html"), expected);
  // A 32-byte digest takes 44 base64 characters; the opening quote with "sha256-" adds 8 and the
  // closing quote 1, giving 53.
  EXPECT_EQ(expression.size(), 53u);
}

TEST(EmbeddedAssets, TheApplicationContextCarriesTheStore) {
  AppContext context;
  // Equal addresses show that the context refers to the compiled table itself, not to a copy with
  // the same content.
  EXPECT_EQ(context.assets.entries().data(), embedded_assets().entries().data());
}

}  // namespace
}  // namespace orvanta
