#!/usr/bin/env bash
# The main job: install what is missing, build the release, and export the bundled example.
set -euo pipefail
cd "$(dirname "$0")/.."
. scripts/deps.sh
vemo_need_packages build

cmake --preset release >/dev/null
cmake --build --preset release -j"$(nproc)"

exe=build/release/vemo2swf
"$exe" --version
if [ -f examples/showcase.vmd ]; then
    out="$PWD/build/showcase.swf"
    "$exe" -e "$PWD/examples/showcase.vmd" "$out"
    echo "The example movie was written to: $out"
else
    "$exe" --help
fi
