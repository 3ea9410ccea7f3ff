#!/usr/bin/env bash
# Installs the Debian packages that building, running and testing Orvanta need.
# Safe to run again: apt-get skips what is already there.
set -euo pipefail

packages=(
  build-essential cmake ninja-build pkg-config   # toolchain
  clang libclang-rt-14-dev                         # libFuzzer and sanitizer runtimes for the fuzz targets
  nlohmann-json3-dev                               # JSON reader and writer
  libasio-dev                                      # event loop, pipes, signals and the worker pool
  libbrotli-dev brotli                             # asset compression (encoder at build time, decoder in the program)
  libpng-dev                                       # PNG decoding: the default window icon at build time, images from pages
  libssl-dev openssl                               # SHA-256 and Base64 in the build-time asset generator
  googletest libgtest-dev libgmock-dev             # unit and end-to-end tests
  libbenchmark-dev                                 # native benchmarks
  libcpp-httplib-dev                               # loopback servers: the demo server and the test stand-ins
  chromium                                         # the web view engine
  xvfb xauth                                       # a display for running the program where none is present
  xdg-utils libglib2.0-bin                         # the link opener: xdg-open, and gdbus for the file manager
)

missing=()
for p in "${packages[@]}"; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q 'install ok installed' || missing+=("$p")
done
if [ ${#missing[@]} -eq 0 ]; then
  exit 0
fi

sudo=""
if [ "$(id -u)" -ne 0 ]; then sudo="sudo"; fi
export DEBIAN_FRONTEND=noninteractive
$sudo apt-get update -qq
$sudo apt-get install -y -qq --no-install-recommends "${missing[@]}"
