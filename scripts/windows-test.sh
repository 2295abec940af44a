#!/usr/bin/env bash
# Tests the Windows build (make windows) under Wine against the Linux build:
#   - KORVA2015_DLL.dll exports exactly IKORVA and _IKORVA; the DLL and the programs import
#     only Windows' own DLLs (the C and C++ run-times are linked in);
#   - every example and benchmark project, run by korva.exe and by a program that loads the
#     DLL with LoadLibraryW and calls _IKORVA(1) with a names.dat, gives the report and plot
#     data file of the Linux build (line ends and the report's folder line aside), with one
#     project in a folder named with non-ASCII letters;
#   - the same projects with LF line ends (project, CPT data file and names.dat) give the
#     same results on both systems;
#   - korva.exe convert (to SI and back) and cpt import write the files the Linux build
#     writes, and the converted project runs to the same results;
#   - a save interrupted after its journal is completed when the project is opened, and
#     the temporary files of one interrupted before are removed;
#   - study and --pdf say that they are not available;
#   - one project runs in a comma-decimal locale and gives the same files.
#
# Usage: scripts/windows-test.sh [LINUX_BUILD] [WINDOWS_BUILD]   (defaults build, build-windows)
# WINEPREFIX defaults to WINDOWS_BUILD/wineprefix, created on the first run (about 20 s) and
# reused after; the Wine server is kept running for the length of the script only.
set -uo pipefail
cd "$(dirname "$0")/.."
root=$(pwd)
linux_build=$(cd "${1:-build}" && pwd)
windows_build=$(cd "${2:-build-windows}" && pwd)
linux_korva="$linux_build/bin/korva"
win_bin="$windows_build/bin"
objdump=x86_64-w64-mingw32-objdump

export WINEPREFIX="${WINEPREFIX:-$windows_build/wineprefix}"
export WINEDEBUG=-all
export WINEDLLOVERRIDES="mscoree,mshtml="  # no .NET or Gecko installer prompts

failures=0
fail() {
  echo "FAIL: $*"
  failures=$((failures + 1))
}

start=$(date +%s)
work=$(mktemp -d)
wineserver -p 60 2>/dev/null
cleanup() {
  wineserver -k 2>/dev/null
  rm -rf "$work"
}
trap cleanup EXIT

# Windows path of a file here (Wine maps the root folder to Z:).
winpath() { printf 'Z:%s' "${1//\//\\}"; }

# --- The library's exports and the imports of all three files ---------------------------
exports=$($objdump -p "$win_bin/KORVA2015_DLL.dll" | sed -n '/\[Ordinal\/Name Pointer\] Table/,/^$/p' |
            awk '/^[[:space:]]+\[ *[0-9]+\]/ {print $NF}' | sort | tr '\n' ' ')
[ "$exports" = "IKORVA _IKORVA " ] || fail "KORVA2015_DLL.dll exports: $exports"
for file in KORVA2015_DLL.dll korva.exe korva_call_engine.exe; do
  others=$($objdump -p "$win_bin/$file" | awk '/DLL Name:/ {print $3}' |
             grep -viE '^(kernel32|msvcrt|shell32|user32|advapi32|ws2_32|bcrypt)\.dll$' || true)
  [ -z "$others" ] || fail "$file needs DLLs beside it: $others"
done

# A report as compared: no line ends, no folder line (each system names its own path) and
# no time of the run; paths in messages in one spelling (Z:\a\b is /a/b, the LF copies' folder
# is the project's).
comparable_report() {
  tr -d '\r' <"$1" | grep -v -e 'Path to file locations' -e 'Date: .* Time: ' |
    sed -e 's#Z:\\#/#g' -e 's#\\#/#g' -e 's#/lf/#/in/#g'
}
same_results() {  # same_results DIR_A DIR_B STEM WHAT
  local a="$1" b="$2" stem="$3" what="$4"
  if ! cmp -s <(tr -d '\r' <"$a/$stem.kv7p") <(tr -d '\r' <"$b/$stem.kv7p"); then
    fail "$what: plot data differs"
  fi
  if ! cmp -s <(comparable_report "$a/$stem.kv7o") <(comparable_report "$b/$stem.kv7o"); then
    fail "$what: report differs"
    diff <(comparable_report "$a/$stem.kv7o") <(comparable_report "$b/$stem.kv7o") | head -6
  fi
}

