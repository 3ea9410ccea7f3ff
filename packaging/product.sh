# The product's identity for the packaging scripts, read from where the program itself takes it,
# so that the packages and the program cannot disagree. Sourced, not run.
_product_root=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)
_product_config="$_product_root/shell/context/shell_config.h"
_product_constant() {
  sed -n "s/^inline constexpr const char\* $1 = \"\(.*\)\";\$/\1/p" "$_product_config"
}
product_name=$(_product_constant kProductName)
product_version=$(_product_constant kProductVersion)
product_identifier=$(_product_constant kApplicationIdentifier)
product_publisher=vorix
if [ -z "$product_name" ] || [ -z "$product_version" ] || [ -z "$product_identifier" ]; then
  echo "error: the product's name, version or identifier is missing from $_product_config" >&2
  exit 1
fi
