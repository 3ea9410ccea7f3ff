// The shell's responses as WebView2 gets them, made through the double's environment on this
// thread (the environment's own, as the runtime requires).

#include <gtest/gtest.h>

#include <windows.h>

#include <string>

#include "platform/engine/webview2/com_object.h"
#include "platform/engine/webview2/web_resource_conversion.h"
#include "webview2_double/com_text.h"
#include "webview2_double/fake_webview2.h"

namespace orvanta::windows_backend {
namespace {

// Pumps this thread's messages until the double has made the environment.
ComPtr<ICoreWebView2Environment> made_environment(webview2_double::FakeWebView2& provider) {
  ComPtr<ICoreWebView2Environment> environment;
  provider.create_environment(nullptr, nullptr,
                              callback<ICoreWebView2CreateCoreWebView2EnvironmentCompletedHandler>(
                                  [&](HRESULT, ICoreWebView2Environment* made) {
                                    environment = made;
                                    return S_OK;
                                  })
                                  .Get());
  const ULONGLONG until = GetTickCount64() + 5000;
  MSG message;
  while (!environment && GetTickCount64() < until) {
    if (PeekMessageW(&message, nullptr, 0, 0, PM_REMOVE)) {
      DispatchMessageW(&message);
    } else {
      Sleep(1);
    }
  }
  return environment;
}

// Some runtimes broke a response with an empty reason phrase: every response carries one.
TEST(WebResourceConversion, EveryResponseCarriesAReasonPhrase) {
  ASSERT_TRUE(SUCCEEDED(CoInitializeEx(nullptr, COINIT_APARTMENTTHREADED)));
  {
    webview2_double::FakeWebView2 provider;
    const auto environment = made_environment(provider);
    ASSERT_TRUE(environment);
    struct Case {
      int status;
      std::string reason;
      std::string sent;
    };
    const Case cases[] = {{200, "", "OK"},           {204, "", "No Content"},  {404, "", "Not Found"},
                          {503, "", "Service Unavailable"}, {299, "", "Success"}, {499, "", "Client Error"},
                          {42, "", "Unknown"},        {403, "Refused", "Refused"}};
    for (const auto& c : cases) {
      SCOPED_TRACE(std::to_string(c.status) + " \"" + c.reason + "\"");
      WebResponse response;
      response.status = c.status;
      response.reason = c.reason;
      const auto made = web_resource_response(environment.Get(), response);
      ASSERT_TRUE(made) << made.error();
      LPWSTR reason = nullptr;
      ASSERT_TRUE(SUCCEEDED((*made)->get_ReasonPhrase(&reason)));
      EXPECT_EQ(webview2_double::take_text(reason), c.sent);
    }
    EXPECT_EQ(provider.misuses(), std::vector<std::string>{});
  }
  CoUninitialize();
}

}  // namespace
}  // namespace orvanta::windows_backend
