#!/usr/bin/env bash
# Fails when a C++ source or header is in no CMakeLists.txt of its folder or a folder above.
# Source lists are explicit, so a file left off a list is not built (a test not run, a
# header no layer above can include); this names it.
#
# Usage: scripts/check-source-lists.sh [SOURCE_ROOT]   (CTest SourceLists)
set -uo pipefail
root="${1:-$(dirname "$0")/..}"
cd "$root" || exit 2

status=0
while IFS= read -r file; do
  dir=$(dirname "$file")
  rel=$(basename "$file")
  listed=0
  # Walk up from the file's folder; each CMakeLists.txt names files relative to itself.
  while :; do
    if [ -f "$dir/CMakeLists.txt" ] && grep -qE "(^|[[:space:](/])${rel//./\\.}([[:space:])]|$)" "$dir/CMakeLists.txt"; then
      listed=1
      break
    fi
    [ "$dir" = "." ] && break
    rel="$(basename "$dir")/$rel"
    dir=$(dirname "$dir")
  done
  if [ "$listed" -eq 0 ]; then
    echo "not in any source list: $file"
    status=1
  fi
done < <(find engine app common cli tests bench python -name '*.cpp' -o -name '*.h' | sed 's|^\./||' | sort)

if [ "$status" -eq 0 ]; then echo "source lists: every source and header is listed"; fi
exit "$status"
