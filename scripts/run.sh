#!/usr/bin/env bash
# Installs what is missing, builds Orvanta and starts it.
#
# Without ORVANTA_REMOTE_ORIGIN the program is built against the bundled demo of the remote
# application, served on 127.0.0.1:47180, so a first start works offline. Without a display server
# the program runs under Xvfb.
set -euo pipefail
cd "$(dirname "$0")/.."

bash scripts/install-deps.sh

demo_port=47180
origin="${ORVANTA_REMOTE_ORIGIN:-}"
demo_pid=""
cleanup() { if [ -n "$demo_pid" ]; then kill "$demo_pid" 2>/dev/null || true; fi; }
trap cleanup EXIT

cmake --preset release -DORVANTA_REMOTE_ORIGIN="${origin:-http://127.0.0.1:$demo_port}" >/dev/null
cmake --build --preset release --target orvanta orvanta-demo-server

if [ -z "$origin" ]; then
  ./build/release/demo/orvanta-demo-server "$demo_port" "$PWD/demo" &
  demo_pid=$!
  sleep 0.3
fi

if [ -n "${DISPLAY:-}" ] || [ -n "${WAYLAND_DISPLAY:-}" ]; then
  ./build/release/shell/src/orvanta
else
  echo "No display server found: starting Orvanta under Xvfb (nothing will show on screen)."
  xvfb-run -a -s "-screen 0 1920x1080x24" ./build/release/shell/src/orvanta
fi
