/*
 * Serves a folder as static files and passes each JSON check-in to the caller's handler, whose
 * return value becomes the response; false means the folder could not be mounted.
 */
#include "demo_site.h"

#include <httplib.h>

namespace orvanta::demo {

bool mount_demo_site(httplib::Server& server, const std::filesystem::path& folder,
                     CheckinHandler on_checkin) {
  if (!server.set_mount_point("/", folder.string())) return false;
  server.Post("/demo/checkin", [on_checkin](const httplib::Request& request, httplib::Response& response) {
    auto report = nlohmann::json::parse(request.body, nullptr, false);
    if (report.is_discarded()) {
      response.status = 400;
      response.set_content("the check-in is not JSON", "text/plain");
      return;
    }
    // Without a handler the page receives an empty object.
    const nlohmann::json answer = on_checkin ? on_checkin(report) : nlohmann::json::object();
    response.set_content(answer.dump(), "application/json");
  });
  return true;
}

}  // namespace orvanta::demo
