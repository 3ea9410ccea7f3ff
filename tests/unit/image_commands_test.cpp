// The image group's commands over a resource table, and the decoding of hostile image bytes.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "context/default_window_icon.h"
#include "icon_test_files.h"
#include "image/image_commands.h"
#include "image/image_decoder.h"

namespace orvanta {
namespace {

using testing::icon_file;

nlohmann::json byte_array(const std::vector<std::uint8_t>& bytes) {
  return nlohmann::json(bytes);
}

class ImageCommands : public ::testing::Test {
 protected:
  InvokeOutcome call(std::string_view command, nlohmann::json arguments,
                     const std::string& window = "main") {
    return run_image_command(command, InvokePayload(std::move(arguments)), resources, window);
  }
  ResourceId made(std::string_view command, nlohmann::json arguments) {
    const InvokeOutcome outcome = call(command, std::move(arguments));
    EXPECT_EQ(outcome.kind, InvokeOutcome::Kind::ResolvedJson) << outcome.json_text;
    return static_cast<ResourceId>(std::stoul(outcome.json_text));
  }
  std::string rejection(std::string_view command, nlohmann::json arguments) {
    const InvokeOutcome outcome = call(command, std::move(arguments));
    EXPECT_TRUE(outcome.is_rejected()) << outcome.json_text;
    return nlohmann::json::parse(outcome.json_text).get<std::string>();
  }

