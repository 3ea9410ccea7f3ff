#!/usr/bin/env bash
# Builds the Debian package from a built Linux program with dpkg-deb.
#
#   build-deb.sh <orvanta program> <output folder>
#
# Writes <output folder>/orvanta_<version>_<architecture>.deb and prints its name. The listing of
# effective permissions that the build writes beside the program goes into the package's documents. The packaged
# program is a stripped copy whose installer kind reads "DEB"; its library dependencies come from
# dpkg-shlibdeps, and the link opener's tools (and Chromium, for the Chromium backend) are added to
# them. The WebKitGTK program's web process extension goes to /usr/lib/orvanta/webkit-extensions.
set -euo pipefail
here=$(cd "$(dirname "$0")" && pwd)
root=$(cd "$here/../.." && pwd)
program=$1
listing="$(dirname "$program")/effective-permissions.md"
[ -f "$listing" ] || { echo "error: $listing is missing" >&2; exit 1; }
mkdir -p "$2"
output_dir=$(cd "$2" && pwd)
source "$here/../product.sh"

architecture=$(dpkg --print-architecture)
package=orvanta
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
stage="$work/stage"

install -d "$stage/DEBIAN" "$stage/usr/bin" "$stage/usr/share/applications" \
           "$stage/usr/share/doc/$package"
install -m 0755 "$program" "$stage/usr/bin/orvanta"
strip --strip-unneeded --remove-section=.comment --remove-section=.note "$stage/usr/bin/orvanta"
# The WebKitGTK program loads its extension into each web process from /usr/lib/orvanta; the build
# writes it to webkit-extensions/ at the top of the build folder.
engine=chromium
shipped=("$stage/usr/bin/orvanta")
if readelf -d "$program" | grep -q 'libwebkit2gtk-4\.1'; then
  engine=webkitgtk
  build_dir=$(cd "$(dirname "$program")/../.." && pwd)
  extension="$build_dir/webkit-extensions/liborvanta-webkit-extension.so"
  [ -f "$extension" ] || { echo "error: $extension is missing" >&2; exit 1; }
  install -d "$stage/usr/lib/orvanta/webkit-extensions"
  install -m 0644 "$extension" "$stage/usr/lib/orvanta/webkit-extensions/"
  strip --strip-unneeded --remove-section=.comment --remove-section=.note \
    "$stage/usr/lib/orvanta/webkit-extensions/liborvanta-webkit-extension.so"
  shipped+=("$stage/usr/lib/orvanta/webkit-extensions/liborvanta-webkit-extension.so")
fi
python3 "$root/scripts/set-installer-kind.py" "$stage/usr/bin/orvanta" DEB

fill() {
  sed -e "s|@PRODUCT@|$product_name|g" -e "s|@IDENTIFIER@|$product_identifier|g" \
      -e "s|@VERSION@|$product_version|g" -e "s|@ARCHITECTURE@|$architecture|g" \
      -e "s|@INSTALLED_SIZE@|${installed_size:-}|g" -e "s|@DEPENDS@|${depends:-}|g" "$1"
}
fill "$here/orvanta.desktop.in" >"$stage/usr/share/applications/$product_identifier.desktop"
chmod 0644 "$stage/usr/share/applications/$product_identifier.desktop"

# The icon theme's folders are named by pixel size; the 128-pixel icon at twice the scale is 256.
for icon in 32x32:32x32 128x128:128x128 128x128@2x:256x256; do
  install -D -m 0644 "$root/shell/icons/${icon%%:*}.png" \
    "$stage/usr/share/icons/hicolor/${icon#*:}/apps/$product_identifier.png"
done

install -d "$stage/usr/share/man/man1"
fill "$here/orvanta.1" | gzip -9n >"$stage/usr/share/man/man1/orvanta.1.gz"
chmod 0644 "$stage/usr/share/man/man1/orvanta.1.gz"
# The years of the notice are those of the source's history.
first_year=$(git -C "$root" log --max-parents=0 --format=%cd --date=format:%Y 2>/dev/null | sort | sed -n 1p || true)
last_year=$(git -C "$root" log -1 --format=%cd --date=format:%Y 2>/dev/null || true)
years=${first_year:-$(date +%Y)}
if [ -n "$last_year" ] && [ "$last_year" != "$years" ]; then years="$years-$last_year"; fi
sed "s|@YEARS@|$years|" "$here/copyright.in" >"$stage/usr/share/doc/$package/copyright"
chmod 0644 "$stage/usr/share/doc/$package/copyright"
install -m 0644 "$listing" "$stage/usr/share/doc/$package/effective-permissions.md"
# Debian asks every package for a changelog; this one tells the version it carries.
{
  echo "$package ($product_version) unstable; urgency=medium"
  echo
  echo "  * $product_name $product_version."
  echo
  echo " -- vorix <packages@vorix.io>  $(date -R -d "@${SOURCE_DATE_EPOCH:-$(git -C "$root" log -1 --format=%ct 2>/dev/null || date +%s)}")"
} | gzip -9n >"$stage/usr/share/doc/$package/changelog.gz"
chmod 0644 "$stage/usr/share/doc/$package/changelog.gz"

# dpkg-shlibdeps reads a source package's control file; a minimal one serves.
mkdir -p "$work/debian"
printf 'Source: %s\n\nPackage: %s\nArchitecture: any\n' "$package" "$package" >"$work/debian/control"
libraries=$(cd "$work" && dpkg-shlibdeps -O "${shipped[@]/#/-e}" 2>/dev/null |
            sed -n 's/^shlibs:Depends=//p')
# xdg-open and gdbus are how the link opener reaches the desktop. WebKitGTK is a library the
# program links (dpkg-shlibdeps finds it); Chromium is a program the other backend starts.
depends="$libraries, xdg-utils, libglib2.0-bin"
if [ "$engine" = chromium ]; then depends="$libraries, chromium, xdg-utils, libglib2.0-bin"; fi
installed_size=$(du -sk --exclude=DEBIAN "$stage" | cut -f1)
fill "$here/control.in" >"$stage/DEBIAN/control"
(cd "$stage" && find usr -type f -print0 | sort -z | xargs -0 md5sum) >"$stage/DEBIAN/md5sums"
chmod 0644 "$stage/DEBIAN/control" "$stage/DEBIAN/md5sums"

deb="$output_dir/${package}_${product_version}_${architecture}.deb"
dpkg-deb --root-owner-group -Zxz --build "$stage" "$deb" >/dev/null
echo "$deb"
