/*
 * Picks the decoder from the leading bytes alone; the two signatures differ in their first byte,
 * so both cannot match.
 */
#include "image/image_decoder.h"

#include "image/ico_decoder.h"
#include "image/png_decoder.h"

namespace orvanta {

Result<Image> decode_image(std::span<const std::uint8_t> bytes) {
  if (has_png_signature(bytes)) return decode_png(bytes);
  if (has_ico_header(bytes)) return decode_ico(bytes);
  return make_error("unsupported image format: expected PNG or ICO data");
}

}  // namespace orvanta
