#!/usr/bin/env bash
# Installs the build into a temporary prefix, moves the prefix elsewhere (nothing may point
# back into the build tree or to the first prefix) and uses it as a user would, with that
# prefix's paths only: korva --version, korva run on an example, korva run --pdf,
# korva study, WINKORVA2015 --version, and import korva with its metadata.
#
# Usage: tests/install/install_test.sh BUILD_DIR SOURCE_DIR PYTHON VERSION
set -euo pipefail
build="$1" source="$2" python="$3" version="$4"
tmp=$(mktemp -d)
trap 'rm -rf "$tmp"' EXIT

cmake --install "$build" --prefix "$tmp/first" > "$tmp/install.log"
mv "$tmp/first" "$tmp/prefix"
prefix="$tmp/prefix"
site=$(cd "$prefix" && ls -d lib/python3*/site-packages)

fail() { echo "install test: $*" >&2; exit 1; }
# Only the prefix and the system: no build tree, no user site, no inherited paths.
run() {
  env -i HOME="$tmp/home" PATH="$prefix/bin:/usr/bin:/bin" PYTHONNOUSERSITE=1 QT_QPA_PLATFORM=offscreen \
      LC_ALL=C.UTF-8 "$@"
}

for file in bin/korva bin/WINKORVA2015 lib/korva/KORVA2015_DLL.so lib/korva/korva_pdf_plugin.so \
            "$site/korva/__init__.py" "$site/korva-$version.dist-info/METADATA" \
            share/doc/korva/user-guide.html share/doc/korva/README.md \
            share/doc/korva/schemas/run.schema.json \
            share/applications/korva-winkorva2015.desktop share/mime/packages/korva-project.xml \
            share/icons/hicolor/scalable/apps/korva-winkorva2015.svg \
            share/man/man1/korva.1.gz share/man/man1/WINKORVA2015.1.gz \
            share/bash-completion/completions/korva; do
  [ -f "$prefix/$file" ] || fail "$file is not installed"
done
# No run-time search path into the build tree or any absolute folder: only $ORIGIN-relative
# entries (the programs find the engine and the plug-in relative to their own folder).
for elf in "$prefix"/bin/* "$prefix"/lib/korva/*.so "$prefix/$site"/korva/*.so; do
  paths=$(readelf -d "$elf" | sed -n 's/.*\(RPATH\|RUNPATH\).*\[\(.*\)\]/\2/p' | tr ':' '\n')
  if echo "$paths" | grep -v -e '^$' -e '^\$ORIGIN' > "$tmp/rpath"; then
    fail "$elf searches $(cat "$tmp/rpath") for libraries"
  fi
done

[ "$(run korva --version)" = "korva $version" ] || fail "korva --version: $(run korva --version)"
[ "$(run WINKORVA2015 --version)" = "WINKORVA2015 $version" ] || fail "WINKORVA2015 --version"

mkdir "$tmp/work"
cp "$source/examples/clay-over-sand-pipe/clay_over_sand.kv7d" "$tmp/work/"
run korva run "$tmp/work/clay_over_sand.kv7d" --json "$tmp/work/run.json" > "$tmp/run.log" ||
  fail "korva run: $(cat "$tmp/run.log")"
grep -q "Status 0: analysis completed." "$tmp/run.log" || fail "korva run printed no completion"
[ -s "$tmp/work/clay_over_sand.kv7o" ] || fail "korva run wrote no report"
run korva run "$tmp/work/clay_over_sand.kv7d" --design-load 300 --pdf "$tmp/work/package.pdf" > "$tmp/pdf.log" 2>&1 ||
  fail "korva run --pdf: $(cat "$tmp/pdf.log")"
[ "$(head -c 5 "$tmp/work/package.pdf")" = "%PDF-" ] || fail "korva run --pdf wrote no PDF"

run env PYTHONPATH="$prefix/$site" "$python" -c "
import importlib.metadata, json, sys
import korva
assert korva.__file__.startswith('$prefix/'), korva.__file__
assert korva.__version__ == '$version' == importlib.metadata.version('korva'), korva.__version__
assert json.load(open('$tmp/work/run.json'))['korvaVersion'] == '$version'
r = korva.run(korva.Project.read('$tmp/work/clay_over_sand.kv7d'))
assert r.status == 0
" || fail "import korva from the prefix"

# korva study finds the package installed beside it.
cat > "$tmp/work/study.json" <<JSON
{"project": "clay_over_sand.kv7d", "samples": 4, "seed": 1, "methods": ["API RP 2A"],
 "uncertain": [{"layer": 1, "property": "unit_weight", "distribution": "normal", "cov": 0.05}],
 "design_penetration": 50, "required_load": 10}
JSON
run korva study "$tmp/work/study.json" --json "$tmp/work/study_out.json" > "$tmp/study.log" 2>&1 ||
  fail "korva study: $(cat "$tmp/study.log")"
echo "install test: the installed programs and package work from $prefix"
