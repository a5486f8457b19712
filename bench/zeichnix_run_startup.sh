#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# The whole-process time of zeichnix-run drawing 100 circles and writing the
# sheet as a PNG file, and of an empty program (start-up, blank sheet, PNG),
# with hyperfine (minimum and median of many runs), and the shared libraries
# the process loads.
#
#   bench/zeichnix_run_startup.sh [path/to/zeichnix-run ...]
#
# Several runners are compared on the same program, e.g. a build of an older
# commit against this one.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
(($#)) || set -- "$root/build/src/headless/zeichnix-run"
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
# High speed, so the 100 circles are drawn inside their commands.
printf 'bt 1\r\nvz 0\r\nwe\r\nva 1 2\r\nwh 100\r\nsa 425 300\r\nkr v_1\r\nvu 1 3\r\n---\r\n' \
  >"$work/circles.prg"
: >"$work/empty.prg"
ms() { printf '%.1f' "$(echo "$1 * 1000" | bc -l)"; }
for runner in "$@"; do
  runner=$(realpath "$runner")
  echo "$runner"
  for program in circles empty; do
    "$runner" --png "$work/out.png" "$work/$program.prg" >/dev/null
    hyperfine -N --style none --warmup 10 --runs "${RUNS:-200}" --export-csv "$work/times.csv" \
      "$runner --png $work/out.png $work/$program.prg" >/dev/null
    # command,mean,stddev,median,user,system,min,max in seconds
    IFS=, read -r _ mean _ median user system min max < <(tail -n 1 "$work/times.csv")
    echo "  $program: min $(ms "$min") ms, median $(ms "$median") ms, mean $(ms "$mean") ms," \
      "max $(ms "$max") ms (user $(ms "$user") ms, system $(ms "$system") ms);" \
      "picture $(stat -c %s "$work/out.png") bytes"
  done
  echo "  shared libraries: $(ldd "$runner" | wc -l) ($(ldd "$runner" | awk '{print $1}' |
    sed 's/\.so.*//' | tr '\n' ' '))"
done
