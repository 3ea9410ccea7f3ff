/*
 * Turns a configuration record into the program's context, parsing the remote address first and
 * the version second, so a record with both wrong reports only the address.
 */
#include "context/app_context.h"

#include "support/fatal_error.h"

namespace orvanta {

AppContext build_app_context(ShellConfig config) {
  auto remote = parse_url(config.remote_address);
  if (!remote) {
    throw FatalError("the remote address \"" + config.remote_address +
                             "\" is not a valid URL: " + remote.error());
  }
  auto package = make_package_identity(config.product_name, config.version);
  if (!package) throw FatalError(package.error());
  return AppContext{std::move(config), std::move(package).value(), std::move(remote).value()};
}

}  // namespace orvanta
