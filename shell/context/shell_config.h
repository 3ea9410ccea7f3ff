#pragma once
// The program's configuration record. Every value is fixed when the program is built; the record is
// built once at start-up and read-only afterwards.

#include <map>
#include <optional>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "context/window_definition.h"

namespace orvanta {

inline constexpr const char* kProductName = "Orvanta";
inline constexpr const char* kProductVersion = "1.0.2";
// Reverse-domain form; names the per-user folders, the web view's profile among them.
inline constexpr const char* kApplicationIdentifier = "com.vorix.app";
inline constexpr const char* kRemoteRoute = "/#/square";

enum class Pattern { Brownfield, Isolation };

// How the Windows installer provides the web view runtime; only a fixed folder acts at run time.
struct WebViewInstallMode {
  enum class Kind { Skip, DownloadBootstrapper, EmbedBootstrapper, OfflineInstaller, FixedRuntime };
  Kind kind = Kind::DownloadBootstrapper;
  bool silent = true;
  std::string fixed_runtime_folder;  // only for Kind::FixedRuntime
};

struct SecurityConfig {
  std::optional<std::string> content_security_policy;
  bool freeze_prototype = false;
  Pattern pattern = Pattern::Brownfield;
  std::vector<std::string> capabilities;
  bool asset_protocol_enabled = false;
  std::vector<std::string> asset_protocol_scope;
  std::optional<std::map<std::string, std::string>> extra_local_headers;
};

struct AppSection {
  std::vector<WindowDefinition> windows;
  SecurityConfig security;
  bool tray_icon = false;
  bool with_global_api = true;
};

struct BuildSection {
  std::string frontend_dist = "../src";
};

struct BundleSection {
  std::vector<std::string> icons;
  WebViewInstallMode webview_install_mode;
};

struct ShellConfig {
  std::string product_name = kProductName;
  std::string version = kProductVersion;
  std::string identifier = kApplicationIdentifier;
  // The remote application's address; parsed as a URL when the context is built.
  std::string remote_address;
  AppSection app;
  BuildSection build;
  BundleSection bundle;
  // Per-plugin settings by plugin name; empty in the shipped configuration.
  std::map<std::string, nlohmann::json> plugins;
};

// The configuration this executable carries. The shipped program and the end-to-end test program
// each link their own definition; nothing else differs between them.
ShellConfig make_shell_config();

// The record of the shipped program, built from the remote origin it was configured with.
ShellConfig shipped_shell_config(const std::string& remote_origin);

}  // namespace orvanta
