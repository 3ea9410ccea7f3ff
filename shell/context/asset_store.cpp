/*
 * Looks up embedded files by exact key and unpacks them on demand. A lookup scans the entries in
 * order and passes the matching stream to a decoder that lives for that one call, so nothing is
 * cached between calls. Policy hashes come from a separate scan that does not touch the file
 * entries.
 */
#include "context/asset_store.h"

#include <brotli/decode.h>

#include <memory>

namespace orvanta {
namespace {

struct DecoderDeleter {
  void operator()(BrotliDecoderState* state) const { BrotliDecoderDestroyInstance(state); }
};

std::optional<std::vector<std::uint8_t>> decode_brotli(std::span<const std::uint8_t> compressed) {
  std::unique_ptr<BrotliDecoderState, DecoderDeleter> decoder(
      BrotliDecoderCreateInstance(nullptr, nullptr, nullptr));
  if (!decoder) return std::nullopt;

  std::vector<std::uint8_t> out;
  out.reserve(compressed.size());
  const std::uint8_t* next_in = compressed.data();
  std::size_t available_in = compressed.size();
  for (;;) {
    // Grow geometrically; the decoder writes straight into the spare capacity.
    if (out.size() == out.capacity()) out.reserve(out.capacity() < 64 ? 64 : out.capacity() * 2);
    const std::size_t used = out.size();
    // Resizing to the full capacity makes the spare room writable: 100 bytes used of 128 leave 28
    // for the decoder.
    out.resize(out.capacity());
    std::uint8_t* next_out = out.data() + used;
    std::size_t available_out = out.size() - used;
    const BrotliDecoderResult result = BrotliDecoderDecompressStream(
        decoder.get(), &available_in, &next_in, &available_out, &next_out, nullptr);
    // What is left in available_out was not written, so it is cut off: 128 less 20 gives 108.
    out.resize(out.size() - available_out);
    switch (result) {
      case BROTLI_DECODER_RESULT_SUCCESS:
        // Bytes after the end of the stream mean the entry is not what the generator wrote.
        if (available_in != 0) return std::nullopt;
        return out;
      case BROTLI_DECODER_RESULT_NEEDS_MORE_OUTPUT:
        // The decoder, next_in and available_in keep their place, so the next round grows the
        // buffer and resumes there.
        continue;
      case BROTLI_DECODER_RESULT_NEEDS_MORE_INPUT:  // truncated: all input is already given
      case BROTLI_DECODER_RESULT_ERROR:
        return std::nullopt;
    }
    return std::nullopt;
  }
}

}  // namespace

std::optional<std::vector<std::uint8_t>> AssetStore::get(std::string_view asset_path) const {
  for (const AssetEntry& entry : entries_) {
    if (entry.key == asset_path) return decode_brotli(entry.compressed);
  }
  return std::nullopt;
}

std::vector<PolicyHash> AssetStore::policy_hashes(std::string_view asset_path) const {
  std::vector<PolicyHash> hashes(global_hashes_.begin(), global_hashes_.end());
  for (const PageHashes& page : page_hashes_) {
    // A page without hashes of its own still gets the global ones.
    if (page.key == asset_path) hashes.insert(hashes.end(), page.hashes.begin(), page.hashes.end());
  }
  return hashes;
}

}  // namespace orvanta
