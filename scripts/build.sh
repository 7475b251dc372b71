#!/usr/bin/env bash
# Configures and builds the suite into build/<type> (incremental).
set -euo pipefail
root="$(cd "$(dirname "$0")/.." && pwd)"
type="${1:-RelWithDebInfo}"
dir="$root/build/$(echo "$type" | tr 'A-Z' 'a-z')"
export CCACHE_DIR="${CCACHE_DIR:-$root/.cache/ccache}"
if [ ! -f "$dir/build.ninja" ]; then
  cmake -S "$root" -B "$dir" -G Ninja -DCMAKE_BUILD_TYPE="$type"
fi
cmake --build "$dir" -j "$(nproc)"
echo "$dir"
