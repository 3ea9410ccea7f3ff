#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <optional>
#include <string>
#include <vector>

#include "bridge/local_content/media_type.h"
#include "bridge/local_content/mime_sniffer.h"

namespace orvanta {
namespace {

using namespace std::string_literals;

// The range runs to the string's own length, so embedded NULs are copied too. A char above 0x7F
// keeps its bit pattern as uint8_t, even where char is signed.
std::vector<std::uint8_t> bytes_of(const std::string& text) {
  return std::vector<std::uint8_t>(text.begin(), text.end());
}

// The view is returned after the local bytes are destroyed, so the sniffer's result must refer to
// storage that outlives its input, such as a string literal.
std::optional<std::string_view> sniff(const std::string& text) {
  const auto bytes = bytes_of(text);
  return sniff_media_type(bytes);
}

struct SniffCase {
  std::string name;
  // Content with a NUL in it needs the s suffix on its literal; built from a plain literal, the
  // string would end at the first NUL.
  std::string content;
  std::optional<std::string_view> type;
};

void expect_sniffed(const std::vector<SniffCase>& cases) {
  for (const auto& [name, content, type] : cases) {
    // A non-fatal check, so one failing row does not hide the rows after it; the name tells which
    // row it was.
    EXPECT_EQ(sniff(content), type) << name;
  }
}

TEST(MimeSniffer, RecognisesHtmlOpenings) {
  // Tag names match in either letter case. "<!-->" passes because "<!--" is followed by ">", while
  // "<aside>" begins with "<a" but has an "s" where the closing byte belongs.
  expect_sniffed({
      {"doctype", "<!DOCTYPE html>\r\n<html>", "text/html"},
      {"doctype mixed case", "<!doctype HTML>", "text/html"},
      {"leading whitespace", " \t\r\n\x0C<html lang=\"en\">", "text/html"},
      {"head", "<HEAD>", "text/html"},
      {"script", "<script src=x>", "text/html"},
      {"iframe", "<iframe>", "text/html"},
      {"h1", "<h1>Hi", "text/html"},
      {"div", "<div>", "text/html"},
      {"font", "<font>", "text/html"},
      {"table", "<table>", "text/html"},
      {"a", "<a href=x>", "text/html"},
      {"style", "<style>", "text/html"},
      {"title", "<title>", "text/html"},
      {"b", "<b>", "text/html"},
      {"body", "<body>", "text/html"},
      {"br", "<br>", "text/html"},
      {"p", "<P>", "text/html"},
      {"comment", "<!-- note -->", "text/html"},
      {"comment closed at once", "<!-->", "text/html"},
      // The closing byte must be there and be a space or ">".
      {"no closing byte", "<html", std::nullopt},
      {"other tag with the same start", "<aside>", std::nullopt},
      {"longer tag", "<htmlx>", std::nullopt},
      {"slash closes nothing", "<br/>", std::nullopt},
      {"vertical tab is not whitespace", "\x0B<html>", std::nullopt},
      {"text before the tag", "x<html>", std::nullopt},
      {"svg", "<svg xmlns=\"http://www.w3.org/2000/svg\">", std::nullopt},
  });
}

TEST(MimeSniffer, RecognisesDocumentsAndByteOrderMarks) {
  expect_sniffed({
      {"xml", "<?xml version=\"1.0\"?>", "text/xml"},
      {"xml after whitespace", "\n <?xml", "text/xml"},
      {"pdf", "%PDF-1.7\n", "application/pdf"},
      {"postscript", "%!PS-Adobe-3.0", "application/postscript"},
      {"utf-16be", "\xFE\xFF\x00\x41"s, "text/plain"},
      {"utf-16le", "\xFF\xFE\x41\x00"s, "text/plain"},
      {"utf-8", "\xEF\xBB\xBFhello", "text/plain"},
      {"utf-8 mark alone is too short", "\xEF\xBB\xBF", std::nullopt},
      {"plain text", "body { color: red; }", std::nullopt},
      {"script", "const x = 1;\r\n", std::nullopt},
      {"empty", "", std::nullopt},
  });
}

TEST(MimeSniffer, RecognisesImages) {
  // A signature counts only when it is complete: the truncated PNG stops after six of its eight
  // bytes. The RIFF size in the webp row is 0x24 = 36, though only 8 bytes follow it, so the match
  // does not depend on that size.
  expect_sniffed({
      {"icon", "\x00\x00\x01\x00\x01\x00"s, "image/x-icon"},
      {"cursor", "\x00\x00\x02\x00\x01\x00"s, "image/x-icon"},
      {"bmp", "BM\x36\x00"s, "image/bmp"},
      {"gif87a", "GIF87a", "image/gif"},
      {"gif89a", "GIF89a\x01\x00"s, "image/gif"},
      {"webp", "RIFF\x24\x00\x00\x00WEBPVP8 "s, "image/webp"},
      {"png", "\x89PNG\r\n\x1A\n\x00\x00"s, "image/png"},
      {"jpeg", "\xFF\xD8\xFF\xE0"s, "image/jpeg"},
      {"gif88a", "GIF88a", std::nullopt},
      {"truncated png", "\x89PNG\r\n", std::nullopt},
  });
}

// The length is that of the whole frame, including the 4 header bytes, and must be at least 4 or
// the resize would cut the header. The 0x55 filler cannot pass for the 0xFF that starts a header.
std::string mp3_frame(std::size_t length) {
  std::string frame = "\xFF\xFB\x90\x00"s;  // MPEG-1 Layer III, 128 kbit/s, 44.1 kHz
  frame.resize(length, '\x55');
  return frame;
}

TEST(MimeSniffer, RecognisesAudioAndVideo) {
  // The box size is big-endian 0x18 = 24: size 4, "ftyp" 4, major brand 4, version 4 and two
  // compatible brands of 4. The literal is split after \x18 because a hex escape takes in every
  // hex digit that follows, and the "f" of "ftyp" is one.
  const std::string ftyp_mp4 =
      "\x00\x00\x00\x18"
      "ftypmp42\x00\x00\x00\x00mp42isom"s;
  // The major brand is "isom", so the match has to come from "mp41" in the list of compatible
  // brands at offset 16.
  const std::string ftyp_compatible =
      "\x00\x00\x00\x18"
      "ftypisom\x00\x00\x02\x00isommp41"s;
  const std::string ftyp_other =
      "\x00\x00\x00\x18"
      "ftypqt  \x00\x00\x02\x00qt  qt  "s;
  // 0x9F is the header length 31 with its marker bit set, and the elements after it add up to
  // that: six of 4 bytes and the document type of 7. In the document type, 0x84 likewise means a
  // length of 4.
  const std::string webm =
      "\x1A\x45\xDF\xA3\x9F\x42\x86\x81\x01\x42\xF7\x81\x01\x42\xF2\x81\x04\x42\xF3\x81\x08"
      "\x42\x82\x84webm\x42\x87\x81\x04\x42\x85\x81\x02"s;
  std::string matroska = webm;
  // The new name also has four letters, so the lengths stored in the header stay right and only
  // the document type differs.
  matroska.replace(matroska.find("webm"), 4, "mkvx");
  // 144 * 128000 / 44100 = 417 bytes per frame.
  const std::string mp3 = mp3_frame(417) + mp3_frame(417);
  // Two mp3 headers must lie exactly one computed frame apart. With a first frame of 400 bytes,
  // offset 417 falls on the second frame's filler, and with a single frame the data ends there.
  // The cut mp4 row still holds the brand "mp42", but its box claims 24 bytes and only 20 are
  // present.
  expect_sniffed({
      {"aiff",
       "FORM\x00\x00\x10\x00"
       "AIFF"s,
       "audio/aiff"},
      {"mp3 with id3", "ID3\x03\x00"s, "audio/mpeg"},
      {"ogg", "OggS\x00\x02"s, "application/ogg"},
      {"midi", "MThd\x00\x00\x00\x06\x00\x01"s, "audio/midi"},
      {"avi",
       "RIFF\x10\x00\x00\x00"
       "AVI LIST"s,
       "video/avi"},
      {"wave", "RIFF\x10\x00\x00\x00WAVEfmt "s, "audio/wave"},
      {"mp4 major brand", ftyp_mp4, "video/mp4"},
      {"mp4 compatible brand", ftyp_compatible, "video/mp4"},
      {"other iso media", ftyp_other, std::nullopt},
      {"mp4 box longer than the data", ftyp_mp4.substr(0, 20), std::nullopt},
      {"webm", webm, "video/webm"},
      {"matroska", matroska, std::nullopt},
      {"ebml header alone", "\x1A\x45\xDF\xA3"s, std::nullopt},
      {"mp3 frames", mp3, "audio/mpeg"},
      {"one mp3 frame header", mp3_frame(417), std::nullopt},
      {"mp3 frames out of step", mp3_frame(400) + mp3_frame(417), std::nullopt},
  });
}

TEST(MimeSniffer, RecognisesFontsAndArchives) {
  // The 34 filler bytes place "LP" at offset 34, where this format is recognised; nothing at the
  // start of the data identifies it.
  std::string eot(34, '\x01');
  eot += "LP\x02\x00";
  expect_sniffed({
      {"embedded opentype", eot, "application/vnd.ms-fontobject"},
      {"truetype", "\x00\x01\x00\x00\x00\x0F"s, "font/ttf"},
      {"opentype", "OTTO\x00\x0A"s, "font/otf"},
      {"collection", "ttcf\x00\x01"s, "font/collection"},
      {"woff", "wOFF\x00\x01"s, "font/woff"},
      {"woff2", "wOF2\x00\x01"s, "font/woff2"},
      {"gzip", "\x1F\x8B\x08\x00"s, "application/x-gzip"},
      {"zip", "PK\x03\x04\x14\x00"s, "application/zip"},
      {"rar 4", "Rar!\x1A\x07\x00"s, "application/x-rar-compressed"},
      {"rar 5", "Rar!\x1A\x07\x01\x00"s, "application/x-rar-compressed"},
      {"empty zip is no local file", "PK\x05\x06"s, std::nullopt},
  });
}

TEST(MediaType, ExtensionTable) {
  // The extension is what follows the last ".", so "archive.tar.gz" is looked up as "gz", and an
  // extension that is not in the table gives text/html. An icon gets another type here than the
  // image/x-icon its signature gives.
  const std::pair<const char*, const char*> cases[] = {
      {"a.css", "text/css"},
      {"a.less", "text/css"},
      {"a.sass", "text/css"},
      {"a.styl", "text/css"},
      {"a.csv", "text/csv"},
      {"a.html", "text/html"},
      {"favicon.ico", "image/vnd.microsoft.icon"},
      {"main.js", "text/javascript"},
      {"lib/x.mjs", "text/javascript"},
      {"a.json", "application/json"},
      {"a.jsonld", "application/ld+json"},
      {"a.mp4", "video/mp4"},
      {"a.bin", "application/octet-stream"},
      {"a.rtf", "application/rtf"},
      {"assets/logo.svg", "image/svg+xml"},
      {"notes.txt", "text/plain"},
      {"archive.tar.gz", "text/html"},
      {"a.CSS", "text/html"},  // compared exactly
      {"css", "text/css"},     // no "." at all: the whole path is the extension
      {"index", "text/html"},
      {"", "text/html"},
  };
  for (const auto& [path, type] : cases) EXPECT_EQ(media_type_for_extension(path), type) << path;
}

TEST(MediaType, SvgByExtensionThenSignatureThenExtension) {
  struct Case {
    std::string content;
    const char* path;
    const char* type;
  };
  // An .svg path wins before the bytes are looked at, which is why "<html>" in trick.svg stays an
  // image. Otherwise a signature beats the extension, except text/plain: "notes" with a UTF-8 mark
  // goes on to the extension lookup, which finds nothing and gives text/html.
  const Case cases[] = {
      {"<svg xmlns=\"http://www.w3.org/2000/svg\"/>", "assets/logo.svg", "image/svg+xml"},
      {"<html>", "trick.svg", "image/svg+xml"},
      {"<!DOCTYPE html>", "index", "text/html"},
      {"<!DOCTYPE html>", "page.css", "text/html"},
      {"\x89PNG\r\n\x1A\n"s, "image.txt", "image/png"},
      {"\xEF\xBB\xBF:root {}", "styles.css", "text/css"},  // text/plain defers to the extension
      {"\xEF\xBB\xBFhello", "notes", "text/html"},
      {":root {}", "styles.css", "text/css"},
      {"export {};", "main.mjs", "text/javascript"},
      {"{}", "data.json", "application/json"},
      {"hello", "readme.txt", "text/plain"},
  };
  for (const auto& [content, path, type] : cases) {
    EXPECT_EQ(choose_media_type(bytes_of(content), path), type) << path;
  }
}

TEST(MediaType, TheStartPageFilesGetTheirTypes) {
  // ORVANTA_SOURCE_DIR has to be defined by the build, as the root of the source tree.
  const auto src = std::filesystem::path(ORVANTA_SOURCE_DIR) / "src";
  const std::pair<const char*, const char*> cases[] = {
      {"index.html", "text/html"},
      {"styles.css", "text/css"},
      {"main.js", "text/javascript"},
      {"assets/orvanta.svg", "image/svg+xml"},
      {"assets/javascript.svg", "image/svg+xml"},
  };
  for (const auto& [path, type] : cases) {
    std::ifstream in(src / path, std::ios::binary);
    // Without this stop, a file that cannot be opened would read as empty, and its extension alone
    // could still give the expected type.
    ASSERT_TRUE(in) << path;
    const std::vector<std::uint8_t> content(std::istreambuf_iterator<char>(in), {});
    EXPECT_EQ(choose_media_type(content, path), type) << path;
  }
}

}  // namespace
}  // namespace orvanta
