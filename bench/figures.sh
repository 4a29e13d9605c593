#!/usr/bin/env bash
# The performance table of the README. Each row times our side and the peer's as whole processes,
# both pinned to the same core, in alternating pairs (ours first in odd pairs, the peer first in
# even ones); a figure is the median over the pairs of processor time (user + system) and of wall
# time, and a ratio is the peer's median over ours (above 1: we are faster). Rows without a peer
# give our figure alone. Prints the date, the core count and the load average before and after.
#
# Batch and routine rows run in two settings in the same rounds: the file setting (both sides write
# their output to a file) and the /dev/null setting (both write to /dev/null). The peers make one
# write system call per line and pay its system time even to /dev/null, so both processor ratios
# grow with what a system call costs on the machine; the peer's system-time share (system /
# processor time, file setting) shows how much. The ratio of user time alone (file setting) is the
# one that carries to another machine. A batch row also times the text floor (text_floor: the
# member's numbers read and written again, 64 KiB blocks, nothing computed) in the file setting:
# ours / floor, both our own processes, carries too; it is what a member spends beyond reading and
# writing its numbers.
#
# A row that misses a goal (batch ratio >= 1.2 and ours / floor <= 4, `EcefToGeodetic` ratio >= 1.5,
# the frame benchmarks' own targets, the 5,000,000-LINE DXF peak below 400 MiB) says so in its cell,
# and a run that fails is named under its table. A step that prepares a row (its input written, its
# peer's command asked for, the DXF peer looked for) and fails is named in that row. Either way the
# script goes on with the next row and ends with its closing line.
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

ours_cmd=() peer_cmd=() ours_null_cmd=() floor_cmd=()
work=$(mktemp -d)
load() { cut -d' ' -f1-3 /proc/loadavg; }
# The closing line, also when something unforeseen stops the script early.
closed=0
finish() {
  local status=$?
  if [ "$closed" = 0 ]; then
    echo
    echo "Stopped early with status $status (the error is above); load average $(load) at the end," \
      "$(date -u '+%H:%M UTC')."
  fi
  rm -rf "$work"
}
trap finish EXIT
export QT_QPA_PLATFORM=offscreen

median() { # numbers as arguments
  printf '%s\n' "$@" | sort -g | awk '{v[NR] = $1} END {print (NR % 2) ? v[(NR + 1) / 2] : (v[NR / 2] + v[NR / 2 + 1]) / 2}'
}

# Runs that failed, named under their table.
: >"$work/failures"
failures() {
  if [ -s "$work/failures" ]; then
    echo
    sort "$work/failures" | uniq -c | awk '{n = $1; $1 = ""; printf "Failed:%s (%d of the runs).\n", $0, n}'
  fi
  : >"$work/failures"
}

# step COMMAND...: a step that prepares a row. Its output is in $work/step.out; when it fails,
# $step_failed names it ("`calculator_batch_bench --write` ended with status 1: <its last error
# line>") and the status is 1, so that the row says so and the script goes on.
step() {
  local status=0
  "$@" >"$work/step.out" 2>"$work/step.err" || status=$?
  if [ "$status" = 0 ]; then return 0; fi
  step_failed="\`${1##*/} ${2##*/}\` ended with status $status"
  if [ -s "$work/step.err" ]; then step_failed+=": $(tail -n 1 "$work/step.err" | tr '|' '/')"; fi
  return 1
}

# unmeasured NAME COLUMNS WHY: the row of a work that could not be measured: its name and why, then
# dashes to COLUMNS cells.
unmeasured() {
  local row="| $1: not measured, $3 |" i
  for ((i = 1; i < $2; i++)); do row+=" — |"; done
  echo "$row"
}

