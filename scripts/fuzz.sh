#!/usr/bin/env bash
# Fuzzes every target of fuzz/ with libFuzzer: builds them with clang (AddressSanitizer and
# UndefinedBehaviorSanitizer) in build/fuzz, then runs each for SECONDS (default 60), two at a time.
#
#   scripts/fuzz.sh [SECONDS] [TARGET...]      e.g. scripts/fuzz.sh 300 export png
#
# Each target's corpus grows in build/fuzz/corpus/NAME (seeded from fuzz/corpus/NAME, kept between
# runs); what a target finds (crash-*, timeout-*, leak-*, oom-*) goes to build/fuzz/findings/NAME/
# and its log to build/fuzz/logs/NAME.log. A target that stops on a finding is started again until
# its time is used up. At the end one line per target: executions, executions per second of the
# clock and of processor time, coverage, findings.
# Installs the Debian packages that are missing (clang and its libFuzzer runtime), as deps.sh does.
set -euo pipefail

seconds=${1:-60}
[ $# -gt 0 ] && shift
if ! [[ "$seconds" =~ ^[0-9]+$ ]] || [ "$seconds" -lt 1 ]; then
    echo "usage: scripts/fuzz.sh [SECONDS] [TARGET...]" >&2
    exit 2
fi

root=$(cd "$(dirname "$0")/.." && pwd)
cd "$root"
# shellcheck source=scripts/deps.sh
. scripts/deps.sh
VEMO_FUZZ_PACKAGES="clang libclang-rt-14-dev"
vemo_need_packages build
# shellcheck disable=SC2086
vemo_install_packages $(vemo_missing_packages $VEMO_FUZZ_PACKAGES)

targets=("$@")
if [ ${#targets[@]} -eq 0 ]; then
    for source in fuzz/*.cpp; do
        targets+=("$(basename "$source" .cpp)")
    done
fi

out=build/fuzz
echo "== building ${targets[*]} with libFuzzer in $out"
# A fresh clone has no build folder yet: the configure log goes inside the one made here.
mkdir -p "$out"
cmake -S . -B "$out" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DCMAKE_C_COMPILER=clang \
    -DCMAKE_CXX_COMPILER=clang++ -DVEMO_LIBFUZZER=ON -DVEMO_SANITIZE=ON -DVEMO_TESTS=OFF \
    -DVEMO_BENCH=OFF >"$out/configure.log" 2>&1 || { cat "$out/configure.log" >&2; exit 1; }
cmake --build "$out" -j2 --target "${targets[@]/#/fuzz_}"

mkdir -p "$out/logs"
# Runs one target for its share of time, starting it again after a finding.
run_target() {
    local name=$1 deadline=$(($(date +%s) + seconds)) left
    local corpus="$out/corpus/$name" findings="$out/findings/$name" log="$out/logs/$name.log"
    mkdir -p "$corpus" "$findings"
    : >"$log"
    local options=(-max_len=65536 -timeout=20 -rss_limit_mb=3072 -print_final_stats=1
        -artifact_prefix="$findings/" -close_fd_mask=3)
    case $name in
    load | production | export) options+=(-dict=fuzz/dict/objects.dict) ;;
    serve) options+=(-dict=fuzz/dict/http.dict) ;;
    esac
    # The targets that cover much code (tens of thousands of features) spend much of their time in
    # libFuzzer's bookkeeping of rare features for its entropic schedule, most of all early in a run
    # (60% of the export target's processor time over its first 8,000 inputs): without it the export
    # target ran 2.4 times as many inputs a processor second over those, 1.25 times over 30,000.
    case $name in
    load | production | export | render) options+=(-entropic=0) ;;
    esac
    # The seeds kept in the repository, when the target has any.
    local seeds=()
    [ -d "fuzz/corpus/$name" ] && seeds=("fuzz/corpus/$name")
    local started begun
    begun=$(date +%s)
    : >"$out/logs/$name.cpu"
    while left=$((deadline - $(date +%s))) && [ "$left" -gt 0 ]; do
        started=$(date +%s)
        # Its processor time too (user and system seconds): on a busy machine the wall clock says
        # more about the others than about the target.
        {
            TIMEFORMAT='%3U %3S'
            time "$out/fuzz/fuzz_$name" "${options[@]}" -max_total_time="$left" "$corpus" \
                "${seeds[@]}" >>"$log" 2>&1
        } 2>>"$out/logs/$name.cpu" || true
        # A finding at once (a seed that fails) would only be found again: give up the rest.
        [ $(($(date +%s) - started)) -lt 5 ] && [ $((deadline - $(date +%s))) -gt 0 ] && break
    done
    # The seconds it ran, for its executions per second of the clock.
    echo $(($(date +%s) - begun)) >"$out/logs/$name.seconds"
}

# Two at a time.
for name in "${targets[@]}"; do
    while [ "$(jobs -rp | wc -l)" -ge 2 ]; do
        wait -n || true
    done
    echo "== fuzzing $name for ${seconds}s"
    run_target "$name" &
done
wait

echo "== results (${seconds}s each; corpora in $out/corpus, findings in $out/findings)"
printf '%-14s %12s %8s %10s %8s %8s %8s  %s\n' target executions exec/s exec/cpu-s cov ft corpus \
    findings
for name in "${targets[@]}"; do
    log="$out/logs/$name.log"
    runs=$(grep -h '^stat::number_of_executed_units:' "$log" | awk '{s += $2} END {print s + 0}')
    ran=$(cat "$out/logs/$name.seconds" 2>/dev/null || echo 0)
    rate=$([ "$ran" -gt 0 ] && echo $((runs / ran)) || echo -)
    cpurate=$(awk -v runs="$runs" '{s += $1 + $2} END {if (s > 0) printf "%d", runs / s; else print "-"}' \
        "$out/logs/$name.cpu" 2>/dev/null || echo -)
    last=$(grep -hE '^#[0-9]+.*cov: ' "$log" | tail -1)
    cov=$(sed -nE 's/.* cov: ([0-9]+).*/\1/p' <<<"$last")
    ft=$(sed -nE 's/.* ft: ([0-9]+).*/\1/p' <<<"$last")
    files=$(find "$out/corpus/$name" -type f | wc -l)
    found=$(find "$out/findings/$name" -type f \( -name 'crash-*' -o -name 'timeout-*' -o -name 'leak-*' \
        -o -name 'oom-*' \) | wc -l)
    list=$(find "$out/findings/$name" -type f -printf '%f ' | head -c 300)
    printf '%-14s %12s %8s %10s %8s %8s %8s  %s\n' "$name" "$runs" "$rate" "$cpurate" "${cov:--}" "${ft:--}" "$files" "$found${list:+ ($list)}"
done
