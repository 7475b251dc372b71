#!/bin/sh
# Runs the built program: "help" checks the help text and the exit status
# of good and bad command lines; "start" starts it offscreen, lets the
# window close itself once the event loop runs, and checks that it ended
# cleanly with its settings saved.
set -u
prog="$1"
mode="$2"
tmp=$(mktemp -d)
trap 'rm -rf "$tmp"' EXIT
HOME="$tmp/home"
XDG_CONFIG_HOME="$tmp/config"
export HOME XDG_CONFIG_HOME
mkdir -p "$HOME" "$XDG_CONFIG_HOME"

fail() { echo "FAIL: $*"; for f in "$tmp"/*.txt; do [ -f "$f" ] && { echo "--- $f"; cat "$f"; }; done; exit 1; }

run() { # expected-status name args...
    want="$1"; name="$2"; shift 2
    timeout 60 "$prog" "$@" >"$tmp/$name.out.txt" 2>"$tmp/$name.err.txt"
    got=$?
    [ "$got" -eq "$want" ] || fail "$name: exit status $got, expected $want"
}

case "$mode" in
help)
    for option in -H --help; do
        run 1 help $option
        grep -qx 'Usage: Folioset' "$tmp/help.err.txt" || fail "$option: no help text"
        grep -qx ' \[--file filename\] open file with given filename' "$tmp/help.err.txt" || fail "$option: help text cut short"
        [ -s "$tmp/help.out.txt" ] && fail "$option: help text on standard output"
    done
    run 1 lower -h
    grep -q 'Unknown option -h' "$tmp/lower.err.txt" || fail "-h: no warning"
    grep -qx 'Usage: Folioset' "$tmp/lower.err.txt" || fail "-h: no help text"
    run 1 twofiles a.folioset b.folioset
    grep -q 'Too many arguments' "$tmp/twofiles.err.txt" || fail "two files: no warning"
    run 2 dashes --
    grep -q "'--' feature not supported, yet" "$tmp/dashes.err.txt" || fail "--: no warning"
    grep -q 'Usage: Folioset' "$tmp/dashes.err.txt" && fail "--: help text printed"
    ;;
start)
    FOLIOSET_TEST_CLOSE_AFTER_START=1
    export FOLIOSET_TEST_CLOSE_AFTER_START
    # A folder of its own: the program's running flag is keyed by it.
    mkdir -p "$tmp/cwd"
    cd "$tmp/cwd" || fail "no folder to start in"
    run 0 start --nowelcomecenter
    # Before its event loop the program sets its shared-memory flag (the
    # block of key ftok(".", 80)) to 1; the block outlives it.
    flag=$(python3 - <<'PY'
import ctypes
libc = ctypes.CDLL(None, use_errno=True)
libc.ftok.argtypes = [ctypes.c_char_p, ctypes.c_int]
libc.shmget.argtypes = [ctypes.c_int, ctypes.c_size_t, ctypes.c_int]
libc.shmat.restype = ctypes.c_void_p
libc.shmat.argtypes = [ctypes.c_int, ctypes.c_void_p, ctypes.c_int]
libc.shmdt.argtypes = [ctypes.c_void_p]
libc.shmctl.argtypes = [ctypes.c_int, ctypes.c_int, ctypes.c_void_p]
segment = libc.shmget(libc.ftok(b".", 80), 0, 0)
if segment < 0:
    print("no block")
else:
    address = libc.shmat(segment, None, 0)
    print(ctypes.c_int.from_address(address).value)
    libc.shmdt(address)
    libc.shmctl(segment, 0, None)  # IPC_RMID
PY
)
    [ "$flag" = 1 ] || fail "running flag: $flag, expected 1"
    conf="$XDG_CONFIG_HOME/Orvel Technologies/Orvel Folioset.conf"
    [ -f "$conf" ] || fail "no settings file"
    grep -q '^ApplicationSize=' "$conf" || fail "window size not saved"
    grep -q '^SideTabRightPos=1' "$conf" || fail "dock side not saved"
    # A second start reads what the first one saved and ends the same way.
    run 0 again -M --nowelcomecenter
    ;;
*)
    fail "unknown mode $mode"
    ;;
esac
echo "ok"
