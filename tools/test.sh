#!/usr/bin/env bash
# Installs what is missing, builds Quorvane with its tests and benchmarks
# (the benchmarks are only compiled, so that they keep building) and runs
# every test offscreen twice: on the SQLite file, then on a throwaway
# PostgreSQL server (tools/test-on-server.sh). It uses the build folder of tools/run.sh (build/),
# adding the tests to it: the program's code already compiled there is not
# compiled again.
set -euo pipefail
cd "$(dirname "$0")/.."
bash tools/install-deps.sh
cmake -S . -B build -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DQVN_TESTS=ON -DQVN_BENCH=ON > /dev/null
cmake --build build
cd build
QT_QPA_PLATFORM=offscreen ctest --output-on-failure -j "$(nproc)"
cd ..
bash tools/test-on-server.sh
