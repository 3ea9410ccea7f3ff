/*
 * Wraps the Brotli encoder and OpenSSL's SHA-256 and Base64 as two independent functions. Each
 * hands back nothing when its library call fails, so a caller never receives partial output.
 */
#include "encoding.h"

#include <brotli/encode.h>
#include <openssl/evp.h>
#include <openssl/sha.h>

#include <array>

namespace orvanta::assets {

std::optional<std::vector<std::uint8_t>> brotli_compress(const std::vector<std::uint8_t>& bytes) {
  constexpr int kQuality = 11;
  constexpr int kWindowBits = 22;
  std::vector<std::uint8_t> out(BrotliEncoderMaxCompressedSize(bytes.size()) + 16);
  // Goes in as the buffer's capacity and comes back as the number of bytes written, which the
  // resize below relies on.
  std::size_t size = out.size();
  if (BrotliEncoderCompress(kQuality, kWindowBits, BROTLI_MODE_GENERIC, bytes.size(), bytes.data(),
                            &size, out.data()) != BROTLI_TRUE) {
    return std::nullopt;
  }
  out.resize(size);
  return out;
}

std::optional<std::string> sha256_source_expression(const std::vector<std::uint8_t>& bytes) {
  std::array<unsigned char, SHA256_DIGEST_LENGTH> digest{};
  unsigned int digest_size = 0;
  if (EVP_Digest(bytes.data(), bytes.size(), digest.data(), &digest_size, EVP_sha256(), nullptr) !=
          1 ||
      digest_size != digest.size()) {
    return std::nullopt;
  }
  // Base64 of 32 bytes is 44 characters; EVP_EncodeBlock adds a terminating NUL.
  std::array<unsigned char, 45> base64{};
  const int length = EVP_EncodeBlock(base64.data(), digest.data(), static_cast<int>(digest.size()));
  if (length != 44) return std::nullopt;
  // Taking exactly `length` characters leaves out the NUL: 8 of prefix, 44 of Base64 and the
  // closing quote make 53.
  return "'sha256-" + std::string(base64.begin(), base64.begin() + length) + "'";
}

}  // namespace orvanta::assets
