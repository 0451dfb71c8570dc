#!/usr/bin/env bash
# A batch split among the tasks of a Slurm array job, on a real Slurm cluster of this one machine:
# a controller and one node on 127.0.0.1 with a private configuration (its files in a temporary
# folder, ports away from the defaults, an authentication daemon of its own with its own key), an
# array job of four tasks each converting its share (--shard auto) of an archive this test makes,
# and their reports merged: every design converted exactly once, and the merged report and the
# movies the same as one machine's batch. Every daemon and job it started is stopped when it ends,
# however it ends.
#
# Usage: slurm-shards.sh PROGRAM EXAMPLE.vmd
# Exit status 77 (skipped) without root or without Slurm's and MUNGE's programs (scripts/deps.sh
# installs them with the test packages).
set -euo pipefail

EXE=$(realpath "$1")
EXAMPLE=$(realpath "$2")
SHARES=4

skip() {
    echo "skipped: $*"
    exit 77
}
fail() {
    echo "FAILED: $*" >&2
    exit 1
}

[ "$(id -u)" = 0 ] || skip "starting Slurm's daemons needs root"
export PATH="$PATH:/usr/sbin:/sbin"
for program in slurmctld slurmd sbatch squeue scancel sinfo munged munge unmunge setpriv; do
    command -v "$program" >/dev/null || skip "$program is missing (packages slurm-wlm and munge)"
done
id munge >/dev/null 2>&1 || skip "the munge user is missing (package munge)"

T=$(mktemp -d /tmp/vemo-slurm.XXXXXX)
chmod 755 "$T"
DAEMONS=()

