#!/usr/bin/env bash
# The performance table of the README. Each row times our side and the peer's as whole processes,
# both pinned to the same core, in alternating pairs (ours first in odd pairs, the peer first in
# even ones); a figure is the median over the pairs of processor time (user + system) and of wall
# time, and a ratio is the peer's median over ours (above 1: we are faster). Rows without a peer
# give our figure alone. Prints the date, the core count and the load average before and after.
#
#   bash bench/figures.sh [bench build dir]      (default build/bench; `scripts/dev.sh figures` builds it)
#
# Settings from the environment: CPU (the core to pin to, default 2), PAIRS (5), LINES (points per
# batch and routine file, 1000000), MEMBERS (the batch members, 0-7 in the table's order),
# DXF_ENTITIES (5000000), DXF_KINDS (lines; "lines mix" adds the ezdxf-like mix of LINE, LWPOLYLINE,
# TEXT and CIRCLE), ONLY (a regular expression: only the sections whose name matches: batch,
# routines, canvas, tick, dxf).
set -euo pipefail

here=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)
bin=$(cd "${1:-$here/build/bench}" && pwd)/bench
cpu=${CPU:-2}
pairs=${PAIRS:-5}
lines=${LINES:-1000000}
entities=${DXF_ENTITIES:-5000000}
only=${ONLY:-.}

# A section whose benchmark is not built is left out with a note (scripts/dev.sh figures builds all).
built() {
  [ -x "$bin/$1" ] && return 0
  echo "($1 is not built in $bin: its rows are left out)"
  return 1
}
for tool in taskset /usr/bin/time cct cs2cs; do
  command -v "$tool" >/dev/null || { echo "missing $tool" >&2; exit 2; }
done

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
export QT_QPA_PLATFORM=offscreen

load() { cut -d' ' -f1-3 /proc/loadavg; }

median() { # numbers as arguments
  printf '%s\n' "$@" | sort -g | awk '{v[NR] = $1} END {print (NR % 2) ? v[(NR + 1) / 2] : (v[NR / 2] + v[NR / 2 + 1]) / 2}'
}

# One pinned run: stdin from $1, stdout to $2, the command after $3. Appends "wall processor
# peak-kB" to the file $3.
timed() {
  local in=$1 out=$2 times=$3
  shift 3
  /usr/bin/time -f '%e %U %S %M' -o "$work/time" taskset -c "$cpu" "$@" <"$in" >"$out"
  tail -n 1 "$work/time" | awk '{printf "%s %.3f %s\n", $1, $2 + $3, $4}' >>"$times"
}

# The figures of one side from $work/times.<side>: median wall, median processor time, median peak.
medians() {
  local file=$1
  echo "$(median $(cut -d' ' -f1 "$file")) $(median $(cut -d' ' -f2 "$file")) $(median $(cut -d' ' -f3 "$file"))"
}

# pair NAME: runs ours_cmd (stdin ours_in) and peer_cmd (stdin peer_in) in $pairs alternating pairs
# and prints the row. The arrays ours_cmd and peer_cmd and the files ours_in, peer_in are set by the
# caller; an empty peer_cmd gives our figures alone.
pair() {
  local name=$1 i side ow oc om pw pc pm
  rm -f "$work/times.ours" "$work/times.peer"
  for ((i = 1; i <= pairs; i++)); do
    for side in $( ((i % 2)) && echo ours peer || echo peer ours); do
      if [ "$side" = ours ]; then
        timed "$ours_in" "$work/out.ours" "$work/times.ours" "${ours_cmd[@]}"
      elif [ ${#peer_cmd[@]} -gt 0 ]; then
        timed "$peer_in" "$work/out.peer" "$work/times.peer" "${peer_cmd[@]}"
      fi
    done
  done
  read -r ow oc om <<<"$(medians "$work/times.ours")"
  if [ -s "$work/times.peer" ]; then
    read -r pw pc pm <<<"$(medians "$work/times.peer")"
    awk -v n="$name" -v oc="$oc" -v ow="$ow" -v pc="$pc" -v pw="$pw" 'BEGIN {
      printf "| %s | %.2f s | %.2f s | %.2f s | %.2f s | **%.2f** | %.2f |\n", n, oc, ow, pc, pw, pc / oc, pw / ow }'
  else
    awk -v n="$name" -v oc="$oc" -v ow="$ow" 'BEGIN { printf "| %s | %.2f s | %.2f s | — | — | — | — |\n", n, oc, ow }'
  fi
}

echo "Figures of $(date -u '+%Y-%m-%d %H:%M UTC'), $(nproc) cores, load average $(load) at the start;"
echo "each row $pairs alternating pairs of whole processes pinned to core $cpu, medians; ratio = peer / ours."
echo

if [[ batch =~ $only ]] || [[ routines =~ $only ]]; then
  echo "| work ($lines points) | ours processor | ours wall | peer processor | peer wall | ratio processor | ratio wall |"
  echo "|---|---|---|---|---|---|---|"
fi

if [[ batch =~ $only ]] && built calculator_batch_bench; then
  members=("geographic → TM" "TM → geographic" "datum forward" "datum reverse" "geographic → ECEF"
    "ECEF datum forward" "ECEF datum reverse" "ECEF → geographic")
  bands=("0–15°" "36–42°" "45–60°" "60–75°")
  for m in ${MEMBERS:-0 1 2 3 4 5 6 7}; do
    mapfile -t peer_cmd < <("$bin/calculator_batch_bench" --cct "$m")
    for band in 0 1 2 3; do
      "$bin/calculator_batch_bench" --write "$m" "$band" "$lines" "$work/ours.txt" "$work/peer.txt"
      ours_cmd=("$bin/calculator_batch_bench" --convert "$m" "$work/ours.txt" "$work/converted.txt" "$lines")
      ours_in=/dev/null peer_in=$work/peer.txt
      pair "batch ${members[$m]} × cct, ${bands[$band]}"
    done
  done
fi

if [[ routines =~ $only ]] && built geodesy_bench; then
  for band in "0 15" "36 42" "45 60" "60 75"; do
    read -r south north <<<"$band"
    "$bin/geodesy_bench" --write "$south" "$north" "$lines" "$work"
    for routine in EcefToGeodetic GeodeticToTm TransformGeodeticDatum; do
      mapfile -t peer < <("$bin/geodesy_bench" --peer "$routine")
      peer_in=$work/${peer[0]} peer_cmd=("${peer[@]:1}")
      ours_cmd=("$bin/geodesy_bench" --run "$routine" "$work") ours_in=/dev/null
      pair "\`$routine\` × ${peer_cmd[0]}, $south–$north°"
    done
  done
fi

if [[ canvas =~ $only ]] || [[ tick =~ $only ]]; then
  echo
  echo "| frame (1920 × 1080, 500 m × 300 m view), processor time per frame, median of $pairs processes | 1,000 segments | 300,000 segments | ratio |"
  echo "|---|---|---|---|"
fi

if [[ canvas =~ $only ]] && built canvas_draw_bench; then
  : >"$work/frames"
  for ((i = 1; i <= pairs; i++)); do
    taskset -c "$cpu" "$bin/canvas_draw_bench" 10 | awk '/^track of .*500x300/ {
      for (k = 1; k <= NF; k++) if ($k == "processor") printf "%s ", $(k + 1) }
      END { print "" }' >>"$work/frames"
  done
  small=$(median $(cut -d' ' -f1 "$work/frames")) large=$(median $(cut -d' ' -f2 "$work/frames"))
  awk -v s="$small" -v l="$large" 'BEGIN {
    printf "| canvas frame alone (canvas_draw_bench) | %.2f ms | %.2f ms | %.2f |\n", s, l, l / s }'
