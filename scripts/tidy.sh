#!/usr/bin/env bash
# clang-tidy's bug-prone and performance checks (.clang-tidy says which, and which not and why) over
# the sources of src/, with the compile commands of the dev build (configured here when missing).
# Prints the findings and fails when there are any.
# Usage: scripts/tidy.sh [FILE-OR-FOLDER...]    (default: all of src/)
set -euo pipefail
cd "$(dirname "$0")/.."

clang_tidy=${CLANG_TIDY:-clang-tidy}
if ! command -v "$clang_tidy" >/dev/null 2>&1; then
    echo "tidy: $clang_tidy is not installed (Debian package clang-tidy)" >&2
    exit 1
fi

build=build/dev
if [ ! -f "$build/compile_commands.json" ]; then
    cmake --preset dev >/dev/null
fi

if [ "$#" -eq 0 ]; then
    set -- src
fi
mapfile -t files < <(find "$@" -name '*.cpp' | sort)

# A few files per run, as many runs at once as there are cores. A header's findings are reported
# by every file that includes it: each is listed once.
status=0
printf '%s\0' "${files[@]}" |
    xargs -0 -n 4 -P "${VEMO_TIDY_JOBS:-$(nproc)}" "$clang_tidy" -p "$build" --quiet 2>/dev/null \
        >"$build/tidy.log" || status=$?
grep -E ': (warning|error): ' "$build/tidy.log" | sort -u >"$build/tidy.findings" || true
count=$(wc -l <"$build/tidy.findings")
cat "$build/tidy.findings"
if [ "$count" -ne 0 ]; then
    echo "tidy: $count findings in ${#files[@]} files (with their context in $build/tidy.log)" >&2
    exit 1
fi
if [ "$status" -ne 0 ]; then
    echo "tidy: clang-tidy failed (see $build/tidy.log)" >&2
    exit 1
fi
echo "tidy: ${#files[@]} files, no findings"
