#!/usr/bin/env bash
# Configures and builds the suite into build/<type> (incremental) and prints
# the folder as its last line of stdout.
set -euo pipefail
root="$(cd "$(dirname "$0")/.." && pwd)"
type="${1:-RelWithDebInfo}"
dir="$root/build/$(echo "$type" | tr 'A-Z' 'a-z')"
export CCACHE_DIR="${CCACHE_DIR:-$root/.cache/ccache}"
# The build's progress and the compiler's errors go to stderr, so that callers
# taking the folder from stdout still show them; a build with nothing to do
# prints nothing.
quiet() {
  grep --line-buffered -v -E '^(ninja: no work to do\.|\[[0-9]+/[0-9]+\] Re-checking globbed directories\.\.\.)$' >&2 || true
}
if [ ! -f "$dir/build.ninja" ]; then
  cmake -S "$root" -B "$dir" -G Ninja -DCMAKE_BUILD_TYPE="$type" 2>&1 | quiet
fi
cmake --build "$dir" -j "$(nproc)" 2>&1 | quiet
echo "$dir"
