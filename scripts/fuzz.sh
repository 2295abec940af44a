#!/usr/bin/env bash
# Builds the libFuzzer targets with clang and fuzzes them for a bounded time shared among
# them (default 60 s in all): whole engine runs with the loading of their results, the
# desktop program's project readers with the writer's round trip, its plot data loader,
# the run-names file reader, the files beside a project (design and load-test files and
# tables) with the safe writer, and the recovery of an interrupted save on planted files.
# Seeds are the examples, the golden plot data files and
# the kept findings (tests/fuzz/regressions*). Any crash, hang, sanitizer report or broken
# property fails the script and leaves the input in build-fuzz/artifacts/<target>/.
set -euo pipefail
cd "$(dirname "$0")/.."
seconds="${1:-60}"
build=build-fuzz
CC=clang CXX=clang++ cmake -S . -B "$build" -G Ninja -DKORVA_FUZZ=ON -DCMAKE_BUILD_TYPE=RelWithDebInfo >/dev/null
cmake --build "$build" -j "$(nproc)" --target korva_fuzz_engine korva_fuzz_project korva_fuzz_plot korva_fuzz_names \
  korva_fuzz_cpt_import korva_fuzz_companion korva_fuzz_journal_recovery

seeds="$build/seeds"
rm -rf "$seeds"
mkdir -p "$seeds"/{engine,project,plot,names,cpt_import,companion,journal_recovery}

# Engine: the input data file, then "#CPT#" and the CPT data file.
for project in examples/*/*.kv7d bench/data/typical.kv7d; do
  name=$(basename "$project" .kv7d)
  cpt="${project%.kv7d}.cpt"
  if [ -f "$cpt" ]; then
    { cat "$project"; printf '\n#CPT#\n'; cat "$cpt"; } > "$seeds/engine/$name"
  else
    cp "$project" "$seeds/engine/$name"
  fi
  # Project readers: a format byte (0 current, 1 KORVA 2014, 2 KORVA Plus 5), then the same.
  for format in 0 1 2; do
    { printf "\\x0$format"; cat "$seeds/engine/$name"; } > "$seeds/project/$name-$format"
  done
  printf '2015.7.1\n%s\n%s.kv7o\n%s.kv7p\n%s\n' "$project" "$name" "$name" "$cpt" > "$seeds/names/$name"
done
cp tests/fuzz/regressions/* "$seeds/engine/" 2>/dev/null || true
rm -f "$seeds/engine/README.md"

# Plot data loader: three bytes selecting the methods of the file (the controlling method
# and as many others as the file holds), then the golden plot data file.
for plot in tests/data/*/*.kv7p; do
  read -r methods _ _ controlling < "$plot"
  controlling=${controlling%$'\r'}  # the plot data file has CR LF line ends
  flags=$((1 << (controlling - 1)))
  count=1
  for code in 1 2 3 4 5 6 7 8 9; do
    [ "$count" -lt "$methods" ] || break
    if (( (flags >> (code - 1) & 1) == 0 )); then
      flags=$((flags | (1 << (code - 1))))
      count=$((count + 1))
    fi
  done
  extra=0  # the SI offshore example asks for extra t-z curves
  [ "$(basename "$(dirname "$plot")")" = offshore-pipe-si ] && extra=16
  options=$(( (controlling + 8) % 9 + extra ))
  { printf "\\x$(printf %02x $((flags & 255)))\\x$(printf %02x $((flags >> 8)))\\x$(printf %02x $options)"
    cat "$plot"; } > "$seeds/plot/$(basename "$plot" .kv7p)"
done

for target in names project plot; do
  cp "tests/fuzz/regressions-$target"/* "$seeds/$target/" 2>/dev/null || true
done

# The cone sounding readers (GEF, AGS4, CSV), seeded with the import test files.
cp tests/data/cpt_import/*.gef tests/data/cpt_import/*.ags tests/data/cpt_import/*.csv "$seeds/cpt_import/"

# Files beside a project: a first byte choosing the reader (0 design file, 1 load-test file,
# 2 load-test table, 3 the safe writer alone), then the file.
printf '\x00{"loadUnit": "kN", "compressionLoad": 1200, "approach": "resistanceFactors", "resistanceFactors": [{"code": 1, "skin": 0.45, "tip": 0.45}]}' \
  > "$seeds/companion/design"
{ printf '\x01'; cat examples/load-test/pier3_test_pile.kvloadtest; } > "$seeds/companion/load_test"
{ printf '\x02'; cat examples/load-test/pier3_load_test.csv; } > "$seeds/companion/load_test_table"
{ printf '\x03'; head -c 3000 examples/h-pile/h_pile.kv7d; } > "$seeds/companion/writer"

# Journal recovery: the kept scenes (planted temporaries and journals, tests/fuzz/regressions-journal).
cp tests/fuzz/regressions-journal/* "$seeds/journal_recovery/"

# Share of the time: engine runs 1/3, project readers 1/5, plot loader 1/6, sounding
# readers 1/6, companion files 1/12, journal recovery 1/12, names the rest.
share() { local s=$(( seconds * $1 / $2 )); [ "$s" -ge 1 ] && echo "$s" || echo 1; }
declare -A time=([engine]=$(share 1 3) [project]=$(share 1 5) [plot]=$(share 1 6) [cpt_import]=$(share 1 6)
                 [companion]=$(share 1 12) [journal_recovery]=$(share 1 12))
time[names]=$(( seconds - time[engine] - time[project] - time[plot] - time[cpt_import] - time[companion] - time[journal_recovery] ))
[ "${time[names]}" -ge 1 ] || time[names]=1

for target in engine project plot cpt_import companion journal_recovery names; do
  corpus="$build/corpus/$target"
  artifacts="$build/artifacts/$target/"
  mkdir -p "$corpus" "$artifacts"
  echo "== fuzzing $target for ${time[$target]} s"
  "$build/bin/korva_fuzz_$target" -max_total_time="${time[$target]}" -timeout=10 -rss_limit_mb=2048 \
    -artifact_prefix="$artifacts" -print_final_stats=1 "$corpus" "$seeds/$target"
done
