// Build-time tool: resolves the program's capability against the permission manifests and writes
// the permission table as a C++ source; when asked, the check of the command tables against the
// manifests and the type declarations (a C++ source of static assertions), and the listing of what
// the table grants (with the program's own command names, which the manifests do not know). It
// runs on the build machine only; any problem with the inputs stops the build with a message that
// names it.
//
//   orvanta_permission_resolver <permissions folder> <output .cpp>
//       [--checks <checks .cpp> <global_api.d.ts>] [<listing .md> <program command>...]
//
// The folder holds capability.json and one manifest per other *.json file.

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <sstream>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "bridge/permissions/capability_resolution.h"
#include "bridge/permissions/permission_manifest.h"
#include "bridge/permissions/permission_resolver/command_checks.h"
#include "bridge/permissions/permission_resolver/command_map.h"
#include "bridge/permissions/permission_resolver/permission_listing.h"
#include "bridge/permissions/permission_resolver/table_source.h"

namespace fs = std::filesystem;

namespace {

constexpr const char* kCapabilityFile = "capability.json";

orvanta::Result<nlohmann::json> read_json(const fs::path& path) {
  std::ifstream in(path, std::ios::binary);
  if (!in) return orvanta::make_error("cannot read " + path.string());
  try {
    return nlohmann::json::parse(in);
  } catch (const nlohmann::json::exception& error) {
    return orvanta::make_error(path.string() + ": " + error.what());
  }
}

int fail(const std::string& message) {
  std::cerr << "orvanta_permission_resolver: " << message << "\n";
  return 1;
}

bool write_file(const fs::path& path, const std::string& text) {
  std::ofstream out(path, std::ios::binary | std::ios::trunc);
  out << text;
  out.close();
  return static_cast<bool>(out);
}

}  // namespace

int main(int argc, char** argv) {
  if (argc < 3) {
    std::cerr << "usage: orvanta_permission_resolver <permissions folder> <output .cpp>"
                 " [--checks <checks .cpp> <global_api.d.ts>] [<listing .md> <program command>...]\n";
    return 2;
  }
  const fs::path folder = argv[1];
  const fs::path output = argv[2];

  std::error_code error;
  std::vector<fs::path> manifest_files;
  for (fs::directory_iterator it(folder, error), end; !error && it != end; it.increment(error)) {
    const fs::path& path = it->path();
    if (path.extension() == ".json" && path.filename() != kCapabilityFile) {
      manifest_files.push_back(path);
    }
  }
  if (error) return fail("cannot list " + folder.string() + ": " + error.message());
  // Sorted so that the table does not depend on the order the file system lists files in.
  std::sort(manifest_files.begin(), manifest_files.end());

  std::vector<orvanta::PermissionManifest> manifests;
  for (const fs::path& path : manifest_files) {
    auto json = read_json(path);
    if (!json) return fail(json.error());
    auto manifest = orvanta::parse_permission_manifest(json.value());
    if (!manifest) return fail(path.filename().string() + ": " + manifest.error());
    manifests.push_back(std::move(manifest).value());
  }

  auto capability_json = read_json(folder / kCapabilityFile);
  if (!capability_json) return fail(capability_json.error());
  auto capability = orvanta::parse_capability(capability_json.value());
  if (!capability) return fail(std::string(kCapabilityFile) + ": " + capability.error());

  auto table = orvanta::resolve_capabilities({capability.value()}, manifests);
  if (!table) return fail(table.error());

  if (!write_file(output, orvanta::permission_table_source(table.value()))) {
    return fail("cannot write " + output.string());
  }
  int next = 3;
  if (argc >= next + 3 && std::string(argv[next]) == "--checks") {
    const fs::path checks = argv[next + 1];
    const fs::path declarations = argv[next + 2];
    next += 3;
    std::ifstream in(declarations, std::ios::binary);
    std::stringstream text;
    text << in.rdbuf();
    if (!in) return fail("cannot read " + declarations.string());
    auto declared_types = orvanta::read_command_map(text.str());
    if (!declared_types) return fail(declarations.filename().string() + ": " + declared_types.error());
    const orvanta::CommandCheckInputs inputs{manifests, table.value(), declared_types.value()};
    if (!write_file(checks, orvanta::command_checks_source(inputs))) {
      return fail("cannot write " + checks.string());
    }
  }
  if (argc >= next + 1) {
    const fs::path listing = argv[next];
    const orvanta::ListingInputs inputs{table.value(), manifests, {capability.value()},
                                        std::vector<std::string>(argv + next + 1, argv + argc)};
    if (!write_file(listing, orvanta::permission_listing(inputs))) {
      return fail("cannot write " + listing.string());
    }
  }
  return 0;
}