# --- Every project: Linux korva, korva.exe, the DLL, with CR LF and with LF line ends --
projects=(examples/*/*.kv7d bench/data/*.kv7d)
count=0
for project in "${projects[@]}"; do
  stem=$(basename "$project" .kv7d)
  folder=$(dirname "$project")
  case_dir="$work/case$count"
  # One project lives in a folder whose name holds letters outside any ANSI code page.
  [ "$count" -eq 1 ] && case_dir="$work/Projekt Ørsted-Ж-π $count"
  count=$((count + 1))
  mkdir -p "$case_dir/in" "$case_dir/lf"
  cp "$project" "$case_dir/in/"
  [ -f "$folder/$stem.cpt" ] && cp "$folder/$stem.cpt" "$case_dir/in/"
  for f in "$case_dir/in/"*; do tr -d '\r' <"$f" >"$case_dir/lf/$(basename "$f")"; done

  "$linux_korva" run "$case_dir/in/$stem.kv7d" --out "$case_dir/linux" >/dev/null
  linux_status=$?
  # One project runs in a comma-decimal locale: numbers in files never follow it.
  locale_env=()
  [ "$count" -eq 3 ] && locale_env=(LC_ALL=de_DE.UTF-8 LANG=de_DE.UTF-8)
  env "${locale_env[@]}" wine "$win_bin/korva.exe" run "$(winpath "$case_dir/in/$stem.kv7d")" \
    --out "$(winpath "$case_dir/exe")" >"$case_dir/exe.log" 2>&1
  exe_status=$?
  [ "$exe_status" = "$linux_status" ] || fail "$project: korva.exe exit $exe_status, Linux $linux_status"
  same_results "$case_dir/linux" "$case_dir/exe" "$stem" "$project (korva.exe)"
  grep -q $'\r$' "$case_dir/exe/$stem.kv7o" || fail "$project: the Windows report does not end its lines with CR LF"

  # The DLL as the desktop program calls it: names.dat (UTF-8, CR LF) in the working folder.
  mkdir -p "$case_dir/dll" "$case_dir/run"
  cpt=""
  [ -f "$case_dir/in/$stem.cpt" ] && cpt=$(winpath "$case_dir/in/$stem.cpt")
  printf '%s\r\n' "2015.7.1" "$(winpath "$case_dir/in/$stem.kv7d")" "$(winpath "$case_dir/dll/$stem.kv7o")" \
    "$(winpath "$case_dir/dll/$stem.kv7p")" "$cpt" >"$case_dir/run/names.dat"
  (cd "$case_dir/run" && wine "$win_bin/korva_call_engine.exe" >"$case_dir/dll.log" 2>&1)
  dll_status=$?
  [ "$dll_status" = "$linux_status" ] || fail "$project: _IKORVA(1) returned $dll_status, Linux $linux_status"
  same_results "$case_dir/linux" "$case_dir/dll" "$stem" "$project (DLL)"

  # LF line ends in the project, its CPT data and names.dat: read alike on both systems.
  "$linux_korva" run "$case_dir/lf/$stem.kv7d" --out "$case_dir/linux-lf" >/dev/null
  same_results "$case_dir/linux" "$case_dir/linux-lf" "$stem" "$project (LF, Linux)"
  mkdir -p "$case_dir/dll-lf" "$case_dir/run-lf"
  cpt=""
  [ -f "$case_dir/lf/$stem.cpt" ] && cpt=$(winpath "$case_dir/lf/$stem.cpt")
  printf '%s\n' "2015.7.1" "$(winpath "$case_dir/lf/$stem.kv7d")" "$(winpath "$case_dir/dll-lf/$stem.kv7o")" \
    "$(winpath "$case_dir/dll-lf/$stem.kv7p")" "$cpt" >"$case_dir/run-lf/names.dat"
  (cd "$case_dir/run-lf" && wine "$win_bin/korva_call_engine.exe" >/dev/null 2>&1)
  same_results "$case_dir/linux" "$case_dir/dll-lf" "$stem" "$project (LF, DLL)"
done
[ "$count" -ge 7 ] || fail "only $count projects found"

# --- Refusals by file identity and kind, through the DLL ----------------------------------
# An output that is the input under another spelling, or through a hard link, and an input
# that is a device: status 1, the input untouched.
guard="$work/guard"
mkdir -p "$guard/run"
cp examples/h-pile/h_pile.kv7d "$guard/h_pile.kv7d"
ln "$guard/h_pile.kv7d" "$guard/linked.kv7o"
refused() {  # refused INPUT REPORT PLOT WHAT
  printf '%s\r\n' "2015.7.1" "$1" "$2" "$3" "" >"$guard/run/names.dat"
  (cd "$guard/run" && wine "$win_bin/korva_call_engine.exe" >"$guard/run.log" 2>&1)
  local status=$?
  [ "$status" -eq 1 ] || fail "$4: status $status, not 1"
  cmp -s examples/h-pile/h_pile.kv7d "$guard/h_pile.kv7d" || fail "$4: the input was changed"
}
g=$(winpath "$guard")
refused "$g\\h_pile.kv7d" "$g\\.\\H_PILE.KV7D" "$g\\out.kv7p" "report over the input, spelled otherwise"
refused "$g\\h_pile.kv7d" "$g\\out.kv7o" "$g\\linked.kv7o" "plot data over a hard link to the input"
refused "NUL" "$g\\device.kv7o" "$g\\device.kv7p" "a device as the input"
grep -q 'NOT A REGULAR FILE' "$guard/device.kv7o" || fail "a device as the input: the report does not say why"

# --- convert: to SI and back, and cpt import, byte for byte as the Linux build writes --
conv="$work/convert Ω"
mkdir -p "$conv/linux" "$conv/exe"
src=examples/clay-over-sand-pipe/clay_over_sand.kv7d
"$linux_korva" convert "$src" "$conv/linux/si.kv7d" --units si >/dev/null &&
  "$linux_korva" convert "$conv/linux/si.kv7d" "$conv/linux/back.kv7d" --units english >/dev/null ||
  fail "Linux convert"
wine "$win_bin/korva.exe" convert "$(winpath "$root/$src")" "$(winpath "$conv/exe/si.kv7d")" --units si >/dev/null &&
  wine "$win_bin/korva.exe" convert "$(winpath "$conv/exe/si.kv7d")" "$(winpath "$conv/exe/back.kv7d")" \
    --units english >/dev/null || fail "korva.exe convert"
for f in si.kv7d si.cpt back.kv7d back.cpt; do
  if [ -f "$conv/linux/$f" ] || [ -f "$conv/exe/$f" ]; then
    cmp -s "$conv/linux/$f" "$conv/exe/$f" || fail "convert: $f differs from the Linux build's"
  fi
done
"$linux_korva" run "$conv/linux/back.kv7d" --out "$conv/linux/run" >/dev/null
wine "$win_bin/korva.exe" run "$(winpath "$conv/exe/back.kv7d")" --out "$(winpath "$conv/exe/run")" >/dev/null
same_results "$conv/linux/run" "$conv/exe/run" back "converted project"

gef=examples/cpt-import-si/a2_cpt1.gef
cp examples/cpt-import-si/a2_pile_with_cpt.kv7d "$conv/linux/cpt.kv7d"
cp examples/cpt-import-si/a2_pile_with_cpt.kv7d "$conv/exe/cpt.kv7d"
"$linux_korva" cpt import "$gef" --project "$conv/linux/cpt.kv7d" >/dev/null || fail "Linux cpt import"
wine "$win_bin/korva.exe" cpt import "$(winpath "$root/$gef")" --project "$(winpath "$conv/exe/cpt.kv7d")" \
  >/dev/null || fail "korva.exe cpt import"
cmp -s "$conv/linux/cpt.cpt" "$conv/exe/cpt.cpt" || fail "cpt import: the CPT data file differs from the Linux build's"
"$linux_korva" run "$conv/linux/cpt.kv7d" --out "$conv/linux/cptrun" >/dev/null
wine "$win_bin/korva.exe" run "$(winpath "$conv/exe/cpt.kv7d")" --out "$(winpath "$conv/exe/cptrun")" >/dev/null
same_results "$conv/linux/cptrun" "$conv/exe/cptrun" cpt "imported CPT data"

# --- A save interrupted after its journal was written is completed on opening ------------
# The journal names the temporary files and their targets (UTF-8 Windows paths, each after
# its length in bytes); opening the project (here by convert) moves the new pair in place.
save="$work/sav é"
mkdir -p "$save"
cp examples/offshore-pipe-si/offshore_pipe.kv7d "$save/p.kv7d"
cp examples/offshore-pipe-si/offshore_pipe.cpt "$save/p.cpt"
cp "$conv/linux/si.kv7d" "$save/p.kv7d.saving-0000beef"
cp "$conv/linux/si.cpt" "$save/p.cpt.saving-0000cafe"
cp examples/offshore-pipe-si/offshore_pipe.kv7d "$save/q.kv7d"
touch "$save/q.kv7d.saving-12345678"  # an unfinished save without a journal: removed
{
  echo "KORVA SAVE JOURNAL"
  for name in p.kv7d.saving-0000beef p.kv7d p.cpt.saving-0000cafe p.cpt; do
    w=$(winpath "$save/$name")
    echo "$(printf '%s' "$w" | wc -c) $w"
  done
  echo "END"
} >"$save/p.kv7d.journal"
wine "$win_bin/korva.exe" convert "$(winpath "$save/p.kv7d")" "$(winpath "$save/out.kv7d")" >"$work/save.log" 2>&1 ||
  fail "convert after an interrupted save: $(cat "$work/save.log")"
cmp -s "$save/p.kv7d" "$conv/linux/si.kv7d" && cmp -s "$save/p.cpt" "$conv/linux/si.cpt" ||
  fail "the interrupted save was not completed"
wine "$win_bin/korva.exe" convert "$(winpath "$save/q.kv7d")" "$(winpath "$save/out2.kv7d")" >/dev/null 2>&1
leftovers=$(cd "$save" && ls | grep -E 'journal|saving' || true)
[ -z "$leftovers" ] || fail "save leftovers remain: $leftovers"

# --- What the Windows build leaves out says so ------------------------------------------
wine "$win_bin/korva.exe" study "$(winpath "$root/examples/python/uncertainty_study.json")" >"$work/study.log" 2>&1
[ $? -eq 2 ] && grep -q 'not available in this build' "$work/study.log" || fail "korva.exe study: $(cat "$work/study.log")"
wine "$win_bin/korva.exe" run "$(winpath "$root/$src")" --out "$(winpath "$work/pdf")" --pdf "$(winpath "$work/x.pdf")" \
  >"$work/pdf.log" 2>&1
[ $? -eq 2 ] && grep -q 'no PDF output' "$work/pdf.log" || fail "korva.exe --pdf: $(cat "$work/pdf.log")"

echo "windows tests: $count projects, $failures failures, $(( $(date +%s) - start )) s"
[ "$failures" -eq 0 ]
