#!/usr/bin/env bash
# Prints, from the saved output of scripts/test.sh, what made it fail: the
# failed tests with the first lines each printed, or the build's first error,
# or else the end of the output. Kept short, for logs of which only the end
# is read.
set -uo pipefail
log=${1:?usage: scripts/failed-tests.sh TEST-OUTPUT-FILE}
lines_each=${FAILED_TESTS_LINES:-40}
if grep -q '^The following tests FAILED:' "$log"; then
  # Both ctest runs (offscreen, then x11) may have a list of their own.
  awk '/^The following tests FAILED:/ {on = 1; print; next}
       on && /^[ \t]+[0-9]+ - / {print; next}
       {on = 0}' "$log"
  echo
  awk -v each="$lines_each" '
    /Test +#[0-9]+: .*\*\*\*(Failed|Timeout|Exception)|Test +#[0-9]+: .*(Not Run|SEGFAULT|Subprocess aborted|Child aborted)/ && !/\(Disabled\)/ {
      print; left = each; next }
    left > 0 && (/^ +Start +[0-9]+: / || /^ *[0-9]+\/[0-9]+ Test +#/ || /tests passed, /) { left = 0 }
    left > 0 { print; left-- }' "$log" | awk 'NR <= 400'
elif grep -q '^FAILED: ' "$log"; then
  awk '/^FAILED: / && !seen {seen = 1; left = 60} left > 0 {print; left--}' "$log"
else
  tail -n 60 "$log"
fi
