#!/usr/bin/env bash
# Fails when a source file includes a header of a layer above its own.
#
#   engine:   model <- methods <- loadtransfer <- io <- driver  (never app/, cli/ or Qt)
#   app core: app/controls, app/project, app/plot, app/design (outside ui/ and pdf/, the
#             Qt layers): no Qt, no windows, no engine
#   app UI:   app/dialogs and app/*/ui, never app/main (the main window is seen through
#             TInputWindowHost); inside the windows' library, folders in the order
#             controls/ui <- plot/ui <- dialogs <- design/ui, loadtest/ui (a caller above
#             passes what a lower folder needs to know of its windows, e.g. a predicate)
#   app core: controls <- project <- plot <- design's plots; design (load, options) and the
#             load tests see the project only
#   cli:      the engine, the project files and the design core; never the plots, the
#             workbook export or the desktop's windows
#   all:      quoted includes are written from the source root ("engine/model/limits.h"):
#             no "../", no bare file names, which would reach past the include roots the
#             build gives each library
#
# The build itself enforces the same layers (each library sees only the headers of the
# libraries it links, see cmake/KorvaLayers.cmake); this check names the offending line
# without compiling.
#
# Usage: scripts/check-layers.sh [SOURCE_ROOT]   (CTest IncludeLayers, build target
#        check-layers)
set -uo pipefail
root="${1:-$(dirname "$0")/..}"
cd "$root" || exit 2

status=0
# forbid DIR REGEX WHY [ALLOWED]: no file under DIR outside its ui/ and pdf/ subfolders may
# have an #include line matching REGEX (unless the line also matches ALLOWED).
forbid() {
  local dir="$1" pattern="$2" why="$3" allowed="${4:-}"
  [ -d "$dir" ] || return 0
  local hits
  hits=$(grep -rnE --include='*.h' --include='*.cpp' "^[[:space:]]*#[[:space:]]*include[[:space:]]*[<\"]($pattern)" "$dir" \
           | grep -v -e '/ui/' -e '/pdf/' || true)
  if [ -n "$allowed" ] && [ -n "$hits" ]; then hits=$(echo "$hits" | grep -vE "$allowed" || true); fi
  if [ -n "$hits" ]; then
    echo "$why:"
    echo "$hits" | sed 's/^/  /'
    status=1
  fi
}
# Same as forbid, but for every file under DIR, ui/ and pdf/ subfolders included.
forbid_all() {
  local dir="$1" pattern="$2" why="$3" allowed="${4:-}"
  [ -d "$dir" ] || return 0
  local hits
  hits=$(grep -rnE --include='*.h' --include='*.cpp' "^[[:space:]]*#[[:space:]]*include[[:space:]]*[<\"]($pattern)" "$dir" || true)
  if [ -n "$allowed" ] && [ -n "$hits" ]; then hits=$(echo "$hits" | grep -vE "$allowed" || true); fi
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
forbid app/controls "$core_forbidden|app/(project|plot|design)/" "the desktop core (controls) includes Qt, windows, the engine or a higher layer"
# The project still holds its CPT points in the graph model (app/plot/graph_plot.h), the one
# piece of the plot subsystem below it.
forbid app/project "$core_forbidden|app/(plot|design)/" "the desktop core (project) includes Qt, windows, the engine or a higher layer" \
  '"app/plot/graph_plot\.h"'
forbid app/plot "$core_forbidden|app/design/" "the desktop core (plot) includes Qt, windows, the engine or a higher layer"
forbid app/design "$core_forbidden" "the desktop core (design) includes Qt, windows or the engine"
# The design load and options (korva_design) are below the plots; only design_plots.* draws.
forbid app/design "app/plot/" "the design core includes the plots (only design_plots.* may)" 'app/design/design_plots\.(h|cpp):'

# Load tests (korva_loadtest) see the project only.
forbid app/loadtest "$core_forbidden|app/(plot|design)/" "the desktop core (load tests) includes Qt, windows, the engine or a higher layer" \
  '"app/plot/graph_plot\.h"'

forbid_all cli 'app/main/|app/dialogs/|app/[a-z]+/ui/' "the command line includes desktop windows"
# The PDF plug-in (pdf_plugin_entry.cpp) is a library of its own, loaded on --pdf.
forbid_all cli 'app/plot/|app/design/pdf/|app/design/design_plots' \
  "the command line includes the plots or the PDF package (korva links neither)" '^cli/pdf_plugin_entry\.cpp:'

# Includes written from the source root only: a relative or bare quoted include would be
# found beside the including file, past the include roots of the build.
relative=$( { grep -rnE --include='*.h' --include='*.cpp' \
                 '^[[:space:]]*#[[:space:]]*include[[:space:]]*"' engine app common cli tests bench python 2>/dev/null \
               | grep -vE '#[[:space:]]*include[[:space:]]*"(engine|app|common|cli|tests|bench|python)/'
             grep -rnE --include='*.h' --include='*.cpp' '^[[:space:]]*#[[:space:]]*include[[:space:]]*"[^"]*\.\./' \
               engine app common cli tests bench python 2>/dev/null; } | sort -u || true)
if [ -n "$relative" ]; then
  echo "quoted includes not written from the source root:"
  echo "$relative" | sed 's/^/  /'
  status=1
fi

# The windows see the main window only through TInputWindowHost (app/dialogs/input_window_host.h).
forbid_all app/dialogs 'app/main/' "a desktop window includes the main window"
for ui in app/*/ui; do
  forbid_all "$ui" 'app/main/' "a desktop window includes the main window"
done

# The windows' library (korva_app_ui) holds several folders; the build cannot tell them
# apart, so their order is checked here.
forbid_all app/controls/ui 'app/(project|plot|design|loadtest|dialogs|main)/' \
  "the controls' windows include a higher folder (plots, dialogs, design, load tests or main window)"
forbid_all app/plot/ui 'app/(design|loadtest|dialogs|main)/' \
  "the plot windows include a higher folder (dialogs, design, load tests or main window)"
forbid_all app/dialogs 'app/(design|loadtest)/(ui|pdf)/' "a dialog includes the design or load-test windows"

if [ "$status" -eq 0 ]; then echo "include layers: no upward dependency"; fi
exit "$status"
