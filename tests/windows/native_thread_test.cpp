/*
 * Checks that run_on_thread runs its body on another thread with the requested name and stack
 * reservation, or fails without running it. The body writes to locals captured by reference, and
 * the test reads them once the call has returned, which relies on the thread having been joined by
 * then.
 */
#include <gtest/gtest.h>

#include <windows.h>

#include <thread>

#include "platform/os_services.h"
#include "platform/os/win32/system_function.h"
#include "support/fatal_stop.h"

namespace orvanta::platform {
namespace {

TEST(NativeThread, RunsTheBodyOnANamedThreadWithTheReservationAndJoinsIt) {
  constexpr std::size_t kEightMiB = 8u << 20;
  ULONG_PTR low = 0, high = 0;
  std::thread::id body_thread;
  std::string reported_name;
  std::wstring system_name;
  auto ran = run_on_thread("orvanta-context", kEightMiB, [&] {
    GetCurrentThreadStackLimits(&low, &high);
    body_thread = std::this_thread::get_id();
    reported_name = std::string(current_thread_name());
    using GetDescription = HRESULT(WINAPI*)(HANDLE, PWSTR*);
    // Looked up by name at run time, so the test program can load on a system whose kernel32 lacks
    // the function.
    const auto get_description = windows_backend::system_function<GetDescription>(
        GetModuleHandleW(L"kernel32.dll"), "GetThreadDescription");
    PWSTR description = nullptr;
    if (get_description && SUCCEEDED(get_description(GetCurrentThread(), &description))) {
      system_name = description;
      // The system allocates the description for the caller, who frees it after copying.
      LocalFree(description);
    }
  });
  ASSERT_TRUE(ran) << ran.error();
  // The limits span the whole reservation, not just the committed part: 8 << 20 = 8388608 bytes.
  EXPECT_EQ(high - low, kEightMiB);
  EXPECT_NE(body_thread, std::this_thread::get_id());
  EXPECT_EQ(reported_name, "orvanta-context");
  EXPECT_EQ(system_name, L"orvanta-context");
}

TEST(NativeThread, AReservationTheSystemCannotGiveFailsWithItsError) {
  bool ran_body = false;
  // More address space than a 64-bit process has.
  auto ran = run_on_thread("too-big", std::size_t{1} << 62, [&] { ran_body = true; });
  ASSERT_FALSE(ran);
  EXPECT_FALSE(ran_body);
  EXPECT_NE(ran.error().find(" (os error "), std::string::npos) << ran.error();
}

}  // namespace
}  // namespace orvanta::platform
