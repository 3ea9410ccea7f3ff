// What the program asks of the installed runtime and of the window manager, without a web view:
// the runtime check that a runtime new enough is there, the refusal of a second browser on one
// profile folder with other options as the double plays it, and the backdrop effects' names.

#include <gtest/gtest.h>

#include <windows.h>

#include <cwchar>
#include <optional>
#include <string>

#include "platform/engine/webview2/backdrop_effects.h"
#include "platform/engine/webview2/com_object.h"
#include "platform/engine/webview2/environment_options.h"
#include "platform/engine/webview2/webview2_runtime.h"
#include "platform/os/win32/wide_text.h"
#include "webview2_double/com_text.h"
#include "webview2_double/fake_webview2.h"

namespace orvanta::windows_backend {
namespace {

// The loader's GetAvailableCoreWebView2BrowserVersionStringWithOptions, with one runtime of the
// given version installed: it answers only a runtime at least as new as the options' target
// version, and none (success without a version, or file-not-found) otherwise.
std::wstring installed_version;
// Chooses how the fake reports a missing runtime: S_OK with a null version, or
// ERROR_FILE_NOT_FOUND. The check has to treat both as missing.
bool missing_is_an_error = false;
// The target version the fake last read from the options, kept so that the test can see what the
// check passed in.
std::wstring asked_target;

// Compares part by part as numbers, since text order would put "86" after "100". Parts that
// swscanf doesn't find stay 0, so an empty string counts as 0.0.0.0.
int compare_versions(const std::wstring& a, const std::wstring& b) {
  unsigned left[4] = {}, right[4] = {};
  swscanf(a.c_str(), L"%u.%u.%u.%u", &left[0], &left[1], &left[2], &left[3]);
  swscanf(b.c_str(), L"%u.%u.%u.%u", &right[0], &right[1], &right[2], &right[3]);
  for (int i = 0; i < 4; ++i) {
    if (left[i] != right[i]) return left[i] < right[i] ? -1 : 1;
  }
  return 0;
}

HRESULT STDAPICALLTYPE fake_available_version(PCWSTR, ICoreWebView2EnvironmentOptions* options, LPWSTR* version) {
  *version = nullptr;
  LPWSTR target = nullptr;
  // Cleared on each call, so a target left by an earlier case can't satisfy the test when the
  // options carry none.
  asked_target.clear();
  if (options && SUCCEEDED(options->get_TargetCompatibleBrowserVersion(&target)) && target) {
    asked_target = target;
    // The getter hands over a string from the COM task allocator, which the caller frees once it
    // is copied.
    CoTaskMemFree(target);
  }
  if (installed_version.empty() || compare_versions(installed_version, asked_target) < 0) {
    return missing_is_an_error ? HRESULT_FROM_WIN32(ERROR_FILE_NOT_FOUND) : S_OK;
  }
  return webview2_double::give_text(to_utf8(installed_version), version);
}

struct RuntimeCase {
  std::string name;
  std::wstring installed;
  bool missing_is_an_error;
  bool available;
};

class RuntimeCheckTest : public testing::TestWithParam<RuntimeCase> {};

// The fake is a plain function pointer without context, so each case sets it up through the
// globals before the check runs.
TEST_P(RuntimeCheckTest, ARuntimeOlderThanTheTargetCountsAsMissing) {
  const RuntimeCase& c = GetParam();
  installed_version = c.installed;
  missing_is_an_error = c.missing_is_an_error;
  const RuntimeCheck check = check_webview2_runtime_with(fake_available_version);
  EXPECT_EQ(asked_target, WEBVIEW2_TARGET_RUNTIME_VERSION) << "the options carry the program's target version";
  EXPECT_EQ(check.available, c.available);
  EXPECT_EQ(check.version, c.available ? to_utf8(c.installed) : "");
}

INSTANTIATE_TEST_SUITE_P(
    Installed, RuntimeCheckTest,
    testing::Values(RuntimeCase{"Newer", L"999.0.1.2", false, true},
                    RuntimeCase{"TheTargetItself", WEBVIEW2_TARGET_RUNTIME_VERSION, false, true},
                    RuntimeCase{"OlderWithoutVersion", L"86.0.622.38", false, false},
                    RuntimeCase{"OlderAsAnError", L"86.0.622.38", true, false},
                    RuntimeCase{"None", L"", false, false}),
    [](const testing::TestParamInfo<RuntimeCase>& test) { return test.param.name; });

// webview2-idl#createcorewebview2environmentwithoptions, as the double plays it: the same folder
// with the same options is joined, with other options refused with ERROR_INVALID_STATE; another
// folder is another browser.
TEST(WebView2DoubleEnvironments, AFolderInUseRefusesOtherOptions) {
  CoInitializeEx(nullptr, COINIT_APARTMENTTHREADED);
  webview2_double::FakeWebView2 webview2;
  struct Ask {
    const wchar_t* folder;
    std::wstring arguments;
    HRESULT expected;
  };
  const Ask asks[] = {{L"C:\\profile", L"--a", S_OK},
                      {L"C:\\profile", L"--a", S_OK},
                      {L"C:\\profile", L"--b", HRESULT_FROM_WIN32(ERROR_INVALID_STATE)},
                      {L"C:\\other", L"--b", S_OK}};
  int finished = 0;
  // E_PENDING marks a request whose handler never ran. It equals no expected result, so a missing
  // completion fails the final comparison.
  std::vector<HRESULT> results(std::size(asks), E_PENDING);
  for (std::size_t i = 0; i < std::size(asks); ++i) {
    const auto options = make_environment_options({asks[i].arguments, L"en-US", false});
    // The index is captured by value because the handler may run after the loop has moved on,
    // while the results and the count are shared by reference.
    const auto done = callback<ICoreWebView2CreateCoreWebView2EnvironmentCompletedHandler>(
        [&, i](HRESULT result, ICoreWebView2Environment* environment) {
          results[i] = result;
          EXPECT_EQ(environment != nullptr, SUCCEEDED(result)) << i;
          ++finished;
          return S_OK;
        });
    // A refused request still returns S_OK here; ERROR_INVALID_STATE reaches only the handler,
    // with a null environment.
    ASSERT_EQ(webview2.create_environment(asks[i].folder, options.Get(), done.Get()), S_OK);
  }
  const ULONGLONG until = GetTickCount64() + 10'000;
  MSG message;
  // Dispatches this thread's messages until all four handlers have run or ten seconds have passed,
  // so a lost completion fails the test instead of hanging it.
  while (finished < static_cast<int>(std::size(asks)) && GetTickCount64() < until) {
    while (PeekMessageW(&message, nullptr, 0, 0, PM_REMOVE)) DispatchMessageW(&message);
    Sleep(5);
  }
  for (std::size_t i = 0; i < std::size(asks); ++i) EXPECT_EQ(results[i], asks[i].expected) << i;
  CoUninitialize();
}

// The second value in a choice is true for a dark name, false for a light one and empty when the
// name says neither. An empty system_type means the backdrop has no system number, as with Blur.
struct BackdropCase {
  std::string name;
  std::vector<std::string> effects;
  std::optional<BackdropChoice> choice;
  std::optional<DWORD> system_type;
};

class BackdropTest : public testing::TestWithParam<BackdropCase> {};

TEST_P(BackdropTest, TheFirstEffectWindowsKnowsIsTheBackdrop) {
  const BackdropCase& c = GetParam();
  const auto choice = backdrop_for(c.effects);
  EXPECT_EQ(choice, c.choice);
  // Without a choice there is no kind to look up, so system_type goes unchecked in those cases.
  if (choice) {
    EXPECT_EQ(system_backdrop_type(choice->kind), c.system_type);
  }
}

// Unknown names are skipped, not treated as an end: "sidebar" and "hudWindow" are passed over and
// "tabbed" gives 4. Names match by exact case, so "Mica" yields nothing where "mica" yields 2.
INSTANTIATE_TEST_SUITE_P(
    Effects, BackdropTest,
    testing::Values(BackdropCase{"Mica", {"mica"}, BackdropChoice{Backdrop::Mica, std::nullopt}, 2},
                    BackdropCase{"MicaDark", {"micaDark"}, BackdropChoice{Backdrop::Mica, true}, 2},
                    BackdropCase{"TabbedLight", {"tabbedLight"}, BackdropChoice{Backdrop::Tabbed, false}, 4},
                    BackdropCase{"Acrylic", {"acrylic"}, BackdropChoice{Backdrop::Acrylic, std::nullopt}, 3},
                    BackdropCase{"Blur", {"blur"}, BackdropChoice{Backdrop::Blur, std::nullopt}, std::nullopt},
                    BackdropCase{"OtherSystemsNamesPassedOver", {"sidebar", "hudWindow", "tabbed"},
                                 BackdropChoice{Backdrop::Tabbed, std::nullopt}, 4},
                    BackdropCase{"NoneWindowsKnows", {"sidebar", "Mica"}, std::nullopt, std::nullopt},
                    BackdropCase{"Empty", {}, std::nullopt, std::nullopt}),
    [](const testing::TestParamInfo<BackdropCase>& test) { return test.param.name; });

}  // namespace
}  // namespace orvanta::windows_backend
