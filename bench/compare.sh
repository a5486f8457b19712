#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# A paired before/after measurement of two zeichnix-run binaries, e.g. a build
# of the commit before a change against the build after it:
#
#   bench/compare.sh OLD_BIN NEW_BIN [PROGRAM.prg ...]
#
# Every example program (examples/Beispiele in German, examples/Examples with
# --english) and the benchmark programs below run through both binaries with
# --png; the JSON report (and what is written to stderr) must be byte-identical
# and the PNG files must hold the same picture, or the script stops with
# status 1. PNGs are compared by what they decode to, not byte for byte: every
# chunk but the image data byte for byte (IHDR, PLTE, any tRNS), and the image
# data after inflating (each row's filter byte and every pixel's palette index
# or colour), so a change of compressor alone passes. Then hyperfine times
# each program on both binaries in one interleaved run and prints min and
# median of each and their ratio.
# RUNS (default 60) sets hyperfine's runs; CHECK_ONLY=1 skips the timing.
# IR=1 counts instructions with callgrind instead of timing: steady figures
# when other work shares the machine (main's and the libraries' start-up too).
# Further .prg arguments are checked and timed as well.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
(($# >= 2)) || { sed -n '3,18p' "$0" >&2; exit 2; }
old=$(realpath "$1") new=$(realpath "$2")
shift 2
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

# The benchmark programs: each stresses one part of a run.
crlf() { printf '%s\r\n' "$@"; }
# 100 circles of radius 100, width 3: wide lines and arcs, then the PNG.
crlf 'bt 1' 'vz 0' 'we' 'va 1 2' 'wh 100' 'sa 425 300' 'kr v_1' 'vu 1 3' '---' >"$work/circles.prg"
# Start-up, a blank sheet and its PNG.
: >"$work/empty.prg"
# Whole-sheet flood fills, alternating colours.
crlf 'bt 1' 'wh 20' 'wf 255 0 0' 'fl 10 10' 'wf 0 0 255' 'fl 10 10' '---' >"$work/fill.prg"
# Fills of many small regions bounded by a wide spiral, then holes inside.
crlf 'bt 1' 'vz 0' 'wb 2' 'sa 425 300' 'we' 'va 1 1' 'wh 300' 'vw v_1' 'dr 89' 'vu 1 2' '---' \
  'wf 0 200 0' 'fl 425 300' 'fl 5 5' 'wf 200 0 0' 'fl 430 305' >"$work/spiral_fill.prg"
# The loop benchmark, shortened: program lines without drawing much.
crlf 'bt 1' 'vz 0' 'wh 20000' 'vw 1' 'dr 36' 'vw 1' 'dr 36' 'vw 1' 'dr 36' 'vw 1' 'dr 36' \
  'vw 1' 'dr 36' '---' >"$work/loop.prg"
# Many colours: a palette of 255 entries for the PNG writer.
crlf 'bt 1' 'vz 0' 'wb 3' 'we' 'va 1 0' 'wh 255' 'wf v_1 0 0' 'sa 0 v_1' 'fax 850' 'vu 1 1' '---' \
  >"$work/colours.prg"

programs=()  # "label|file|options"
for f in "$root"/examples/Beispiele/*.prg; do programs+=("Beispiele/$(basename "$f")|$f|"); done
for f in "$root"/examples/Examples/*.prg; do programs+=("Examples/$(basename "$f")|$f|--english"); done
for b in circles empty fill spiral_fill loop colours; do programs+=("bench/$b|$work/$b.prg|"); done
for f in "$@"; do programs+=("$(basename "$f")|$(realpath "$f")|"); done

# The same picture in two PNG files: the chunks other than IDAT byte for byte,
# in order, and the inflated image data; each file's CRCs and zlib sums must hold.
same_png() {
  [ ! -e "$1" ] && [ ! -e "$2" ] && return 0  # neither run wrote a picture
  python3 - "$1" "$2" <<'PY'
import struct, sys, zlib

def content(path):
    data = open(path, 'rb').read()
    if data[:8] != b'\x89PNG\r\n\x1a\n':
        sys.exit(f'{path}: no PNG signature')
    at, chunks, idat = 8, [], b''
    while at < len(data):
        if at + 12 > len(data):
            sys.exit(f'{path}: cut off')
        length, kind = struct.unpack('>I4s', data[at:at + 8])
        if at + 12 + length > len(data):
            sys.exit(f'{path}: cut off in {kind}')
        body = data[at + 8:at + 8 + length]
        crc, = struct.unpack('>I', data[at + 8 + length:at + 12 + length])
        if zlib.crc32(kind + body) != crc:
            sys.exit(f'{path}: bad CRC in {kind}')
        if kind == b'IDAT':
            idat += body
        else:
            chunks.append((kind, body))
        at += 12 + length
    inflater = zlib.decompressobj()
    pixels = inflater.decompress(idat)
    if not inflater.eof or inflater.unused_data:
        sys.exit(f'{path}: image data does not end where the stream does')
    return chunks, pixels

sys.exit(0 if content(sys.argv[1]) == content(sys.argv[2]) else 1)
PY
}

# The same output, else nothing is timed.
fail=0
for entry in "${programs[@]}"; do
  IFS='|' read -r label file opts <<<"$entry"
  rm -f "$work/old.png" "$work/new.png"
  # shellcheck disable=SC2086
  "$old" $opts --png "$work/old.png" "$file" >"$work/old.json" 2>"$work/old.err" || true
  # shellcheck disable=SC2086
  "$new" $opts --png "$work/new.png" "$file" >"$work/new.json" 2>"$work/new.err" || true
  if same_png "$work/old.png" "$work/new.png" && cmp -s "$work/old.json" "$work/new.json" &&
    cmp -s "$work/old.err" "$work/new.err"; then
    size() { if [ -e "$1" ]; then stat -c %s "$1"; else echo none; fi; }
    echo "identical  $label (PNG bytes: old $(size "$work/old.png"), new $(size "$work/new.png"))"
  else
    echo "DIFFERENT  $label" >&2
    fail=1
  fi
done
((fail == 0)) || { echo "outputs differ: no timing" >&2; exit 1; }
[ "${CHECK_ONLY:-0}" = 1 ] && exit 0

if [ "${IR:-0}" = 1 ]; then
  # Instructions of the whole process, loader included.
  ir() {
    # shellcheck disable=SC2086
    valgrind --tool=callgrind --callgrind-out-file="$work/cg.out" "$@" >/dev/null 2>&1 || true
    sed -n 's/^totals: *\([0-9]*\).*/\1/p' "$work/cg.out"
  }
  printf '\n%-34s %14s %14s %7s\n' program 'old Ir' 'new Ir' ratio
  for entry in "${programs[@]}"; do
    IFS='|' read -r label file opts <<<"$entry"
    # shellcheck disable=SC2086
    o=$(ir "$old" $opts --png "$work/old.png" "$file")
    # shellcheck disable=SC2086
    n=$(ir "$new" $opts --png "$work/new.png" "$file")
    printf '%-34s %14d %14d %7.2f\n' "$label" "$o" "$n" "$(echo "$o / $n" | bc -l)"
  done
  exit 0
fi

ms() { printf '%7.2f' "$(echo "$1 * 1000" | bc -l)"; }
printf '\n%-34s %17s %17s %13s\n' program 'old min / median' 'new min / median' 'ratio min/med'
for entry in "${programs[@]}"; do
  IFS='|' read -r label file opts <<<"$entry"
  # hyperfine alternates nothing itself; the two commands run one after the
  # other in one invocation, both warmed up, so the machine's load is shared.
  hyperfine -N --style none --warmup 5 --runs "${RUNS:-60}" --export-csv "$work/t.csv" \
    "$old $opts --png $work/old.png $file" "$new $opts --png $work/new.png $file" >/dev/null 2>&1
  # command,mean,stddev,median,user,system,min,max
  { read -r; IFS=, read -r _ _ _ omed _ _ omin _; IFS=, read -r _ _ _ nmed _ _ nmin _; } <"$work/t.csv"
  printf '%-34s %s / %s %s / %s   %.2f / %.2f\n' "$label" "$(ms "$omin")" "$(ms "$omed")" \
    "$(ms "$nmin")" "$(ms "$nmed")" "$(echo "$omin / $nmin" | bc -l)" "$(echo "$omed / $nmed" | bc -l)"
done
