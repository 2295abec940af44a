#!/usr/bin/env bash
# Checks the Debian package `make deb` built: lintian (errors fail), the dependencies it
# declares, its files, and the packaged programs run from an unpacked copy (korva --version,
# korva run on an example with --pdf, WINKORVA2015 --version, the manual page, import korva).
#
# Usage: scripts/check-deb.sh [BUILD_DIR]
set -euo pipefail
build="${1:-build}"
source_dir="$(cd "$(dirname "$0")/.." && pwd)"
version=$(sed -n 's/^project(KORVA VERSION \([0-9.]*\).*/\1/p' "$source_dir/CMakeLists.txt")
deb="$build/korva_${version}_amd64.deb"
[ -f "$deb" ] || { echo "check-deb: $deb not found (run make deb)" >&2; exit 1; }
tmp=$(mktemp -d)
trap 'rm -rf "$tmp"' EXIT
fail() { echo "check-deb: $*" >&2; exit 1; }

# Errors fail; warnings are shown.
lintian --fail-on error --tag-display-limit 0 "$deb" | tee "$tmp/lintian.txt"

depends=$(dpkg-deb -f "$deb" Depends)
for needed in python3-numpy "python3 (>=" libqt6gui6 libqt6widgets6 libc6; do
  case "$depends" in *"$needed"*) ;; *) fail "Depends lacks $needed: $depends" ;; esac
done
dpkg-deb -c "$deb" > "$tmp/contents"
for file in ./usr/bin/korva ./usr/bin/WINKORVA2015 ./usr/lib/korva/KORVA2015_DLL.so ./usr/lib/korva/korva_pdf_plugin.so \
            ./usr/lib/python3/dist-packages/korva/__init__.py "./usr/lib/python3/dist-packages/korva-$version.dist-info/METADATA" \
            ./usr/share/man/man1/korva.1.gz ./usr/share/man/man1/WINKORVA2015.1.gz \
            ./usr/share/bash-completion/completions/korva ./usr/share/applications/korva-winkorva2015.desktop \
            ./usr/share/mime/packages/korva-project.xml ./usr/share/doc/korva/copyright \
            ./usr/share/doc/korva/schemas/run.schema.json; do
  grep -q " $file\$" "$tmp/contents" || fail "the package lacks $file"
done

dpkg-deb -x "$deb" "$tmp/unpacked"
root="$tmp/unpacked"
grep -q "^MimeType=application/x-korva-project;" "$root/usr/share/applications/korva-winkorva2015.desktop" ||
  fail "the desktop entry does not open .kv7d projects"
run() {
  env -i HOME="$tmp/home" PATH="$root/usr/bin:/usr/bin:/bin" PYTHONNOUSERSITE=1 QT_QPA_PLATFORM=offscreen \
      LC_ALL=C.UTF-8 "$@"
}
[ "$(run korva --version)" = "korva $version" ] || fail "korva --version"
[ "$(run WINKORVA2015 --version)" = "WINKORVA2015 $version" ] || fail "WINKORVA2015 --version"
cp "$source_dir/examples/clay-over-sand-pipe/clay_over_sand.kv7d" "$tmp/"
run korva run "$tmp/clay_over_sand.kv7d" --design-load 300 --pdf "$tmp/package.pdf" > "$tmp/run.log" 2>&1 ||
  fail "korva run: $(cat "$tmp/run.log")"
[ "$(head -c 5 "$tmp/package.pdf")" = "%PDF-" ] || fail "korva run --pdf wrote no PDF"
zcat "$root/usr/share/man/man1/korva.1.gz" | grep -q '^\.SS "korva run"' || fail "man korva shows no subcommands"
run env PYTHONPATH="$root/usr/lib/python3/dist-packages" /usr/bin/python3 -c "
import importlib.metadata, korva
assert korva.__file__.startswith('$root/'), korva.__file__
assert korva.__version__ == importlib.metadata.version('korva') == '$version'
assert korva.run(korva.Project.read('$tmp/clay_over_sand.kv7d')).status == 0
" || fail "import korva from the package"
echo "check-deb: $deb is clean and its programs work"