# Everything this test started: the jobs, the daemons, and any process still working in its folder.
cleanup() {
    local status=$?
    set +e
    if [ -f "$T/slurm.conf" ]; then
        SLURM_CONF="$T/slurm.conf" scancel --quiet --user=root >/dev/null 2>&1
    fi
    for pid in "${DAEMONS[@]}"; do
        kill "$pid" 2>/dev/null
    done
    for pid in "${DAEMONS[@]}"; do
        for _ in $(seq 50); do
            kill -0 "$pid" 2>/dev/null || break
            sleep 0.1
        done
        kill -9 "$pid" 2>/dev/null
    done
    for proc in /proc/[0-9]*; do
        pid=${proc#/proc/}
        [ "$pid" = $$ ] && continue
        if readlink "$proc/cwd" 2>/dev/null | grep -q "^$T"; then
            kill -9 "$pid" 2>/dev/null
        fi
    done
    if [ $status -ne 0 ]; then
        for log in "$T"/ctld.log "$T"/d.log "$T"/munge/log "$T"/task-*.log; do
            [ -f "$log" ] && { echo "== $log"; tail -n 20 "$log"; }
        done
    fi
    rm -rf "$T"
    exit $status
}
trap cleanup EXIT
trap 'exit 130' INT
trap 'exit 143' TERM

# Two free ports next to each other, away from Slurm's defaults (6817, 6818).
port_free() {
    ! (exec 3<>"/dev/tcp/127.0.0.1/$1") 2>/dev/null
}
PORT=$((20000 + $$ % 20000))
until port_free "$PORT" && port_free $((PORT + 1)); do
    PORT=$((PORT + 2))
done

# The authentication daemon, with a key and a socket of its own (another on this machine, and its
# key, are left alone).
mkdir "$T/munge"
head -c 1024 /dev/urandom >"$T/munge/key"
chown -R munge:munge "$T/munge"
chmod 755 "$T/munge" # the socket must be reachable by every user
chmod 600 "$T/munge/key"
SOCKET="$T/munge/socket"
setpriv --reuid=munge --regid=munge --init-groups munged --foreground --socket="$SOCKET" \
    --key-file="$T/munge/key" --pid-file="$T/munge/pid" --log-file="$T/munge/log" \
    --seed-file="$T/munge/seed" >/dev/null 2>&1 &
DAEMONS+=($!)
for _ in $(seq 100); do
    [ -S "$SOCKET" ] && break
    sleep 0.1
done
munge -n --socket="$SOCKET" | unmunge --socket="$SOCKET" | grep -q "STATUS: *Success" ||
    fail "munged does not answer"

HOST=$(hostname)
mkdir "$T/state" "$T/spool"
cat >"$T/slurm.conf" <<CONF
ClusterName=vemotest
SlurmctldHost=$HOST(127.0.0.1)
SlurmctldPort=$PORT
SlurmdPort=$((PORT + 1))
AuthType=auth/munge
AuthInfo=socket=$SOCKET
CredType=cred/munge
SlurmUser=root
SlurmdUser=root
StateSaveLocation=$T/state
SlurmdSpoolDir=$T/spool
SlurmctldPidFile=$T/slurmctld.pid
SlurmdPidFile=$T/slurmd.pid
SlurmctldLogFile=$T/ctld.log
SlurmdLogFile=$T/d.log
ProctrackType=proctrack/linuxproc
TaskPlugin=task/none
SchedulerType=sched/builtin
SelectType=select/cons_tres
SelectTypeParameters=CR_Core
ReturnToService=2
MpiDefault=none
JobAcctGatherType=jobacct_gather/none
NodeName=$HOST NodeAddr=127.0.0.1 CPUs=$(nproc) RealMemory=1000 State=UNKNOWN
PartitionName=debug Nodes=$HOST Default=YES MaxTime=INFINITE State=UP
CONF
export SLURM_CONF="$T/slurm.conf"
slurmctld -D -f "$SLURM_CONF" >/dev/null 2>&1 &
DAEMONS+=($!)
slurmd -D -f "$SLURM_CONF" -N "$HOST" >/dev/null 2>&1 &
DAEMONS+=($!)
for _ in $(seq 300); do
    [ "$(sinfo -h -o %t 2>/dev/null)" = idle ] && break
    sleep 0.1
done
[ "$(sinfo -h -o %t 2>/dev/null)" = idle ] || fail "the node did not become idle: $(sinfo 2>&1)"

# The archive: designs in nested folders (some with their pictures, some without), a damaged one.
ARCH="$T/archive"
mkdir -p "$ARCH/a/images" "$ARCH/b/c" "$ARCH/d"
cp "$(dirname "$EXAMPLE")"/images/* "$ARCH/a/images/"
for i in 1 2 3 4 5; do cp "$EXAMPLE" "$ARCH/a/show$i.vmd"; done
for i in 1 2 3 4; do cp "$EXAMPLE" "$ARCH/b/c/Talk $i.VMD"; done
for i in 1 2 3; do cp "$EXAMPLE" "$ARCH/d/intro$i.vmd"; done
echo "not a design" >"$ARCH/d/broken.vmd"

cat >"$T/task.sh" <<TASK
#!/bin/sh
exec "$EXE" --batch "$ARCH" -o "$T/shared" -j 1 --shard auto --report "$T/share-\$SLURM_ARRAY_TASK_ID.json"
TASK
chmod 755 "$T/task.sh"
JOB=$(sbatch --parsable --array=0-$((SHARES - 1)) --chdir="$T" -o "$T/task-%a.log" "$T/task.sh")
for _ in $(seq 1800); do
    [ -z "$(squeue -h -j "$JOB" 2>/dev/null)" ] && break
    sleep 0.1
done
[ -z "$(squeue -h -j "$JOB")" ] || fail "the array job $JOB did not end: $(squeue)"
for k in $(seq 0 $((SHARES - 1))); do
    [ -f "$T/share-$k.json" ] || fail "task $k wrote no report: $(cat "$T/task-$k.log")"
    grep -q "\"count\": $SHARES" "$T/share-$k.json" || fail "task $k did not take its share from Slurm"
done

# The shares' reports merged, and the same batch on one machine.
set +e
"$EXE" --merge-reports "$T"/share-*.json --report "$T/merged.json"
merged=$?
"$EXE" --batch "$ARCH" -o "$T/single" -j 2 --report "$T/single.json"
single=$?
set -e
[ $merged = 1 ] && [ $single = 1 ] || fail "exit statuses $merged (merge) and $single (batch), not 1 (the damaged design)"

# Every design once: as many entries as the single batch, none twice.
sources() { grep -o '"source":"[^"]*"' "$1" | sort; }
[ "$(sources "$T/merged.json" | uniq -d)" = "" ] || fail "a design was converted twice"
[ "$(sources "$T/merged.json")" = "$(sources "$T/single.json")" ] || fail "the shares did not convert every design"
[ "$(sources "$T/merged.json" | wc -l)" = 13 ] || fail "not 13 designs"
# The same report but for the times and the output folder's name; the same movies.
comparable() {
    sed -E -e 's/"seconds": ?[0-9.eE+-]+/"seconds":/g' -e '/"mergedShards"/d' -e "s#$T/(shared|single)#OUT#g" "$1"
}
diff <(comparable "$T/merged.json") <(comparable "$T/single.json") || fail "the merged report differs"
diff -r "$T/shared" "$T/single" || fail "the movies differ"
echo "ok: $SHARES shares, $(sources "$T/merged.json" | wc -l) designs, merged report and movies as one machine's"
