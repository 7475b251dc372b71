#!/usr/bin/env bash
# Configures and builds the suite into build/<type> (incremental) and prints
# the folder as its last line of stdout.
#   build.sh [type] [-DNAME=VALUE...]   the settings are applied when they change
set -euo pipefail
root="$(cd "$(dirname "$0")/.." && pwd)"
type="${1:-RelWithDebInfo}"
shift || true
settings=("$@")
dir="$root/build/$(echo "$type" | tr 'A-Z' 'a-z')"
export CCACHE_DIR="${CCACHE_DIR:-$root/.cache/ccache}"
# The build's progress and the compiler's errors go to stderr, so that callers
# taking the folder from stdout still show them; a build with nothing to do
# prints nothing.
quiet() {
  grep --line-buffered -v -E '^(ninja: no work to do\.|\[[0-9]+/[0-9]+\] Re-checking globbed directories\.\.\.)$' >&2 || true
}
# Whether the folder's cache already holds every setting asked for.
settled() {
  local setting name value
  for setting in "${settings[@]}"; do
    setting="${setting#-D}"
    name="${setting%%=*}"
    value="${setting#*=}"
    grep -qxE "${name}(:[A-Z]+)?=${value}" "$dir/CMakeCache.txt" 2>/dev/null || return 1
  done
}
if [ ! -f "$dir/build.ninja" ] || ! settled; then
  cmake -S "$root" -B "$dir" -G Ninja -DCMAKE_BUILD_TYPE="$type" "${settings[@]}" 2>&1 | quiet
fi
cmake --build "$dir" -j "$(nproc)" 2>&1 | quiet
echo "$dir"
