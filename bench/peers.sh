#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Zeichnix against its peers, in paired runs on this machine: builds the
# release tree (build-release/) with the peers in bench/, starts a virtual
# display and prints each figure's min and median and their ratio.
#
#   bench/peers.sh [ROW ...]     rows: circles version loop fill window (default: all)
#
#   circles  100 circles, zeichnix-run --png as a whole process, against
#            Python turtle's drawing alone (tracer(0), timed inside its script)
#   version  zeichnix-run --version against a static C program printing a line
#   loop     an 11 M-line loop program: program lines per CPU second
#   fill     a whole-sheet flood fill against a 2 MB memcpy (Google Benchmark)
#   window   the window's start until it is mapped, its memory then and the
#            CPU time of its start and first paint, against a bare
#            851 x 601 QWidget (bench/window_watch)
#
# RUNS scales the number of runs (default 1; 0.2 for a quick look).
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
rows=("$@")
((${#rows[@]})) || rows=(circles version loop fill window)

if [ -z "${ZEICHNIX_PEERS_INNER:-}" ]; then
  "$root/scripts/install-deps" build window bench
  "$root/scripts/build" release core_bench peer_hello peer_window window_watch >/dev/null
  export ZEICHNIX_PEERS_INNER=1
  exec xvfb-run -a -s "-screen 0 1280x800x24" "$0" "${rows[@]}"
fi

build=$root/build-release
run=$build/src/headless/zeichnix-run
python=/usr/bin/python3  # the system's, which has tkinter from python3-tk
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
runs() { "$python" -c "import sys; print(max(3, round($1 * float(sys.argv[1]))))" "${RUNS:-1}"; }
# min and median of the numbers on standard input
stats() { "$python" -c 'import sys, statistics as s
v = [float(x) for x in sys.stdin.read().split()]
print(min(v), s.median(v))'; }
# the times in seconds of one command of a hyperfine JSON export
times() { "$python" -c 'import json, sys
print(*json.load(open(sys.argv[1]))["results"][int(sys.argv[2])]["times"])' "$1" "$2"; }
row() { printf '%-46s %s\n' "$1" "$2"; }
# "min / median" of a and b in the unit's scale, and the ratios a/b
pair() {  # label unit scale a_min a_med b_min b_med goal
  "$python" -c 'import sys
l, unit, k, am, ad, bm, bd, goal = sys.argv[1:]
k, am, ad, bm, bd = map(float, (k, am, ad, bm, bd))
print(f"{l:<46} {am*k:9.3f} / {ad*k:9.3f} {unit:<3} vs {bm*k:9.3f} / {bd*k:9.3f} {unit:<3}"
      f"  ratio {am/bm:7.2f} / {ad/bd:7.2f}   goal {goal}")' "$@"
}
crlf() { printf '%s\r\n' "$@"; }

echo "Zeichnix against its peers: min / median, ratio min / median ($(date -u '+%F %H:%M') UTC," \
  "$(nproc) cores, load $(cut -d' ' -f1 /proc/loadavg))"
for r in "${rows[@]}"; do
  case $r in
    circles)
      crlf 'bt 1' 'vz 0' 'we' 'va 1 2' 'wh 100' 'sa 425 300' 'kr v_1' 'vu 1 3' '---' >"$work/circles.prg"
      hyperfine -N --style none --warmup 10 --runs "$(runs 200)" --export-json "$work/c.json" \
        "$run --png $work/c.png $work/circles.prg" >/dev/null 2>&1
      read -r zmin zmed < <(times "$work/c.json" 0 | stats)
      for _ in $(seq "$(runs 5)"); do "$python" "$root/bench/peer_turtle.py"; done >"$work/turtle"
      read -r tmin tmed < <(stats <"$work/turtle")
      pair "100 circles: turtle drawing / zeichnix-run --png" ms 1000 "$tmin" "$tmed" "$zmin" "$zmed" '>= 200' ;;
    version)
      hyperfine -N --style none --warmup 5 --runs "$(runs 30)" --export-json "$work/v.json" \
        "$run --version" "$build/bench/peer_hello" >/dev/null 2>&1
      read -r zmin zmed < <(times "$work/v.json" 0 | stats)
      read -r hmin hmed < <(times "$work/v.json" 1 | stats)
      pair "zeichnix-run --version / static C program" ms 1000 "$zmin" "$zmed" "$hmin" "$hmed" '<= 1.5' ;;
    loop)
      crlf 'bt 1' 'vz 0' 'wh 1000000' 'vw 1' 'dr 36' 'vw 1' 'dr 36' 'vw 1' 'dr 36' 'vw 1' 'dr 36' \
        'vw 1' 'dr 36' '---' >"$work/loop.prg"
      : >"$work/rates"
      for _ in $(seq "$(runs 3)"); do
        "$python" "$root/bench/cpu_time.py" "$work/loop.json" \
          "$run" --max-virtual-ms 100000000000 "$work/loop.prg" >"$work/cpu"
        lines=$("$python" -c 'import json, sys; print(json.load(open(sys.argv[1]))["linesRun"])' \
          "$work/loop.json")
        read -r user sys _ <"$work/cpu"
        echo "$lines / ($user + $sys) / 1000000" | bc -l >>"$work/rates"
      done
      read -r rmin rmed < <(stats <"$work/rates")
      row "11 M-line loop: M program lines per CPU second" \
        "$(printf 'worst %.1f, median %.1f   (%d lines)   goal >= 40' "$rmin" "$rmed" "$lines")" ;;
    fill)
      "$build/bench/core_bench" --benchmark_filter='^(BM_FloodFillEmptySheet|BM_CopySheet)$' \
        --benchmark_repetitions="$(runs 20)" --benchmark_format=json >"$work/fill.json" 2>/dev/null
      read -r fmin fmed cmin cmed < <("$python" -c 'import json, sys, statistics as s
b = [x for x in json.load(open(sys.argv[1]))["benchmarks"] if x.get("run_type") == "iteration"]
t = lambda n: [x["real_time"] for x in b if x["run_name"] == n]
f, c = t("BM_FloodFillEmptySheet"), t("BM_CopySheet")
print(min(f), s.median(f), min(c), s.median(c))' "$work/fill.json")
      pair "whole-sheet flood fill / 2 MB memcpy" us 1 "$fmin" "$fmed" "$cmin" "$cmed" '<= 4' ;;
    window)
      # The two programs take turns, so both see the same load.
      : >"$work/zx" && : >"$work/qt"
      mkdir -p "$work/home" "$work/runtime" && chmod 700 "$work/runtime"
      export XDG_RUNTIME_DIR=$work/runtime
      for _ in $(seq "$(runs 15)"); do
        (cd "$work/home" && HOME=$work/home "$build/bench/window_watch" 400 "$build/src/app/zeichnix") >>"$work/zx"
        (cd "$work/home" && HOME=$work/home "$build/bench/window_watch" 400 "$build/bench/peer_window") >>"$work/qt"
      done
      col() { awk -v c="$1" '{print $c}' "$2" | stats; }
      read -r zmin zmed < <(col 1 "$work/zx"); read -r qmin qmed < <(col 1 "$work/qt")
      pair "window start to mapped / bare QWidget" ms 1 "$zmin" "$zmed" "$qmin" "$qmed" '<= 1.3'
      read -r zmin zmed < <(col 2 "$work/zx"); read -r qmin qmed < <(col 2 "$work/qt")
      pair "window memory RSS / bare QWidget" MB 0.001 "$zmin" "$zmed" "$qmin" "$qmed" '<= 1.25'
      read -r zmin zmed < <(col 3 "$work/zx"); read -r qmin qmed < <(col 3 "$work/qt")
      pair "window memory PSS / bare QWidget" MB 0.001 "$zmin" "$zmed" "$qmin" "$qmed" '<= 1.25'
      # Not a goal of its own: the start's work without the load's noise.
      read -r zmin zmed < <(col 4 "$work/zx"); read -r qmin qmed < <(col 4 "$work/qt")
      pair "window CPU time of start and paint / QWidget" ms 1 "$zmin" "$zmed" "$qmin" "$qmed" '-' ;;
    *) echo "peers.sh: no row '$r'" >&2; exit 2 ;;
  esac
done
