#pragma once
// Runs the program through its real start-up path, headless, on the local start page with one
// script of the benchmark's, and waits for what the script posts to "%ORIGIN%/result". The
// script's "%ORIGIN%" is the loopback server's address; mount adds the benchmark's own routes.

#include <httplib.h>

#include <chrono>
#include <functional>
#include <optional>
#include <string>

#include <nlohmann/json.hpp>

namespace orvanta::bench {

std::optional<nlohmann::json> measure_on_start_page(const std::string& script,
                                                    const std::function<void(httplib::Server&)>& mount = {},
                                                    std::chrono::seconds timeout = std::chrono::seconds(300));

std::string replaced(std::string text, const std::string& marker, const std::string& value);

}  // namespace orvanta::bench
