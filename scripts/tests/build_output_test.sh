#!/usr/bin/env bash
# scripts/build.sh on a one-file project: a first build shows its progress,
# a build with nothing to do is silent, a setting is applied once, a failing
# one shows the compiler's error and fails; the build folder is always the
# last line of stdout.
set -uo pipefail
here="$(cd "$(dirname "$0")/.." && pwd)"
work="$(mktemp -d)"
trap 'rm -rf "$work"' EXIT
mkdir -p "$work/scripts"
cp "$here/build.sh" "$work/scripts/"
cat > "$work/CMakeLists.txt" <<'CMAKE'
cmake_minimum_required(VERSION 3.16)
project(tiny CXX)
add_executable(tiny main.cpp)
CMAKE
echo 'int main() { return 0; }' > "$work/main.cpp"
failures=0
fail() { echo "FAIL: $*"; failures=$((failures + 1)); }
run() { "$work/scripts/build.sh" Debug > "$work/out" 2> "$work/err"; }

run || fail "the first build failed: $(cat "$work/err")"
[ "$(tail -n 1 "$work/out")" = "$work/build/debug" ] || fail "stdout does not end with the folder: $(cat "$work/out")"
grep -q 'Building CXX object' "$work/err" || fail "the first build showed no progress: $(cat "$work/err")"

run || fail "the second build failed"
[ ! -s "$work/err" ] || fail "a build with nothing to do printed: $(cat "$work/err")"
[ "$(cat "$work/out")" = "$work/build/debug" ] || fail "stdout holds more than the folder: $(cat "$work/out")"

# A setting reaches the cache once; given again, it changes nothing.
"$work/scripts/build.sh" Debug -DTINY_SETTING=ON > "$work/out" 2> "$work/err" || fail "the build with a setting failed"
grep -qE '^TINY_SETTING(:[A-Z]+)?=ON$' "$work/build/debug/CMakeCache.txt" || fail "the setting did not reach the cache"
"$work/scripts/build.sh" Debug -DTINY_SETTING=ON > "$work/out" 2> "$work/err" || fail "the build with the same setting failed"
[ ! -s "$work/err" ] || fail "a setting the cache holds configured again: $(cat "$work/err")"

echo 'int main() { return missing_name; }' > "$work/main.cpp"
if run; then fail "a failing build succeeded"; fi
grep -q 'missing_name' "$work/err" || fail "the compiler's error was not shown: $(cat "$work/err")"

[ "$failures" -eq 0 ] && echo "build output: all checks passed"
exit "$failures"
