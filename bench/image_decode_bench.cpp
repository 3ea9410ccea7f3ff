// Native decoding of the product's 66,309-byte icon PNG into 262,144 RGBA bytes, the work behind
// the image group's from_bytes; and the ICO holding the same picture as its largest entry.
#include <benchmark/benchmark.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <vector>

#include "image/image_decoder.h"

namespace {

std::vector<std::uint8_t> icon_file(const char* name) {
  std::ifstream in(std::filesystem::path(ORVANTA_SOURCE_DIR) / "shell" / "icons" / name,
                   std::ios::binary);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

void decode(benchmark::State& state, const char* name) {
  const auto bytes = icon_file(name);
  for (auto _ : state) {
    auto image = orvanta::decode_image(bytes);
    if (!image) state.SkipWithError(image.error().c_str());
    benchmark::DoNotOptimize(image);
  }
  state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations()) * 262'144);
}

BENCHMARK_CAPTURE(decode, icon_png, "icon.png")->Unit(benchmark::kMicrosecond);
BENCHMARK_CAPTURE(decode, icon_ico, "icon.ico")->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
