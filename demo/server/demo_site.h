#pragma once
// The demo of the remote application on a loopback HTTP server: the files of demo/ and the page's
// check-in. The run command serves it so a first start works offline; the end-to-end tests use the
// same site as their stand-in for the remote application.

#include <filesystem>
#include <functional>

#include <nlohmann/json.hpp>

namespace httplib {
class Server;
}

namespace orvanta::demo {

// Receives the page's report once it has loaded and returns the answer, e.g. {"close": true}.
using CheckinHandler = std::function<nlohmann::json(const nlohmann::json& report)>;

// Serves the folder's files at "/" and the check-in at "/demo/checkin".
bool mount_demo_site(httplib::Server& server, const std::filesystem::path& folder,
                     CheckinHandler on_checkin);

}  // namespace orvanta::demo
