#!/usr/bin/env bash
# Installs what is missing, builds and runs every test.
set -euo pipefail
root="$(cd "$(dirname "$0")/.." && pwd)"
"$root/scripts/install-deps.sh"
# In CI (.ci/run, or any runner that sets CI) a compiler warning fails the build.
case "${CI:-}" in
  ""|0|false) werror=OFF ;;
  *) werror=ON ;;
esac
dir="$("$root/scripts/build.sh" RelWithDebInfo -DFOLIOSET_TESTS=ON -DFOLIOSET_WERROR=$werror | tail -n 1)"
cd "$dir"
jobs="$(nproc)"
status=0
# Every test carries a time limit of its own; the runner's limit is the
# last stop for one that somehow has none.
"$root/scripts/untimed-tests.py" . || status=1
runner_timeout=900
# Tests that need a real X display carry the label x11. They share one
# display and its pointer, so they run one after another.
ctest --output-on-failure --timeout "$runner_timeout" -j "$jobs" -LE x11 || status=1
if [ -n "$(ctest -N -L x11 | grep -E '^ +Test +#')" ]; then
  xvfb-run -a -s "-screen 0 1280x1024x24" \
    ctest --output-on-failure --timeout "$runner_timeout" -L x11 || status=1
fi
exit $status
