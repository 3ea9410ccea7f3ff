#pragma once
// Native objects that pages hold by id (images, menus and their items). Each belongs to the window
// whose page made it: only that window's pages reach it, and it goes when they close it or when the
// window is destroyed. Ids are never reused while the program runs.

#include <cstdint>
#include <map>
#include <memory>
#include <mutex>
#include <string>
#include <utility>

#include "support/result.h"

namespace orvanta {

using ResourceId = std::uint32_t;

class Resource {
 public:
  virtual ~Resource() = default;
};

class ResourceTable {
 public:
  ResourceId add(const std::string& window_label, std::shared_ptr<Resource> resource);

  // The resource, when the window owns one of that id and kind.
  template <typename T>
  Result<std::shared_ptr<T>> get(const std::string& window_label, ResourceId rid) const {
    auto found = find(window_label, rid);
    if (!found) return make_error(found.error());
    auto typed = std::dynamic_pointer_cast<T>(std::move(found).value());
    if (!typed) return make_error("resource id " + std::to_string(rid) + " is of another kind");
    return typed;
  }

  Result<void> close(const std::string& window_label, ResourceId rid);
  // Drops every resource of a window that is gone.
  void close_window(const std::string& window_label);
  std::size_t size() const;

 private:
  Result<std::shared_ptr<Resource>> find(const std::string& window_label, ResourceId rid) const;

  mutable std::mutex mutex_;
  ResourceId next_id_ = 1;
  std::map<std::string, std::map<ResourceId, std::shared_ptr<Resource>>, std::less<>> windows_;
};

}  // namespace orvanta
