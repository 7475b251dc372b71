#!/bin/sh
# Runs a test program on an X server of its own, made with the given server
# arguments (screens, depths, extensions), and stops the server afterwards:
#   with-own-xvfb.sh "SERVER ARGUMENTS" PROGRAM [ARGUMENTS...]
# The server picks a free display number itself.
set -u
server_args=$1
shift
number_file=$(mktemp)
# shellcheck disable=SC2086
Xvfb -displayfd 3 -nolisten tcp $server_args 3>"$number_file" >/dev/null 2>&1 &
server=$!
tries=0
while [ ! -s "$number_file" ] && kill -0 "$server" 2>/dev/null && [ "$tries" -lt 200 ]; do
  sleep 0.05
  tries=$((tries + 1))
done
number=$(tr -dc '0-9' <"$number_file")
rm -f "$number_file"
if [ -z "$number" ]; then
  echo "with-own-xvfb: the X server did not start ($server_args)" >&2
  kill "$server" 2>/dev/null
  exit 1
fi
DISPLAY=":$number" "$@"
status=$?
kill "$server" 2>/dev/null
wait "$server" 2>/dev/null
exit "$status"
