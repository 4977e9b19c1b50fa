#!/usr/bin/env bash
# Installs what is missing, builds Quorvane and starts it. Without a display
# it runs under xvfb-run. It shares the build folder build/ with
# tools/test.sh: a folder configured by either is reused as it is (the
# program's code is compiled once for both); a new one is configured for the
# program alone.
set -euo pipefail
cd "$(dirname "$0")/.."
bash tools/install-deps.sh
if [ ! -f build/CMakeCache.txt ]; then
  cmake -S . -B build -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DQVN_TESTS=OFF > /dev/null
fi
cmake --build build --target quorvane
if [ -z "${DISPLAY:-}" ] && [ -z "${WAYLAND_DISPLAY:-}" ]; then
  exec xvfb-run -a ./build/quorvane "$@"
fi
exec ./build/quorvane "$@"
