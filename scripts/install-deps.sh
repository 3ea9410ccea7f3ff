#!/usr/bin/env bash
# Installs the Debian packages that building, running and testing Orvanta need.
# Safe to run again: apt-get skips what is already there.
set -euo pipefail

packages=(
  build-essential cmake ninja-build pkg-config   # toolchain
  clang libclang-rt-14-dev                         # libFuzzer and sanitizer runtimes for the fuzz targets
  nlohmann-json3-dev                               # JSON reader and writer
  libsimdjson-dev                                  # the fast reader for large JSON texts from pages
  libasio-dev                                      # event loop, pipes, signals and the worker pool
  libbrotli-dev brotli                             # asset compression (encoder at build time, decoder in the program)
  libpng-dev                                       # PNG decoding: the default window icon at build time, images from pages
  libx11-dev                                       # Xlib: the window icon on X11 displays
  libssl-dev openssl                               # SHA-256 and Base64 in the build-time asset generator
  googletest libgtest-dev libgmock-dev             # unit and end-to-end tests
  libbenchmark-dev                                 # native benchmarks
  libcpp-httplib-dev                               # loopback servers: the demo server and the test stand-ins
  libwebkit2gtk-4.1-dev libgtk-3-dev              # the web view engine of the Linux program (WebKitGTK on GTK 3)
  chromium                                         # the Chromium backend's web view engine, kept for engine parity
  openbox                                          # a window manager for the window tests under Xvfb
  xvfb xauth                                       # a display for running the program where none is present
  libxtst-dev                                      # real pointer and key input (XTest) in the tests that act as a user
  xdg-utils libglib2.0-bin                         # the link opener: xdg-open, and gdbus for the file manager
  # The Windows program: the mingw-w64 cross compiler (posix threads) and its binutils with windres,
  # Wine to run it and its tests, a PE reader and icoutils to check its resources, xdotool to
  # answer its dialog, dpkg-dev for `apt-get source` of the libraries it compiles itself.
  g++-mingw-w64-x86-64-posix mingw-w64-tools
  wine wine64 python3-pefile icoutils xdotool dpkg-dev
  # The packages: makensis for the Windows installer, lintian to check the Debian package
  # (dpkg-deb and dpkg-shlibdeps come with dpkg-dev), osslsigncode to sign the installer test's
  # stand-in bootstrapper.
  nsis lintian osslsigncode
)

sudo=""
if [ "$(id -u)" -ne 0 ]; then sudo="sudo"; fi
export DEBIAN_FRONTEND=noninteractive
need_update=0

# The Windows build compiles Brotli from Debian's own source package, which `apt-get source` fetches
# only with a deb-src entry: one beside each deb entry of the machine's own suites.
if ! grep -Eqs '^(Types:.*deb-src|deb-src )' /etc/apt/sources.list /etc/apt/sources.list.d/*; then
  for file in /etc/apt/sources.list.d/*.sources; do
    [ -f "$file" ] || continue
    sed 's/^Types: deb$/Types: deb-src/' "$file"
    echo
  done | $sudo tee /etc/apt/sources.list.d/orvanta-deb-src.sources >/dev/null
  if [ -f /etc/apt/sources.list ]; then
    sed -n 's/^deb /deb-src /p' /etc/apt/sources.list |
      $sudo tee /etc/apt/sources.list.d/orvanta-deb-src.list >/dev/null
  fi
  need_update=1
fi

missing=()
for p in "${packages[@]}"; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q 'install ok installed' || missing+=("$p")
done
# The page-side tooling (the TypeScript compiler) comes from npm. A Node.js that brings its own npm
# is used as it is; Debian's nodejs and npm come in only where there is no npm at all.
if ! command -v npm >/dev/null; then missing+=(nodejs npm); fi
if [ ${#missing[@]} -gt 0 ]; then need_update=1; fi

if [ "$need_update" -eq 1 ]; then $sudo apt-get update -qq; fi
if [ ${#missing[@]} -gt 0 ]; then
  $sudo apt-get install -y -qq --no-install-recommends "${missing[@]}"
fi

# Microsoft's WebView2 SDK comes from NuGet through the .NET SDK, which Debian does not package.
if ! command -v dotnet >/dev/null; then
  if [ "${CI:-}" = true ]; then
    echo "error: the .NET SDK (dotnet) is missing; CI builds the Windows program, which needs it" >&2
    exit 1
  fi
  echo "note: no .NET SDK (dotnet) here, so the Windows program is not built: its WebView2 SDK is" \
       "restored from NuGet with dotnet. Everything else builds and runs."
fi
