#!/usr/bin/env bash
# The proof that a change keeps every output's bytes: a manifest of SHA-256 sums, one line per output
# under a stable name, written by the same programs on two trees and compared line by line.
#
#   bash bench/outputs_proof.sh <bench build dir or folder of the programs> <output dir> [manifest]
#
# The programs are those of a Release bench build (cmake -DCMAKE_BUILD_TYPE=Release -DVARNEL_BENCH=ON;
# targets calculator_batch_bench, conversion_edges_dump, survey_rows_dump), taken from <dir>/bench/ or
# from <dir> itself. Three parts:
#   batch  every batch member (0-7, the order of calculator_batch_bench) in every latitude band (0-3)
#          on LINES points (1,000,000): the input file that `--write` gives and the member's output
#          of `--convert`, each hashed, then deleted (one pair of files on disk at a time);
#   edges  conversion_edges_dump: the routines' texts, Sondara's steps, the pages' single points and
#          the batch members' files on edge inputs at several decimals settings, one file each;
#   rows   survey_rows_dump on the captured run of testdata/serial/ (this tree's): Sondara's
#          coordinates and simple XYZ logs on TM and Lambert grids; run twice, and the two runs must
#          give the same bytes.
# The edge and row files stay in <output dir>/edges and <output dir>/rows beside the manifest
# (<output dir>/manifest.txt), so that a differing line can be looked at. With a third argument the
# manifest is compared with that one: the differing lines are printed and the status is 1.
#
# Settings from the environment: PARTS (a regular expression of the parts to run, default all),
# LINES (1000000), BANDS ("0 1 2 3"), MEMBERS ("0 1 2 3 4 5 6 7"). The names carry the point count,
# so manifests of different counts never compare equal by mistake.
set -euo pipefail

if [ $# -lt 2 ] || [ $# -gt 3 ]; then
  echo "usage: bash bench/outputs_proof.sh <bench build dir> <output dir> [manifest to compare with]" >&2
  exit 2
fi
here=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)
bin=$(cd "$1" && pwd)
[ -x "$bin/bench/calculator_batch_bench" ] && bin=$bin/bench
out=$2
baseline=${3:-}
parts=${PARTS:-.}
lines=${LINES:-1000000}
bands=${BANDS:-0 1 2 3}
members=${MEMBERS:-0 1 2 3 4 5 6 7}
handlers=(sGeoFileOpenClick sUTMFileOpenClick sGeoFileOpen1Click sGeoFileOpen2Click sGeoFileOpen3Click
  bECEFFileOpen1Click bECEFFileOpen2Click bECEFFileOpenClick)

for program in calculator_batch_bench conversion_edges_dump survey_rows_dump; do
  if [ ! -x "$bin/$program" ]; then
    echo "missing $bin/$program: build it in a Release bench build" >&2
    exit 2
  fi
done
if [ -n "$baseline" ] && [ ! -f "$baseline" ]; then
  echo "no manifest $baseline to compare with" >&2
  exit 2
fi

mkdir -p "$out"
out=$(cd "$out" && pwd)
manifest=$out/manifest.txt
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
export QT_QPA_PLATFORM=offscreen XDG_RUNTIME_DIR=$work LC_COLLATE=C
: >"$manifest"

# note NAME FILE: the file's sum under NAME in the manifest.
note() {
  local sum
  sum=$(sha256sum "$2")
  echo "${sum%% *}  $1" >>"$manifest"
}

started=$(date +%s)
echo "Outputs of the programs in $bin, $(date -u '+%Y-%m-%d %H:%M UTC'), load average $(cut -d' ' -f1-3 /proc/loadavg)"

if [[ "batch" =~ $parts ]]; then
  for band in $bands; do
    for m in $members; do
      name=batch/$lines/band$band/member$m-${handlers[$m]}
      "$bin/calculator_batch_bench" --write "$m" "$band" "$lines" "$work/in.txt" "$work/peer.txt"
      rm -f "$work/peer.txt"
      note "$name/input" "$work/in.txt"
      if ! "$bin/calculator_batch_bench" --convert "$m" "$work/in.txt" "$work/out.txt" "$lines"; then
        echo "$name: the conversion failed" >&2
        exit 1
      fi
      note "$name/output" "$work/out.txt"
      rm -f "$work/in.txt" "$work/out.txt"
    done
    echo "batch band $band done after $(($(date +%s) - started)) s"
  done
fi

if [[ "edges" =~ $parts ]]; then
  rm -rf "$out/edges"
  "$bin/conversion_edges_dump" "$out/edges"
  for file in "$out"/edges/*; do
    note "edges/${file##*/}" "$file"
  done
  echo "edges done after $(($(date +%s) - started)) s"
fi

if [[ "rows" =~ $parts ]]; then
  captures=("$here/testdata/serial/gnss-rtk-run-10hz.nmea" "$here/testdata/serial/sounder-dpt-10hz.nmea")
  rm -rf "$out/rows"
  # Qt's notes of the offscreen platform go to rows.err, shown only when a run fails.
  for folder in "$out/rows" "$work/rows-again"; do
    if ! "$bin/survey_rows_dump" "${captures[@]}" "$folder" 2>"$work/rows.err"; then
      cat "$work/rows.err" >&2
      exit 1
    fi
  done
  if ! diff -r "$out/rows" "$work/rows-again" >&2; then
    echo "survey_rows_dump wrote other bytes on its second run: the rows are not stable" >&2
    exit 1
  fi
  for file in "$out"/rows/*; do
    note "rows/${file##*/}" "$file"
  done
  echo "rows done (two runs, the same bytes) after $(($(date +%s) - started)) s"
fi

echo "$(wc -l <"$manifest") outputs in $manifest after $(($(date +%s) - started)) s," \
  "load average $(cut -d' ' -f1-3 /proc/loadavg)"
if [ -n "$baseline" ]; then
  if diff "$baseline" "$manifest"; then
    echo "every output has the bytes of $baseline"
  else
    echo "outputs differ from $baseline (lines above: < there, > here)"
    exit 1
  fi
fi
