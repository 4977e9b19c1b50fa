#!/usr/bin/env bash
# Runs the built tests (build/) on a throwaway PostgreSQL server: Debian's
# pg_virtualenv starts a server for the run, points libpq's environment at
# it and removes it after. Extra arguments go to ctest (for example
# "-R cash_close"). Tests of what only a file has (its damage, its journal,
# its delivery) are labelled file_only and left out. The server lives in a
# temporary folder (-t), so that several runs can go at once.
set -euo pipefail
cd "$(dirname "$0")/../build"
pg_virtualenv -t -o fsync=off -o max_connections=400 -o shared_buffers=64MB \
  env QVN_TEST_SERVER=1 QT_QPA_PLATFORM=offscreen \
  ctest --output-on-failure -j "$(nproc)" -LE file_only "$@"