# One pinned run: stdin from $1, stdout to $2, the command after $3. Appends "wall processor
# peak-kB system user" to the file $3; a run that exits with an error is also named in $work/failures.
timed() {
  local in=$1 out=$2 times=$3 status=0
  shift 3
  /usr/bin/time -f '%e %U %S %M' -o "$work/time" taskset -c "$cpu" "$@" <"$in" >"$out" 2>"$work/stderr" ||
    status=$?
  if [ "$status" != 0 ]; then
    echo "\`${1##*/} ${2:-}\` ended with status $status: $(tail -n 1 "$work/stderr" | tr '|' '/')" >>"$work/failures"
  fi
  tail -n 1 "$work/time" | awk '{printf "%s %.3f %s %.3f %.3f\n", $1, $2 + $3, $4, $3, $2}' >>"$times"
}

# The figures of one side from $work/times.<side>: median wall, median processor time, median peak,
# median system time, median user time.
medians() {
  local file=$1
  echo "$(median $(cut -d' ' -f1 "$file")) $(median $(cut -d' ' -f2 "$file")) $(median $(cut -d' ' -f3 "$file"))" \
    "$(median $(cut -d' ' -f4 "$file")) $(median $(cut -d' ' -f5 "$file"))"
}

# side NAME: the command (array cmd), its stdin (in) and stdout (out) of a side of a row. ours and
# peer: the file setting; ours_null and peer_null: the /dev/null setting; floor: the text floor.
side() {
  case $1 in
  ours) cmd=("${ours_cmd[@]}") in=$ours_in out=$work/out.ours ;;
  peer) cmd=("${peer_cmd[@]}") in=$peer_in out=$work/out.peer ;;
  ours_null) cmd=("${ours_null_cmd[@]}") in=$ours_in out=/dev/null ;;
  peer_null) cmd=("${peer_cmd[@]}") in=$peer_in out=/dev/null ;;
  floor) cmd=("${floor_cmd[@]}") in=$ours_in out=$work/out.floor ;;
  esac
}

