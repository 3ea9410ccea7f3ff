#pragma once
// The running executable's folder and the process's environment, for start-up steps that point
// the web view engine at files shipped with the program.

#include <filesystem>
#include <optional>
#include <string>

namespace orvanta::platform {

// None when the system cannot tell.
std::optional<std::filesystem::path> executable_folder();

// Sets the variable for this process and the programs it starts.
void set_environment_variable(const std::string& name, const std::string& value);

}  // namespace orvanta::platform
