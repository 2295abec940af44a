#!/usr/bin/env bash
# Counts instructions with callgrind: whole `korva run` processes on the benchmark projects,
# the share of the UWA and Unified methods in the largest CPT run, process start alone
# (`korva --help`), and the desktop core's result loading (LoadPlotData
# alone, and its whole driver process) on the largest project's plot data file. Counts do
# not depend on how busy the machine is, unlike wall-clock times.
#   bash bench/instructions.sh [BUILD_DIR]      (default: build; run by `make bench`)
set -euo pipefail
cd "$(dirname "$0")/.."
build="${1:-build}"
korva="$build/bin/korva"
loader="$build/bin/korva_load_plot_data"
for program in "$korva" "$loader"; do
  [ -x "$program" ] || { echo "$program is missing: build first (make build)" >&2; exit 2; }
done
command -v valgrind >/dev/null || { echo "valgrind is missing: bash scripts/install-deps.sh" >&2; exit 2; }

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

# Prints the instructions callgrind counts for the command; extra callgrind options first.
count() {
  local options=()
  while [ "$1" != "--" ]; do options+=("$1"); shift; done
  shift
  if ! valgrind --tool=callgrind --callgrind-out-file="$work/callgrind.out" "${options[@]}" "$@" \
      >"$work/stdout" 2>"$work/log"; then
    echo "failed: $*" >&2
    cat "$work/stdout" "$work/log" >&2
    exit 1
  fi
  sed -n 's/^==[0-9]*== Collected : \([0-9]*\)$/\1/p' "$work/log"
}

row() { awk -v what="$1" -v n="$2" 'BEGIN { printf "%-58s %12d %8.1f M\n", what, n, n / 1e6 }'; }

printf "%-58s %12s %10s\n" "callgrind instruction count (release build)" "instructions" ""
row "korva --help (process start)" "$(count -- "$korva" --help)"
for project in typical largest largest_cpt; do
  row "korva run bench/data/$project.kv7d" "$(count -- "$korva" run "bench/data/$project.kv7d" --out "$work/$project")"
done
# The cost of one method within a run (the second pass computes every method of the pass,
# selected or not, so each run pays it): UWA's unit transfer, and the Unified method's unit
# transfer and end bearing.
row "  of which UWA unit transfer, largest_cpt" \
  "$(count --toggle-collect='korva::UwaUnitTransfer*' -- "$korva" run bench/data/largest_cpt.kv7d --out "$work/uwa")"
row "  of which Unified unit transfer + end bearing, largest_cpt" \
  "$(count --toggle-collect='korva::UnifiedUnitTransfer*' --toggle-collect='korva::UnifiedUnitEndBearing*' \
      -- "$korva" run bench/data/largest_cpt.kv7d --out "$work/unified")"
plot="$work/largest_cpt/largest_cpt.kv7p"
row "LoadPlotData, largest_cpt.kv7p" \
  "$(count --toggle-collect='korva::app::LoadPlotData*' -- "$loader" bench/data/largest_cpt.kv7d "$plot")"
row "korva_load_plot_data process (project read + LoadPlotData)" \
  "$(count -- "$loader" bench/data/largest_cpt.kv7d "$plot")"