# rounds SIDE...: the sides' commands in $pairs rounds, one after the other, the order reversed in
# every other round; the times of each side in $work/times.SIDE. A side with no command is left out.
rounds() {
  local i k s order=()
  for s in "$@"; do rm -f "$work/times.$s"; done
  for ((i = 1; i <= pairs; i++)); do
    order=()
    for s in "$@"; do ((i % 2)) && order+=("$s") || order=("$s" "${order[@]}"); done
    for s in "${order[@]}"; do
      side "$s"
      if [ ${#cmd[@]} -gt 0 ]; then timed "$in" "$out" "$work/times.$s" "${cmd[@]}"; fi
    done
  done
}

# pair NAME: runs ours_cmd (stdin ours_in) and peer_cmd (stdin peer_in) in $pairs alternating
# pairs and prints the row. The arrays ours_cmd and peer_cmd and the files ours_in, peer_in are set
# by the caller; an empty peer_cmd gives our figures alone.
pair() {
  local name=$1 ow oc om os ou pw pc pm ps pu
  rounds ours peer
  read -r ow oc om os ou <<<"$(medians "$work/times.ours")"
  if [ -s "$work/times.peer" ]; then
    read -r pw pc pm ps pu <<<"$(medians "$work/times.peer")"
    awk -v n="$name" -v oc="$oc" -v ow="$ow" -v pc="$pc" -v pw="$pw" 'BEGIN {
      printf "| %s | %.2f s | %.2f s | %.2f s | %.2f s | **%.2f** | %.2f |\n", n, oc, ow, pc, pw, pc / oc, pw / ow }'
  else
    awk -v n="$name" -v oc="$oc" -v ow="$ow" 'BEGIN { printf "| %s | %.2f s | %.2f s | — | — | — | — |\n", n, oc, ow }'
  fi
}

# settings NAME GOAL [FLOOR_GOAL]: ours and the peer in both settings (and the text floor when
# floor_cmd is set) in the same rounds, and the row: the file setting, the peer's system-time
# share, the ratio of user time (file setting), the /dev/null setting, the floor and ours / floor. A ratio below GOAL (0: none) or ours /
# floor above FLOOR_GOAL is marked as missed.
settings() {
  local name=$1 goal=$2 floorGoal=${3:-0} f n p pn fl failed
  failed=$(wc -l <"$work/failures")
  rounds ours peer ours_null peer_null floor
  [ "$(wc -l <"$work/failures")" = "$failed" ] || name="$name (a run failed, see below)"
  f=$(medians "$work/times.ours") p=$(medians "$work/times.peer")
  n=$(medians "$work/times.ours_null") pn=$(medians "$work/times.peer_null")
  fl=$([ -s "$work/times.floor" ] && medians "$work/times.floor" || echo "- -1 - -")
  awk -v n="$name" -v f="$f" -v p="$p" -v on="$n" -v pn="$pn" -v fl="$fl" -v goal="$goal" -v fgoal="$floorGoal" '
    function div(a, b) { return b > 0 ? a / b : 0 }
    function plain(a, b) { return b > 0 ? sprintf("%.2f", a / b) : "—" }
    function ratio(a, b) {
      if (b <= 0) return "—"
      return sprintf("**%.2f**", a / b) (goal > 0 && a / b < goal ? " (goal " goal ": missed)" : "")
    }
    BEGIN {
      split(f, o); split(p, q); split(on, a); split(pn, b); split(fl, t)
      floor = t[2] < 0 ? "— | —" : t[2] == 0 ? sprintf("%.2f s | —", t[2]) : sprintf("%.2f s | **%.2f**%s",
        t[2], o[2] / t[2], fgoal > 0 && o[2] / t[2] > fgoal ? " (goal " fgoal ": missed)" : "")
      printf "| %s | %.2f s | %.2f s | %.2f s | %.2f s | %s | %s | %.0f %% | %s | %.2f s | %.2f s | %s | %s |\n",
        n, o[2], o[1], q[2], q[1], ratio(q[2], o[2]), plain(q[1], o[1]), 100 * div(q[4], q[2]),
        plain(q[5], o[5]), a[2], b[2], ratio(b[2], a[2]), floor
    }'
}

echo "Figures of $(date -u '+%Y-%m-%d %H:%M UTC'), $(nproc) cores, load average $(load) at the start;"
echo "each row $pairs alternating pairs of whole processes pinned to core $cpu, medians; ratio = peer / ours."
echo "Carries to another machine: the ratio of user time and ours / floor. The processor ratios, to a file"
echo "and to /dev/null alike, grow with the machine's system-call cost (the peers write once per line)."
echo

if [[ batch =~ $only ]] || [[ routines =~ $only ]]; then
  echo "| work ($lines points) | ours processor | ours wall | peer processor | peer wall | ratio processor | ratio wall" \
    "| peer system share | ratio user | ours processor, /dev/null | peer processor, /dev/null" \
    "| ratio processor, /dev/null | text floor processor | ours / floor |"
  echo "|---|---|---|---|---|---|---|---|---|---|---|---|---|---|"
fi

if [[ batch =~ $only ]] && built calculator_batch_bench; then
  members=("geographic → TM" "TM → geographic" "datum forward" "datum reverse" "geographic → ECEF"
    "ECEF datum forward" "ECEF datum reverse" "ECEF → geographic")
  bands=("0–15°" "36–42°" "45–60°" "60–75°")
  for m in ${MEMBERS:-0 1 2 3 4 5 6 7}; do
    peer_cmd=() floor_cmd=() peerFailed='' floorFailed=''
    if step "$bin/calculator_batch_bench" --cct "$m"; then
      mapfile -t peer_cmd <"$work/step.out"
    else
      peerFailed=$step_failed
    fi
    if [ -x "$bin/text_floor" ]; then
      if step "$bin/calculator_batch_bench" --floor "$m"; then
        read -r -a decimals <"$work/step.out" || true
        floor_cmd=("$bin/text_floor" "$work/ours.txt" "$work/floor.txt" "${decimals[@]}")
      else
        floorFailed=$step_failed
      fi
    fi
    for band in 0 1 2 3; do
      name="batch ${members[$m]} × cct, ${bands[$band]}"
      if [ -n "$peerFailed" ]; then
        unmeasured "$name" 14 "$peerFailed"
      elif ! step "$bin/calculator_batch_bench" --write "$m" "$band" "$lines" "$work/ours.txt" "$work/peer.txt"; then
        unmeasured "$name" 14 "$step_failed"
      else
        ours_cmd=("$bin/calculator_batch_bench" --convert "$m" "$work/ours.txt" "$work/converted.txt" "$lines")
        ours_null_cmd=("$bin/calculator_batch_bench" --convert "$m" "$work/ours.txt" /dev/null "$lines")
        ours_in=/dev/null peer_in=$work/peer.txt
        settings "$name${floorFailed:+ (text floor not measured, $floorFailed)}" 1.2 4
      fi
    done
  done
  floor_cmd=()
fi

if [[ routines =~ $only ]] && built geodesy_bench; then
  for band in "0 15" "36 42" "45 60" "60 75"; do
    read -r south north <<<"$band"
    written=1
    step "$bin/geodesy_bench" --write "$south" "$north" "$lines" "$work" || written=0
    for routine in EcefToGeodetic GeodeticToTm TransformGeodeticDatum; do
      if [ "$written" = 0 ]; then
        unmeasured "\`$routine\`, $south–$north°" 14 "$step_failed"
        continue
      fi
      if ! step "$bin/geodesy_bench" --peer "$routine"; then
        unmeasured "\`$routine\`, $south–$north°" 14 "$step_failed"
        continue
      fi
      mapfile -t peer <"$work/step.out"
      peer_in=$work/${peer[0]} peer_cmd=("${peer[@]:1}")
      ours_cmd=("$bin/geodesy_bench" --run "$routine" "$work") ours_in=/dev/null
      ours_null_cmd=("$bin/geodesy_bench" --run "$routine" "$work" /dev/null)
      settings "\`$routine\` × ${peer_cmd[0]}, $south–$north°" "$([ "$routine" = EcefToGeodetic ] && echo 1.5 || echo 0)"
    done
  done
fi
failures

if [[ canvas =~ $only ]] || [[ tick =~ $only ]]; then
  echo
  echo "| frame (1920 × 1080, 500 m × 300 m view), processor time per frame, median of $pairs processes | 1,000 segments | 300,000 segments | ratio |"
  echo "|---|---|---|---|"
fi

# frame_runs BENCH ARG AWK: $pairs pinned runs of BENCH ARG, each run's two figures (AWK picks them
# from its output) a line of $work/frames. A run that prints MISSED or ends with an error is counted
# and its lines about the targets are kept for the note under the table; the rows go on.
frame_runs() {
  local name=$1 arg=$2 program=$3 i status missed=0
  : >"$work/frames"
  for ((i = 1; i <= pairs; i++)); do
    status=0
    taskset -c "$cpu" "$bin/$name" "$arg" >"$work/run" 2>"$work/stderr" || status=$?
    awk "$program" "$work/run" >>"$work/frames"
    if [ "$status" != 0 ] || grep -q MISSED "$work/run"; then
      missed=$((missed + 1))
      grep -h -e MISSED -e target "$work/run" | grep MISSED >"$work/missed.$name" ||
        echo "ended with status $status: $(tail -n 1 "$work/stderr")" >"$work/missed.$name"
    fi
  done
  if [ "$missed" -gt 0 ]; then
    { echo "$name missed its goal in $missed of $pairs runs; the last such run:"; sed 's/^/    /' "$work/missed.$name"; } \
      >>"$work/notes"
  fi
  mark=$([ "$missed" -gt 0 ] && echo "; goal missed, see below" || true)
}
: >"$work/notes"

if [[ canvas =~ $only ]] && built canvas_draw_bench; then
  frame_runs canvas_draw_bench 10 '/^track of .*500x300/ {
      for (k = 1; k <= NF; k++) if ($k == "processor") printf "%s ", $(k + 1) }
      END { print "" }'
  small=$(median $(cut -d' ' -f1 "$work/frames")) large=$(median $(cut -d' ' -f2 "$work/frames"))
  awk -v s="$small" -v l="$large" -v m="$mark" 'BEGIN {
    printf "| canvas frame alone (canvas_draw_bench%s) | %.2f ms | %.2f ms | %.2f |\n", m, s, l, (s > 0 ? l / s : 0) }'
