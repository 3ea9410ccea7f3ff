#pragma once
// The application before it is built: the invoke key, the plugins, the command handler and the
// setup step.

#include <cstdint>
#include <functional>
#include <span>
#include <string>

#include "runtime/command_handler.h"
#include "runtime/plugin_registry.h"
#include "support/result.h"

namespace orvanta {

inline constexpr std::size_t kInvokeKeyBytes = 16;
inline constexpr std::size_t kInvokeKeyLength = 20;  // Z85 of 16 bytes

class AppLauncher {
 public:
  using RandomSource = std::function<Result<void>(std::span<std::uint8_t>)>;

  // Draws the invoke key from the system's secure random source; a failure is fatal to start-up.
  // The source is kept for the channel data ids, which must not be guessable either.
  static Result<AppLauncher> create(RandomSource secure_random);
  // For tests: a launcher with a known key and a random source of the test's choice.
  static AppLauncher with_invoke_key(std::string invoke_key, RandomSource secure_random);

  // A reserved name is an error; a name already present is replaced and moves to the end.
  Result<void> register_plugin(ShellPlugin plugin) { return plugins_.add(std::move(plugin)); }
  void set_command_handler(CommandHandler handler) { handler_ = std::move(handler); }
  void set_setup(std::function<Result<void>()> setup) { setup_ = std::move(setup); }

  const std::string& invoke_key() const { return invoke_key_; }
  const PluginRegistry& plugins() const { return plugins_; }
  const CommandHandler& command_handler() const { return handler_; }
  const std::function<Result<void>()>& setup() const { return setup_; }
  const RandomSource& secure_random() const { return secure_random_; }

 private:
  AppLauncher(std::string invoke_key, RandomSource secure_random);

  std::string invoke_key_;
  RandomSource secure_random_;
  PluginRegistry plugins_;
  CommandHandler handler_ = handle_no_command;
  std::function<Result<void>()> setup_ = [] { return Result<void>{}; };
};

}  // namespace orvanta
