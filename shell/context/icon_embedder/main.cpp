// Build-time tool: decodes the executable's icon PNG with libpng and writes a C++ source holding
// its pixels as the default window icon. It runs on the build machine only.
//
//   orvanta_icon_embedder <icon.png> <output .cpp>

#include <fstream>
#include <iostream>
#include <iterator>
#include <string>
#include <vector>

#include "image/png_decoder.h"
#include "support/cpp_literal.h"

namespace {

constexpr std::uint32_t kSide = 256;

}  // namespace

int main(int argc, char** argv) {
  if (argc != 3) {
    std::cerr << "usage: orvanta_icon_embedder <icon.png> <output .cpp>\n";
    return 2;
  }
  std::ifstream in(argv[1], std::ios::binary);
  const std::vector<std::uint8_t> png((std::istreambuf_iterator<char>(in)),
                                      std::istreambuf_iterator<char>());
  if (!in.eof() && in.fail()) {
    std::cerr << "cannot read " << argv[1] << "\n";
    return 1;
  }
  auto image = orvanta::decode_png(png);
  if (!image) {
    std::cerr << argv[1] << ": " << image.error() << "\n";
    return 1;
  }
  if (image->width() != kSide || image->height() != kSide) {
    std::cerr << argv[1] << ": the default window icon must be 256 x 256\n";
    return 1;
  }
  const auto pixels = image->rgba();
  std::string out =
      "// Generated from the executable's icon PNG by orvanta_icon_embedder. Do not edit.\n"
      "#include \"context/default_window_icon.h\"\n\n"
      "namespace orvanta {\nnamespace {\n\n"
      "// One string literal a row; the array has room for the literal's closing NUL.\n"
      "alignas(16) const unsigned char kPixels[" + std::to_string(pixels.size()) + " + 1] =";
  const std::size_t row = std::size_t{kSide} * 4;
  for (std::size_t at = 0; at < pixels.size(); at += row) {
    out += "\n    " + orvanta::cpp_string_literal(std::string_view(
                          reinterpret_cast<const char*>(pixels.data() + at), row));
  }
  out += ";\n\n}  // namespace\n\n"
         "WindowIcon compiled_default_window_icon() {\n"
         "  return {std::span<const std::uint8_t>(kPixels, sizeof kPixels - 1), " +
         std::to_string(kSide) + ", " + std::to_string(kSide) + "};\n}\n\n"
         "}  // namespace orvanta\n";
  std::ofstream file(argv[2], std::ios::binary | std::ios::trunc);
  file << out;
  if (!file.flush()) {
    std::cerr << "cannot write " << argv[2] << "\n";
    return 1;
  }
  return 0;
}
