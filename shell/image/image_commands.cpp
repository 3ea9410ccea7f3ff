/*
 * Makes images from pixels, file bytes or a path, and reads held ones back. The creating commands
 * each produce an Image or an error, and `added` turns that into an id in the calling window's
 * table or a rejection. The reading commands look the id up under the same window label. Helpers
 * pass failures along as error results, so a failure reaches the page as text.
 */
#include "image/image_commands.h"

#include <filesystem>
#include <fstream>
#include <memory>
#include <system_error>

#include "bridge/commands/command_arguments.h"
#include "image/image_decoder.h"
#include "image/image_limits.h"
#include "image/image_resource.h"
#include "support/os_error.h"

namespace orvanta {
namespace {

// The shared last step of the creating commands. The table is touched only once an image exists,
// so a failed decode leaves nothing held.
InvokeOutcome added(ResourceTable& resources, const std::string& window_label,
                    Result<Image> image) {
  if (!image) return InvokeOutcome::rejected_text(image.error());
  const ResourceId rid = resources.add(
      window_label, std::make_shared<ImageResource>(std::move(image).value()));
  return InvokeOutcome::resolved(rid);
}

Result<Image> image_from_pixels(const InvokePayload& payload) {
  auto width = u32_argument(payload, "new", "width");
  if (!width) return make_error(width.error());
  auto height = u32_argument(payload, "new", "height");
  if (!height) return make_error(height.error());
  // The sides are checked against the limits before the pixel list is read.
  auto size = checked_rgba_size(*width, *height);
  if (!size) return make_error(size.error());
  auto rgba = byte_list_argument(payload, "new", "rgba");
  if (!rgba) return make_error(rgba.error());
  // The match must be exact, because Image relies on its maker for it: 2 x 3 pixels need 24 bytes,
  // and 23 or 25 are refused.
  if (rgba->size() != *size) {
    return make_error("image size " + std::to_string(*width) + "x" + std::to_string(*height) +
                      " needs " + std::to_string(*size) + " RGBA bytes, but " +
                      std::to_string(rgba->size()) + " were given");
  }
  return Image(std::move(rgba).value(), *width, *height);
}

Result<Image> image_from_path(const InvokePayload& payload) {
  auto path = string_argument(payload, "from_path", "path");
  if (!path) return make_error(path.error());
  const auto failure = [&](const std::string& why) {
    return make_error("failed to read image file " + *path + ": " + why);
  };
  std::error_code error;
  // The overload with an error code reports a missing or unreadable path as a value, so it becomes
  // a rejection and not an exception.
  const auto length = std::filesystem::file_size(*path, error);
  if (error) return failure(os_error_text(error));
  // No image within the limits needs a file larger than its pixels.
  if (length > kMaxImageBytes) return failure("the file is larger than the image limit");
  std::ifstream in(*path, std::ios::binary);
  std::vector<std::uint8_t> bytes(static_cast<std::size_t>(length));
  // This also fails when the file could not be opened, or has shrunk since it was measured; bytes
  // appended since then are left out. An empty file passes and is left to decode_image.
  if (!in.read(reinterpret_cast<char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()))) {
    return failure("the file could not be read to its end");
  }
  return decode_image(bytes);
}

// The shared pointer keeps the image alive while the caller reads it, whatever happens to the
// table's entry.
Result<std::shared_ptr<ImageResource>> held_image(std::string_view command,
                                                  const InvokePayload& payload,
                                                  const ResourceTable& resources,
                                                  const std::string& window_label) {
  auto rid = u32_argument(payload, command, "rid");
  if (!rid) return make_error(rid.error());
  return resources.get<ImageResource>(window_label, *rid);
}

// The file's bytes come as the request's raw body (a page's byte array sent as it is, a quarter of
// the size of a number list), as that body's number list when it came over the message channel,
// or as the list `bytes` of an object.
Result<std::vector<std::uint8_t>> image_file_bytes(const InvokePayload& payload) {
  constexpr std::string_view kCommand = "from_bytes";
  // Raw bytes are tried first, since std::get for JSON would throw on a payload that holds them.
  if (const auto* raw = std::get_if<std::vector<std::uint8_t>>(&payload)) return *raw;
  // A bare array is itself the byte list; anything else goes through the lookup of the named
  // argument.
  if (const auto& json = std::get<nlohmann::json>(payload); json.is_array()) {
    return byte_list_value(json, kCommand, "bytes");
  }
  return byte_list_argument(payload, kCommand, "bytes");
}

}  // namespace

InvokeOutcome run_image_command(std::string_view command, const InvokePayload& payload,
                                ResourceTable& resources, const std::string& window_label) {
  if (command == "new") return added(resources, window_label, image_from_pixels(payload));
  if (command == "from_bytes") {
    auto bytes = image_file_bytes(payload);
    if (!bytes) return InvokeOutcome::rejected_text(bytes.error());
    return added(resources, window_label, decode_image(*bytes));
  }
  if (command == "from_path") return added(resources, window_label, image_from_path(payload));
  // The creating commands have returned by now; what remains works on an existing image and needs
  // a `rid`.
  auto held = held_image(command, payload, resources, window_label);
  if (!held) return InvokeOutcome::rejected_text(held.error());
  const Image& image = (*held)->image;
  if (command == "rgba") {
    // The span only points into the held image, so the answer takes its own copy of the pixels.
    const auto pixels = image.rgba();
    return InvokeOutcome::resolved_bytes(std::vector<std::uint8_t>(pixels.begin(), pixels.end()));
  }
  // Reached by any command name not matched above, which is why the caller must pass only names
  // from the group's table.
  return InvokeOutcome::resolved({{"width", image.width()}, {"height", image.height()}});
}

}  // namespace orvanta
