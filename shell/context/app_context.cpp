#include "context/app_context.h"

#include "support/fatal_error.h"
#include "support/url.h"

namespace orvanta {

AppContext build_app_context(ShellConfig config) {
  // The window opens the address as given; it is parsed here so that a bad one stops start-up
  // before any window exists.
  auto remote = parse_url(config.remote_address);
  if (!remote) {
    throw FatalError("the remote address \"" + config.remote_address +
                             "\" is not a valid URL: " + remote.error());
  }
  auto package = make_package_identity(config.product_name, config.version);
  if (!package) throw FatalError(package.error());
  return AppContext{std::move(config), std::move(package).value()};
}

}  // namespace orvanta
