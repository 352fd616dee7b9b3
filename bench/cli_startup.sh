#!/usr/bin/env bash
# Whole-process time of the command-line program as a user runs it: one process per picture,
# from exec to exit, `vrxchart render w1.csv -o out.png` of workload W1 (clustered columns,
# 12 categories x 4 series, 800 x 600 PNG), measured with hyperfine (median of many runs).
#
#   bench/cli_startup.sh PROGRAM [HYPERFINE-OPTION ...]     (RUNS=N: runs per measurement, 100)
#   cmake --build BUILD --target bench_cli_startup      (the same, on BUILD's program)
#
# PROGRAM is a vrxchart built with -DCMAKE_BUILD_TYPE=Release. One hyperfine run measures
# `vrxchart --version` (the program's floor: loading, static set-up, exit) beside the render,
# the picture written to disk (the temporary folder) and, where /dev/shm is a tmpfs, to memory:
# the difference is what the fsync before the rename costs. The face cache is filled by the
# warm-up runs, as it is after a user's first run; a second measurement switches it off
# (VRX_FONT_CACHE=) to show what finding the fonts through fontconfig at every start costs.
set -euo pipefail

if [ $# -lt 1 ]; then
  sed -n '2,15p' "$0" | sed 's/^# \{0,1\}//' >&2
  exit 2
fi
program=$(realpath "$1")
shift
extra=("$@")
if ! command -v hyperfine >/dev/null 2>&1; then
  echo "cli_startup: hyperfine is missing (Debian: apt-get install hyperfine)" >&2
  exit 1
fi
cache_file=$(dirname "$program")/../../CMakeCache.txt
if [ -f "$cache_file" ] && ! grep -q '^CMAKE_BUILD_TYPE:STRING=Release$' "$cache_file"; then
  echo "cli_startup: warning: $program is not a Release build" >&2
fi

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
cd "$work"

# W1's data by its formula (the workloads' README): the 31-bit LCG in exact integer steps,
# x * 1103515245 split in two so that no product exceeds a double's 53 bits.
awk 'BEGIN {
  split("Jan Feb Mar Apr May Jun Jul Aug Sep Oct Nov Dec", cat, " ")
  print "category,North,South,East,West"
  for (s = 0; s < 4; ++s) x[s] = 101 + s
  for (i = 0; i < 12; ++i) {
    line = cat[i + 1]
    for (s = 0; s < 4; ++s) {
      hi = (16838 * x[s]) % 32768
      x[s] = (hi * 65536 + 20077 * x[s] + 12345) % 2147483648
      noise = x[s] / 2147483648 - 0.5
      line = line "," sprintf("%.2f", 40 + 25 * sin(0.55 * i + 1.7 * s) + 6 * s + 8 * noise)
    }
    print line
  }
}' > w1.csv

shm=
if [ "$(stat -f -c %T /dev/shm 2>/dev/null)" = tmpfs ]; then
  shm=$(mktemp -d /dev/shm/cli_startup.XXXXXX)
  trap 'rm -rf "$work" "$shm"' EXIT
fi

runs=${RUNS:-100}
# measure LABEL COMMAND-NAME COMMAND [COMMAND-NAME COMMAND ...]: one hyperfine run, the
# commands interleaved by round, a median per command.
measure() {
  local label=$1
  shift
  local args=() names=()
  while [ $# -gt 0 ]; do
    names+=("$1")
    args+=(--command-name "$1" "$2")
    shift 2
  done
  hyperfine -N --warmup 5 --runs "$runs" --export-json result.json "${extra[@]}" "${args[@]}" >&2
  # hyperfine prints the mean; the median and the spread come from its report of every run.
  local i=0
  tr -d ' \n' < result.json | grep -o '"times":\[[^]]*\]' | while read -r times; do
    echo "$times" | sed 's/.*\[//; s/\]//' | tr ',' '\n' | sort -g |
      awk -v l="$label: ${names[$i]}" '{ t[NR] = $1 * 1000 }
        END { printf "%s: median %.1f ms, 10%% of runs below %.1f ms, 90%% below %.1f ms (%d runs)\n",
                     l, t[int((NR + 1) / 2)], t[int(NR / 10) + 1], t[int(NR * 9 / 10)], NR }'
    i=$((i + 1))
  done
}

commands=("vrxchart --version" "$program --version"
          "vrxchart render W1, picture on disk" "$program render w1.csv -o $work/out.png")
if [ -n "$shm" ]; then
  commands+=("vrxchart render W1, picture on tmpfs" "$program render w1.csv -o $shm/out.png")
fi
measure "face cache" "${commands[@]}"
VRX_FONT_CACHE='' measure "no face cache" "vrxchart render W1, picture on disk" "$program render w1.csv -o $work/out.png"
