#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <vector>

#include "platform/os_services.h"
#include "platform/os/win32/random_source.h"

namespace orvanta::windows_backend {
namespace {

int g_prng_calls = 0;

BOOL WINAPI counting_prng(PBYTE data, SIZE_T length) {
  ++g_prng_calls;
  for (SIZE_T i = 0; i < length; ++i) data[i] = static_cast<BYTE>(0xA0 + i);
  return TRUE;
}

TEST(RandomSource, ProcessPrngFillsTheBufferWhenTheSystemHasIt) {
  g_prng_calls = 0;
  std::array<std::uint8_t, 16> buffer{};
  ASSERT_TRUE(fill_random_from(counting_prng, buffer));
  EXPECT_EQ(g_prng_calls, 1);
  EXPECT_EQ(buffer[0], 0xA0);
  EXPECT_EQ(buffer[15], 0xAF);
}

TEST(RandomSource, BCryptGenRandomStandsInWithoutProcessPrng) {
  // Two 64-byte draws that matched, or a draw of zeros, would mean nothing was drawn.
  std::vector<std::uint8_t> first(64), second(64);
  ASSERT_TRUE(fill_random_from(nullptr, first));
  ASSERT_TRUE(fill_random_from(nullptr, second));
  EXPECT_NE(first, second);
  EXPECT_TRUE(std::any_of(first.begin(), first.end(), [](std::uint8_t b) { return b != 0; }));
  // An empty buffer is no failure.
  EXPECT_TRUE(fill_random_from(nullptr, std::span<std::uint8_t>()));
}

TEST(RandomSource, ThePlatformsSourceDrawsAnInvokeKeysWorth) {
  std::array<std::uint8_t, 16> key{};
  ASSERT_TRUE(platform::fill_secure_random(key));
  EXPECT_TRUE(std::any_of(key.begin(), key.end(), [](std::uint8_t b) { return b != 0; }));
  // Wine 8 has no bcryptprimitives.dll; Windows 10 and later do.
  RecordProperty("process_prng", system_process_prng() ? "present" : "absent");
}

}  // namespace
}  // namespace orvanta::windows_backend