  ResourceTable resources;
};

TEST_F(ImageCommands, NewThenRgbaAndSizeGiveBackThePixels) {
  const std::vector<std::uint8_t> pixels = {1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12};
  const ResourceId rid = made("new", {{"rgba", byte_array(pixels)}, {"width", 3}, {"height", 1}});
  EXPECT_EQ(call("rgba", {{"rid", rid}}), InvokeOutcome::resolved_bytes(pixels));
  EXPECT_EQ(call("size", {{"rid", rid}}),
            InvokeOutcome::resolved(nlohmann::json{{"width", 3}, {"height", 1}}));
}

TEST_F(ImageCommands, FromBytesOfTheIconPngAndIcoEqualTheDefaultIcon) {
  const WindowIcon icon = compiled_default_window_icon();
  const InvokeOutcome expected =
      InvokeOutcome::resolved_bytes(std::vector<std::uint8_t>(icon.rgba.begin(), icon.rgba.end()));
  for (const char* name : {"icon.png", "icon.ico"}) {
    const ResourceId rid = made("from_bytes", {{"bytes", byte_array(icon_file(name))}});
    EXPECT_TRUE(call("rgba", {{"rid", rid}}) == expected) << name;
  }
  // The same file as a raw body, and as the number list that body becomes on the message channel.
  for (const InvokePayload& file : {InvokePayload(icon_file("icon.png")), InvokePayload(byte_array(icon_file("icon.png")))}) {
    const InvokeOutcome outcome = run_image_command("from_bytes", file, resources, "main");
    ASSERT_EQ(outcome.kind, InvokeOutcome::Kind::ResolvedJson) << outcome.json_text;
    EXPECT_TRUE(call("rgba", {{"rid", std::stoul(outcome.json_text)}}) == expected);
  }
  EXPECT_EQ(rejection("from_bytes", nlohmann::json::array({1, 300})),
            "invalid args `bytes` for command `from_bytes`: invalid value: integer `300`, expected u8");
  const ResourceId rid =
      made("from_path", {{"path", std::string(ORVANTA_SOURCE_DIR) + "/shell/icons/icon.png"}});
  EXPECT_TRUE(call("rgba", {{"rid", rid}}) == expected);
}

TEST_F(ImageCommands, BadSizesAreRefusedBeforeAnythingLargeIsMade) {
  const struct {
    nlohmann::json arguments;
    std::string error;
  } cases[] = {
      {{{"rgba", byte_array({1, 2, 3})}, {"width", 1}, {"height", 1}},
       "image size 1x1 needs 4 RGBA bytes, but 3 were given"},
      {{{"rgba", nlohmann::json::array()}, {"width", 0}, {"height", 5}}, "image size 0x5 is empty"},
      {{{"rgba", nlohmann::json::array()}, {"width", 16'385}, {"height", 1}},
       "image size 16385x1 exceeds the limit of 16384 pixels a side"},
      {{{"rgba", nlohmann::json::array()}, {"width", 4'294'967'295u}, {"height", 4'294'967'295u}},
       "image size 4294967295x4294967295 exceeds the limit of 16384 pixels a side"},
      {{{"rgba", nlohmann::json::array()}, {"width", 16'384}, {"height", 16'384}},
       "image size 16384x16384 needs 1073741824 bytes, more than the limit of 268435456"},
      {{{"rgba", nlohmann::json::array()}, {"width", 4'294'967'296u}, {"height", 1}},
       "invalid args `width` for command `new`: invalid value: integer `4294967296`, expected u32"},
      {{{"rgba", nlohmann::json::array()}, {"width", -1}, {"height", 1}},
       "invalid args `width` for command `new`: invalid value: integer `-1`, expected u32"},
      {{{"rgba", {1, 2, 300, 4}}, {"width", 1}, {"height", 1}},
       "invalid args `rgba` for command `new`: invalid value: integer `300`, expected u8"},
      {{{"rgba", "pixels"}, {"width", 1}, {"height", 1}},
       "invalid args `rgba` for command `new`: invalid type: string \"pixels\", expected a "
       "sequence"},
      {{{"width", 1}, {"height", 1}},
       "invalid args `rgba` for command `new`: command new missing required key rgba"},
  };
  for (const auto& [arguments, error] : cases) EXPECT_EQ(rejection("new", arguments), error);
  EXPECT_EQ(resources.size(), 0u);
}

std::vector<std::uint8_t> with_bytes(std::vector<std::uint8_t> bytes, std::size_t at,
                                     std::vector<std::uint8_t> replacement) {
  std::copy(replacement.begin(), replacement.end(), bytes.begin() + static_cast<long>(at));
  return bytes;
}

TEST(ImageDecoding, HostileFilesGetClearErrors) {
  const auto png = icon_file("icon.png");
  const auto ico = icon_file("icon.ico");
  std::vector<std::uint8_t> bitmap_only_ico = {0, 0, 1, 0, 1, 0, 16, 16, 0, 0, 1, 0, 32, 0,
                                               4, 0, 0, 0, 22, 0, 0, 0, 40, 0, 0, 0};
  const struct {
    const char* name;
    std::vector<std::uint8_t> bytes;
    std::string error_start;
  } cases[] = {
      {"empty", {}, "unsupported image format"},
      {"text", {'G', 'I', 'F', '8', '9', 'a'}, "unsupported image format"},
      {"signature only", std::vector<std::uint8_t>(png.begin(), png.begin() + 8),
       "invalid PNG image: "},
      {"truncated", std::vector<std::uint8_t>(png.begin(), png.begin() + 40'000),
       "invalid PNG image: "},
      // 10,000 x 10,000 with the IHDR's CRC left wrong.
      {"bad header CRC", with_bytes(png, 16, {0, 0, 0x27, 0x10, 0, 0, 0x27, 0x10}),
       "invalid PNG image: "},
      {"bad data CRC", with_bytes(png, 60, {0xFF, 0xFF}), "invalid PNG image: "},
      {"ico without entries", {0, 0, 1, 0, 0, 0}, "invalid ICO image: the directory has no entries"},
      {"ico cut in its directory", std::vector<std::uint8_t>(ico.begin(), ico.begin() + 40),
       "invalid ICO image: the directory is truncated"},
      {"ico entry past the end", with_bytes(ico, 6 + 12, {0xFF, 0xFF, 0xFF, 0x7F}),
       "invalid ICO image: entry 0 lies outside the file"},
      {"ico of bitmaps", bitmap_only_ico,
       "unsupported ICO image: only entries stored as PNG can be read"},
  };
  for (const auto& [name, bytes, error_start] : cases) {
    auto image = decode_image(bytes);
    ASSERT_FALSE(image) << name;
    EXPECT_EQ(image.error().substr(0, error_start.size()), error_start)
        << name << ": " << image.error();
  }
}

// A header that claims a large image in a file far too short to hold its data is refused before
// the pixels are allocated.
TEST(ImageDecoding, AClaimedSizeTheFileCannotHoldIsRefused) {
  // 8,192 x 8,192 RGBA: within the limits, but 256 MiB of pixels from a 64-byte file.
  const std::vector<std::uint8_t> png = {
      0x89, 0x50, 0x4E, 0x47, 0x0D, 0x0A, 0x1A, 0x0A, 0x00, 0x00, 0x00, 0x0D, 0x49, 0x48, 0x44,
      0x52, 0x00, 0x00, 0x20, 0x00, 0x00, 0x00, 0x20, 0x00, 0x08, 0x06, 0x00, 0x00, 0x00, 0x72,
      0xAA, 0xCA, 0x59, 0x00, 0x00, 0x00, 0x07, 0x49, 0x44, 0x41, 0x54, 0x78, 0xDA, 0x00, 0x00,
      0x00, 0xFF, 0xFF, 0x9B, 0x52, 0x68, 0xDE, 0x00, 0x00, 0x00, 0x00, 0x49, 0x45, 0x4E, 0x44,
      0xAE, 0x42, 0x60, 0x82};
  auto image = decode_image(png);
  ASSERT_FALSE(image);
  EXPECT_EQ(image.error(), "invalid PNG image: the file is too short for a 8192x8192 image");
}

TEST_F(ImageCommands, AnImageIsReachedOnlyByItsWindowUntilClosed) {
  const ResourceId rid =
      made("new", {{"rgba", byte_array({0, 0, 0, 255})}, {"width", 1}, {"height", 1}});
  const std::string missing = "resource id " + std::to_string(rid) + " not found";
  EXPECT_EQ(call("size", {{"rid", rid}}, "other"), InvokeOutcome::rejected_text(missing));
  EXPECT_FALSE(resources.close("other", rid));
  ASSERT_TRUE(resources.close("main", rid));
  EXPECT_EQ(rejection("size", {{"rid", rid}}), missing);
  EXPECT_EQ(rejection("rgba", {{"rid", 999}}), "resource id 999 not found");
  EXPECT_EQ(rejection("rgba", {{"rid", "1"}}),
            "invalid args `rid` for command `rgba`: invalid type: string \"1\", expected u32");
  // Ids are never handed out twice.
  EXPECT_GT(made("new", {{"rgba", byte_array({0, 0, 0, 255})}, {"width", 1}, {"height", 1}}), rid);
}

TEST_F(ImageCommands, AWindowsImagesGoWithIt) {
  for (int i = 0; i < 3; ++i) {
    made("new", {{"rgba", byte_array({0, 0, 0, 0})}, {"width", 1}, {"height", 1}});
  }
  ASSERT_EQ(call("new", {{"rgba", byte_array({0, 0, 0, 0})}, {"width", 1}, {"height", 1}}, "second")
                .kind,
            InvokeOutcome::Kind::ResolvedJson);
  resources.close_window("main");
  EXPECT_EQ(resources.size(), 1u);
}

TEST_F(ImageCommands, FromPathOfAMissingFileNamesTheFile) {
  EXPECT_EQ(rejection("from_path", {{"path", "/nonexistent/icon.png"}}),
            "failed to read image file /nonexistent/icon.png: No such file or directory (os "
            "error 2)");
}

}  // namespace
}  // namespace orvanta
