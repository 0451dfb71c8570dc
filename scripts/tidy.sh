#!/usr/bin/env bash
# clang-tidy's bug-prone and performance checks over the sources of src/, with the compile commands
# of the dev build (configured here when missing). Prints the findings and fails when there are any.
# Usage: scripts/tidy.sh [FILE-OR-FOLDER...]    (default: all of src/)
set -euo pipefail
cd "$(dirname "$0")/.."

clang_tidy=${CLANG_TIDY:-clang-tidy}
if ! command -v "$clang_tidy" >/dev/null 2>&1; then
    echo "tidy: $clang_tidy is not installed (Debian package clang-tidy)" >&2
    exit 1
fi

# Checks that are noise for this code base, each with its reason:
checks='-*,bugprone-*,performance-*'
# Neighbouring parameters of one type (x, y, width, height; start, end) are the vocabulary of a
# drawing model; wrapping each in its own type would not make the calls clearer.
checks+=',-bugprone-easily-swappable-parameters'
# Stored files hold narrow fields (8 and 16 bits) that the model widens and narrows on purpose; the
# compiler's -Wconversion already flags the narrowings that are not spelt out.
checks+=',-bugprone-narrowing-conversions'
# Copying the model's value arguments (strings, small structs) into members is how the existing
# interfaces are shaped; the sizes involved are tiny.
checks+=',-performance-unnecessary-value-param'

build=build/dev
if [ ! -f "$build/compile_commands.json" ]; then
    cmake --preset dev >/dev/null
fi

if [ "$#" -eq 0 ]; then
    set -- src
fi
mapfile -t files < <(find "$@" -name '*.cpp' | sort)

jobs=${VEMO_TIDY_JOBS:-$(nproc)}
# Only the project's own headers are reported, never those of the libraries.
printf '%s\0' "${files[@]}" |
    xargs -0 -n 4 -P "$jobs" "$clang_tidy" -p "$build" --quiet --checks="$checks" \
        --header-filter="^$(pwd)/src/" --warnings-as-errors='*' 2>/dev/null |
    tee "$build/tidy.log" || status=$?

count=$(grep -c ': error: ' "$build/tidy.log" || true)
if [ "${status:-0}" -ne 0 ] || [ "$count" -ne 0 ]; then
    echo "tidy: $count findings (listed above, and in $build/tidy.log)" >&2
    exit 1
fi
echo "tidy: ${#files[@]} files, no findings"
