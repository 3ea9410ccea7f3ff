#pragma once
// What differs between the shipped program and the end-to-end test program: the configuration it
// carries and how the engine presents its windows. Each executable links exactly one definition of
// these (and of make_shell_config()); the start-up path is the same for both.

#include "platform/platform.h"

namespace orvanta {

platform::PlatformOptions variant_platform_options();

}  // namespace orvanta