fi

if [[ tick =~ $only ]] && built survey_map_tick_bench; then
  : >"$work/ticks"
  for ((i = 1; i <= pairs; i++)); do
    taskset -c "$cpu" "$bin/survey_map_tick_bench" 3 | awk '/^\(c\)/ {
      for (k = 1; k <= NF; k++) if ($k == "ms") printf "%s ", $(k - 1) } END { print "" }' >>"$work/ticks"
  done
  small=$(median $(cut -d' ' -f1 "$work/ticks")) large=$(median $(cut -d' ' -f2 "$work/ticks"))
  awk -v s="$small" -v l="$large" 'BEGIN {
    printf "| map tick + frame (survey_map_tick_bench) | %.2f ms | %.2f ms | %.2f |\n", s, l, l / s }'
fi

if [[ dxf =~ $only ]] && built dxf_bench; then
  echo
  echo "| DXF import, $entities entities | ours processor | ours wall | ours peak | dxflib processor | dxflib wall | dxflib peak | ratio processor |"
  echo "|---|---|---|---|---|---|---|---|"
  havePeer=0
  ldd "$bin/dxf_bench" | grep -q dxflib && havePeer=1
  for kind in ${DXF_KINDS:-lines}; do
    "$bin/dxf_bench" --write "$work/drawing.dxf" "$entities" "$kind"
    ours_cmd=("$bin/dxf_bench" --import "$work/drawing.dxf" 1) ours_in=/dev/null
    peer_cmd=() peer_in=/dev/null
    [ "$havePeer" = 1 ] && peer_cmd=("$bin/dxf_bench" --peer "$work/drawing.dxf" 1)
    pair "$kind" >/dev/null
    read -r ow oc om <<<"$(medians "$work/times.ours")"
    name=$([ "$kind" = lines ] && echo "LINE only" || echo "mix (LINE, LWPOLYLINE, TEXT, CIRCLE)")
    if [ -s "$work/times.peer" ]; then
      read -r pw pc pm <<<"$(medians "$work/times.peer")"
      awk -v n="$name" -v e="$entities" -v oc="$oc" -v ow="$ow" -v om="$om" -v pc="$pc" -v pw="$pw" -v pm="$pm" 'BEGIN {
        printf "| %s | %.2f s | %.2f s | **%.0f MiB** (%.0f B each) | %.2f s | %.2f s | %.0f MiB | %.2f |\n",
          n, oc, ow, om / 1024, om * 1024 / e, pc, pw, pm / 1024, pc / oc }'
    else
      awk -v n="$name" -v e="$entities" -v oc="$oc" -v ow="$ow" -v om="$om" 'BEGIN {
        printf "| %s | %.2f s | %.2f s | **%.0f MiB** (%.0f B each) | not installed | — | — | — |\n",
          n, oc, ow, om / 1024, om * 1024 / e }'
    fi
    rm -f "$work/drawing.dxf"
  done
fi

echo
echo "Load average $(load) at the end, $(date -u '+%H:%M UTC')."
