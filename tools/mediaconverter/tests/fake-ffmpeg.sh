#!/bin/sh
# Stand-in for ffmpeg in the converter's tests. Each run appends a line
# "--run--" and its arguments, one a line, to $FAKE_FFMPEG_LOG, creates its
# output (the last argument, after "file:") empty, as a real failed run
# does, and ends with the n-th word of $FAKE_FFMPEG_STATUS for the n-th run
# (0 when there is none; "signal" ends it by SIGKILL).
log="$FAKE_FFMPEG_LOG"
{ echo "--run--"; for a in "$@"; do echo "$a"; done; } >> "$log"
for last in "$@"; do :; done
: > "${last#file:}"
runs=$(grep -c '^--run--$' "$log")
status=$(echo "$FAKE_FFMPEG_STATUS" | cut -d' ' -f"$runs" -s)
[ -z "$status" ] && [ "$runs" = 1 ] && status="$FAKE_FFMPEG_STATUS"
case "$status" in
  signal) kill -KILL $$ ;;
  "") exit 0 ;;
  *) exit "$status" ;;
esac
