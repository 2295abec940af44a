#!/usr/bin/env bash
# Fails when a source file includes a header of a layer above its own.
#
#   engine:   model <- methods <- loadtransfer <- io <- driver  (never app/, cli/ or Qt)
#   app core: app/controls <- app/project <- app/plot <- app/design (outside ui/ and pdf/,
#             the Qt layers): no Qt, no windows, no engine
#   cli:      the engine and the project core, never the desktop's windows
#   app UI:   app/dialogs and app/*/ui, never app/main (the main window is seen through
#             TInputWindowHost)
#
# Usage: scripts/check-layers.sh [SOURCE_ROOT]   (run by CTest as IncludeLayers)
set -uo pipefail
root="${1:-$(dirname "$0")/..}"
cd "$root" || exit 2

status=0
# forbid DIR REGEX WHY: no file under DIR may have an #include line matching REGEX.
forbid() {
  local dir="$1" pattern="$2" why="$3"
  [ -d "$dir" ] || return 0
  local hits
  hits=$(grep -rnE --include='*.h' --include='*.cpp' "^[[:space:]]*#[[:space:]]*include[[:space:]]*[<\"]($pattern)" "$dir" \
           | grep -v -e '/ui/' -e '/pdf/' || true)
  if [ -n "$hits" ]; then
    echo "$why:"
    echo "$hits" | sed 's/^/  /'
    status=1
  fi
}
# Same as forbid, but for the Qt-free folders only (ui/ subfolders are the Qt layer).
forbid_all() {
  local dir="$1" pattern="$2" why="$3"
  [ -d "$dir" ] || return 0
  local hits
  hits=$(grep -rnE --include='*.h' --include='*.cpp' "^[[:space:]]*#[[:space:]]*include[[:space:]]*[<\"]($pattern)" "$dir" || true)
  if [ -n "$hits" ]; then
    echo "$why:"
    echo "$hits" | sed 's/^/  /'
    status=1
  fi
}

outside_engine='app/|cli/|Q[A-Za-z]'
forbid_all engine/model "engine/(methods|loadtransfer|io|driver)/|$outside_engine" "engine/model includes a higher layer"
forbid_all engine/methods "engine/(loadtransfer|io|driver)/|$outside_engine" "engine/methods includes a higher layer"
forbid_all engine/loadtransfer "engine/(io|driver)/|$outside_engine" "engine/loadtransfer includes a higher layer"
forbid_all engine/io "engine/driver/|$outside_engine" "engine/io includes a higher layer"
forbid_all engine/driver "$outside_engine" "engine/driver includes the desktop program or the CLI"
forbid_all common "engine/|app/|cli/|Q[A-Za-z]" "a shared header depends on a program"

core_forbidden='Q[A-Za-z]|qt|app/main/|app/dialogs/|app/[a-z]+/ui/|engine/|cli/'
forbid app/controls "$core_forbidden" "the desktop core (controls) includes Qt, windows or the engine"
forbid app/project "$core_forbidden" "the desktop core (project) includes Qt, windows or the engine"
forbid app/plot "$core_forbidden" "the desktop core (plot) includes Qt, windows or the engine"
forbid app/design "$core_forbidden" "the desktop core (design) includes Qt, windows or the engine"
# Within the core: controls <- project <- plot <- design.
forbid app/controls 'app/(project|plot|design)/' "the desktop core (controls) includes a higher core layer"
forbid app/project 'app/(plot|design)/' "the desktop core (project) includes a higher core layer"
forbid app/plot 'app/design/' "the desktop core (plot) includes the design layer"

forbid_all cli 'app/main/|app/dialogs/|app/[a-z]+/ui/' "the command line includes desktop windows"

# The windows see the main window only through TInputWindowHost (app/dialogs/input_window_host.h).
forbid_all app/dialogs 'app/main/' "a desktop window includes the main window"
for ui in app/*/ui; do
  forbid_all "$ui" 'app/main/' "a desktop window includes the main window"
done

if [ "$status" -eq 0 ]; then echo "include layers: no upward dependency"; fi
exit "$status"
