#!/usr/bin/env bash
# The tests: install what is missing, check the formatting, build with the sanitizers, run
# clang-tidy's bug-prone and performance checks over src/, and run every test.
set -euo pipefail
cd "$(dirname "$0")/.."
. scripts/deps.sh
vemo_need_packages test

if [ -f tests/e2e/player/package-lock.json ]; then
    (cd tests/e2e/player && npm ci --no-audit --no-fund --loglevel=error)
fi

# Style first: an unformatted file fails the run before anything is built.
scripts/check-format.sh

cmake --preset dev >/dev/null
cmake --build --preset dev -j"$(nproc)"
# A few minutes on two cores; its findings fail the run like a failing test.
scripts/tidy.sh
ctest --preset dev -j"$(nproc)"
