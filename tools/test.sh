#!/usr/bin/env bash
# Installs what is missing, builds Quorvane with its tests and benchmarks
# (the benchmarks are only compiled, so that they keep building) and runs
# every test offscreen.
set -euo pipefail
cd "$(dirname "$0")/.."
bash tools/install-deps.sh
cmake -S . -B build-tests -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DQVN_TESTS=ON -DQVN_BENCH=ON > /dev/null
cmake --build build-tests
cd build-tests
QT_QPA_PLATFORM=offscreen ctest --output-on-failure -j "$(nproc)"
