#pragma once
// A store over test-owned entries, compressed here the way the build compresses the real ones, so
// a test can put exactly the files (and the damage) it needs behind the same lookup code.

#include <brotli/encode.h>

#include <cstdint>
#include <deque>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "bridge/requests/response_body.h"
#include "context/asset_store.h"

namespace orvanta::testing {

inline std::vector<std::uint8_t> to_bytes(std::string_view text) {
  return std::vector<std::uint8_t>(text.begin(), text.end());
}

inline std::string to_text(const std::vector<std::uint8_t>& bytes) {
  return std::string(bytes.begin(), bytes.end());
}

inline std::string to_text(const ResponseBody& body) { return std::string(body.begin(), body.end()); }

inline std::vector<std::uint8_t> brotli(std::string_view text) {
  std::vector<std::uint8_t> out(BrotliEncoderMaxCompressedSize(text.size()) + 16);
  std::size_t size = out.size();
  const bool done =
      BrotliEncoderCompress(11, 22, BROTLI_MODE_GENERIC, text.size(),
                            reinterpret_cast<const std::uint8_t*>(text.data()), &size, out.data());
  out.resize(done ? size : 0);
  return out;
}

class TestStore {
 public:
  // Adds a file, compressed; returns its stream so a test can damage it.
  std::vector<std::uint8_t>& add(std::string key, std::string_view content) {
    return add_stream(std::move(key), brotli(content));
  }

  std::vector<std::uint8_t>& add_stream(std::string key, std::vector<std::uint8_t> stream) {
    entry_keys_.push_back(std::move(key));
    streams_.push_back(std::move(stream));
    return streams_.back();
  }

  void add_page_hashes(std::string key, std::vector<PolicyHash> hashes) {
    page_keys_.push_back(std::move(key));
    page_hash_lists_.push_back(std::move(hashes));
  }

  std::vector<PolicyHash> global_hashes;

  // The store points into this object, which must outlive it.
  AssetStore store() {
    entries_.clear();
    for (std::size_t i = 0; i < entry_keys_.size(); ++i) {
      entries_.push_back({entry_keys_[i], streams_[i]});
    }
    pages_.clear();
    for (std::size_t i = 0; i < page_keys_.size(); ++i) {
      pages_.push_back({page_keys_[i], page_hash_lists_[i]});
    }
    return AssetStore(entries_, global_hashes, pages_);
  }

 private:
  std::deque<std::string> entry_keys_;
  std::deque<std::vector<std::uint8_t>> streams_;
  std::deque<std::string> page_keys_;
  std::deque<std::vector<PolicyHash>> page_hash_lists_;
  std::vector<AssetEntry> entries_;
  std::vector<PageHashes> pages_;
};

}  // namespace orvanta::testing
