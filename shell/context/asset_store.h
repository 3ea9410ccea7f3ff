#pragma once
// The embedded files of the local pages, each one Brotli stream, keyed by normalised path (see
// asset_path.h), with the policy hashes of their scripts. The store only points at static data and
// is cheap to copy; every lookup decodes again into a buffer the caller owns.

#include <cstdint>
#include <optional>
#include <span>
#include <string_view>
#include <vector>

#include "context/policy_hash.h"

namespace orvanta {

struct AssetEntry {
  std::string_view key;
  std::span<const std::uint8_t> compressed;
};

struct PageHashes {
  std::string_view key;  // an HTML file's key
  std::span<const PolicyHash> hashes;
};

class AssetStore {
 public:
  constexpr AssetStore(std::span<const AssetEntry> entries,
                       std::span<const PolicyHash> global_hashes,
                       std::span<const PageHashes> page_hashes) noexcept
      : entries_(entries), global_hashes_(global_hashes), page_hashes_(page_hashes) {}

  // The decoded file for an exact key, or nothing when the key is unknown or its stream is damaged.
  std::optional<std::vector<std::uint8_t>> get(std::string_view asset_path) const;

  // The hashes a policy for this page would list: every global hash, then the page's own.
  std::vector<PolicyHash> policy_hashes(std::string_view asset_path) const;

  std::span<const AssetEntry> entries() const { return entries_; }
  std::span<const PolicyHash> global_hashes() const { return global_hashes_; }

 private:
  std::span<const AssetEntry> entries_;
  std::span<const PolicyHash> global_hashes_;
  std::span<const PageHashes> page_hashes_;
};

// The files of the front-end folder as they were when the program was built.
const AssetStore& embedded_assets();

}  // namespace orvanta
