/*
 * Keeps one map of resources per window label, so an id owned by another window fails with the
 * same error as an unknown one. One mutex guards the maps and the id counter. Removal moves the
 * resource out under that lock and lets go of it only after the lock is released.
 */
#include "resources/resource_table.h"

namespace orvanta {
namespace {

Error unknown_resource(ResourceId rid) {
  return make_error("resource id " + std::to_string(rid) + " not found");
}

}  // namespace

ResourceId ResourceTable::add(const std::string& window_label, std::shared_ptr<Resource> resource) {
  std::lock_guard lock(mutex_);
  const ResourceId rid = next_id_++;
  windows_[window_label].emplace(rid, std::move(resource));
  return rid;
}

Result<std::shared_ptr<Resource>> ResourceTable::find(const std::string& window_label,
                                                      ResourceId rid) const {
  std::lock_guard lock(mutex_);
  const auto window = windows_.find(window_label);
  if (window == windows_.end()) return unknown_resource(rid);
  const auto found = window->second.find(rid);
  if (found == window->second.end()) return unknown_resource(rid);
  // The caller gets its own share, so the resource stays alive even if another thread closes the
  // id meanwhile.
  return found->second;
}

Result<void> ResourceTable::close(const std::string& window_label, ResourceId rid) {
  // Locals are destroyed in reverse order, so this must stand before the lock: a destructor that
  // called back into the table would deadlock on the non-recursive mutex.
  std::shared_ptr<Resource> closing;  // released after the lock
  std::lock_guard lock(mutex_);
  const auto window = windows_.find(window_label);
  if (window == windows_.end()) return unknown_resource(rid);
  const auto found = window->second.find(rid);
  if (found == window->second.end()) return unknown_resource(rid);
  closing = std::move(found->second);
  window->second.erase(found);
  return {};
}

void ResourceTable::close_window(const std::string& window_label) {
  std::map<ResourceId, std::shared_ptr<Resource>> closing;
  std::lock_guard lock(mutex_);
  if (const auto window = windows_.find(window_label); window != windows_.end()) {
    closing = std::move(window->second);
    windows_.erase(window);
  }
}

std::size_t ResourceTable::size() const {
  std::lock_guard lock(mutex_);
  std::size_t count = 0;
  for (const auto& [label, resources] : windows_) count += resources.size();
  return count;
}

}  // namespace orvanta
