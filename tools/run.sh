#!/usr/bin/env bash
# Installs what is missing, builds Quorvane and starts it. Without a display
# it runs under xvfb-run.
set -euo pipefail
cd "$(dirname "$0")/.."
bash tools/install-deps.sh
cmake -S . -B build -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DQVN_TESTS=OFF > /dev/null
cmake --build build --target quorvane
if [ -z "${DISPLAY:-}" ] && [ -z "${WAYLAND_DISPLAY:-}" ]; then
  exec xvfb-run -a ./build/quorvane "$@"
fi
exec ./build/quorvane "$@"
