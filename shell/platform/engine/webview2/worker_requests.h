#pragma once
// Requests of service and shared workers belong to a profile, not to one web view: WebView2 raises
// them on every web view of the profile whose filters take those source kinds, and Microsoft asks
// hosts to add such filters on one web view only. Of the web views of one profile, the first that
// joins takes them; when it leaves, the next one still there takes over. Loop thread only.

#include <functional>
#include <memory>
#include <string>

namespace orvanta::windows_backend {

class WorkerRequestTaker {
 public:
  // profile: the user-data folder, and whether the web view is private (a profile of its own).
  // take runs once this web view is the one to take worker requests: now, or when another leaves.
  static std::unique_ptr<WorkerRequestTaker> join(std::wstring profile, std::function<void()> take);
  ~WorkerRequestTaker();
  WorkerRequestTaker(const WorkerRequestTaker&) = delete;
  WorkerRequestTaker& operator=(const WorkerRequestTaker&) = delete;

 private:
  WorkerRequestTaker(std::wstring profile, std::function<void()> take)
      : profile_(std::move(profile)), take_(std::move(take)) {}

  std::wstring profile_;
  std::function<void()> take_;
};

}  // namespace orvanta::windows_backend
