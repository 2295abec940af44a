#!/usr/bin/env bash
# Installs the Debian packages that building and testing KORVA needs.
# Idempotent: packages already present are skipped, so repeated runs are quick.
set -euo pipefail

packages=(
  build-essential cmake ninja-build pkg-config
  libgtest-dev libgmock-dev libbenchmark-dev libcli11-dev nlohmann-json3-dev
  clang libclang-rt-14-dev
  qt6-base-dev libxlsxwriter-dev libzip-dev
  # Saving graphs as SVG (QSvgGenerator) and drawing the toolbar icons from SVG.
  qt6-svg-dev
  fonts-liberation xvfb xauth locales
  # The fixed-pitch face of the report viewer and the package appendix (DejaVu Sans Mono).
  fonts-dejavu-core
  # The Python package korva, its tests, studies on a Dask cluster and the study plots.
  pybind11-dev python3-dev python3-numpy python3-pytest python3-distributed python3-matplotlib
  # Latin hypercube sampling of studies (scipy.stats.qmc) and their progress bar.
  python3-scipy python3-tqdm
  poppler-utils  # pdftotext and pdftoppm check the calculation package in the tests
  valgrind  # instruction counts of `make bench` (bench/instructions.sh)
  # The Windows build (make windows) and its tests under Wine (scripts/windows-test.sh).
  g++-mingw-w64-x86-64-posix wine wine64
  # Data frames of the Python package, and the JSON Schema checks of the outputs.
  python3-pandas python3-jsonschema
  # Manual pages from the programs' help; the Debian package (make deb) and its checks.
  help2man dpkg-dev file lintian
)

missing=()
for p in "${packages[@]}"; do
  if ! dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed"; then
    missing+=("$p")
  fi
done

SUDO=""
if [ "$(id -u)" -ne 0 ]; then SUDO="sudo"; fi
export DEBIAN_FRONTEND=noninteractive

if [ ${#missing[@]} -gt 0 ]; then
  $SUDO apt-get update -q
  $SUDO apt-get install -y -q --no-install-recommends "${missing[@]}"
fi

# A comma-decimal locale, so that the tests can show that files never depend on it.
if ! locale -a 2>/dev/null | grep -qi '^de_DE\.utf-\?8$'; then
  $SUDO localedef -i de_DE -f UTF-8 de_DE.UTF-8 || echo "note: de_DE.UTF-8 locale not generated"
fi
