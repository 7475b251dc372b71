#!/bin/sh
# Runs one end-to-end test with a process list of its own: the programs it
# starts see only the test's processes, so a folioset of another session of
# the same user (the capture tool looks for one by name) cannot answer them.
# When the test ends, whatever it left running ends with it.
# Without user namespaces the test runs as it is, beside every other program.
set -u
isolate="unshare --user --map-current-user --pid --fork --mount-proc --kill-child"
if $isolate true 2>/dev/null; then
  exec $isolate "$@"
fi
echo "alone.sh: no process list of its own here; other programs of this user can answer the test" >&2
exec "$@"
