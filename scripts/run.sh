#!/usr/bin/env bash
# Installs what is missing, builds in Release and starts folioset.
set -euo pipefail
root="$(cd "$(dirname "$0")/.." && pwd)"
"$root/scripts/install-deps.sh"
# The suite's programs and libraries only: no test programs.
dir="$("$root/scripts/build.sh" Release -DFOLIOSET_TESTS=OFF | tail -n 1)"
if [ -x "$dir/app/folioset" ]; then
  exec "$dir/app/folioset" "$@"
fi
echo "folioset is not built yet; programs and libraries built so far:"
find "$dir" -maxdepth 3 -type f \( -perm -u+x -o -name '*.so' -o -name '*.a' \) \
  ! -path '*/CMakeFiles/*' -printf '  %P\n' | sort