fi

if [[ tick =~ $only ]] && built survey_map_tick_bench; then
  frame_runs survey_map_tick_bench 3 '/^\(c\)/ {
      for (k = 1; k <= NF; k++) if ($k == "ms") printf "%s ", $(k - 1) } END { print "" }'
  small=$(median $(cut -d' ' -f1 "$work/frames")) large=$(median $(cut -d' ' -f2 "$work/frames"))
  awk -v s="$small" -v l="$large" -v m="$mark" 'BEGIN {
    printf "| map tick + frame (survey_map_tick_bench%s) | %.2f ms | %.2f ms | %.2f |\n", m, s, l, (s > 0 ? l / s : 0) }'
fi
if [ -s "$work/notes" ]; then
  echo
  cat "$work/notes"
fi

if [[ dxf =~ $only ]] && built dxf_bench; then
  echo
  echo "| DXF import, $entities entities | ours processor | ours wall | ours peak | dxflib processor | dxflib wall | dxflib peak | ratio processor |"
  echo "|---|---|---|---|---|---|---|---|"
  # ldd's whole output is taken first: piped into `grep -q` under pipefail, ldd could die of SIGPIPE
  # when grep left early, and the row then said that dxflib was not installed.
  havePeer=0 peerState="not installed"
  if step ldd "$bin/dxf_bench"; then
    if grep -q dxflib "$work/step.out"; then havePeer=1; fi
  else
    peerState="not known, $step_failed"
  fi
  for kind in ${DXF_KINDS:-lines}; do
    name=$([ "$kind" = lines ] && echo "LINE only" || echo "mix (LINE, LWPOLYLINE, TEXT, CIRCLE)")
    if ! step "$bin/dxf_bench" --write "$work/drawing.dxf" "$entities" "$kind"; then
      unmeasured "$name" 8 "$step_failed"
      rm -f "$work/drawing.dxf"
      continue
    fi
    ours_cmd=("$bin/dxf_bench" --import "$work/drawing.dxf" 1) ours_in=/dev/null
    peer_cmd=() peer_in=/dev/null
    [ "$havePeer" = 1 ] && peer_cmd=("$bin/dxf_bench" --peer "$work/drawing.dxf" 1)
    pair "$kind" >/dev/null
    read -r ow oc om os ou <<<"$(medians "$work/times.ours")"
    # The goal: a 5,000,000-LINE import below 400 MiB.
    goal=$([ "$kind" = lines ] && [ "$entities" = 5000000 ] && awk -v m="$om" 'BEGIN { if (m >= 400 * 1024) print " (goal 400 MiB: missed)" }' || true)
    if [ -s "$work/times.peer" ]; then
      read -r pw pc pm ps pu <<<"$(medians "$work/times.peer")"
      awk -v n="$name" -v e="$entities" -v oc="$oc" -v ow="$ow" -v om="$om" -v pc="$pc" -v pw="$pw" -v pm="$pm" -v g="$goal" 'BEGIN {
        printf "| %s | %.2f s | %.2f s | **%.0f MiB** (%.0f B each)%s | %.2f s | %.2f s | %.0f MiB | %.2f |\n",
          n, oc, ow, om / 1024, om * 1024 / e, g, pc, pw, pm / 1024, (oc > 0 ? pc / oc : 0) }'
    else
      awk -v n="$name" -v e="$entities" -v oc="$oc" -v ow="$ow" -v om="$om" -v g="$goal" -v peer="$peerState" 'BEGIN {
        printf "| %s | %.2f s | %.2f s | **%.0f MiB** (%.0f B each)%s | %s | — | — | — |\n",
          n, oc, ow, om / 1024, om * 1024 / e, g, peer }'
    fi
    rm -f "$work/drawing.dxf"
  done
  failures
fi

closed=1
echo
echo "Load average $(load) at the end, $(date -u '+%H:%M UTC')."
