#!/usr/bin/env bash
# Times a clean configure and build of the RelWithDebInfo tree with an empty
# compiler cache: wall time, CPU time of all compilers and linkers, the peak
# memory of the largest unit and the ten slowest units (from Ninja's log).
# With BENCH_BUILD_OLD=<revision> that revision's tree is built first, the
# same way, as the reference; without it there is no reference.
# Prints ROW and NOTE lines for scripts/bench.sh.
#   bench/build_bench.sh [rounds, ignored] SCRATCH
set -euo pipefail
root="$(cd "$(dirname "$0")/.." && pwd)"
scratch="${2:?usage: build_bench.sh ROUNDS SCRATCH}"
jobs="${BENCH_BUILD_JOBS:-$(nproc)}"
mkdir -p "$scratch"
scratch="$(cd "$scratch" && pwd)"

# Builds the tree in $1 into $scratch/$2 and leaves wall, cpu, peak KB and
# the largest unit in $scratch/$2.result, the slowest units in $2.slowest.
build_tree() {
  local source=$1 name=$2
  local dir="$scratch/$name" units="$scratch/$name.units"
  rm -rf "$dir" "$scratch/cache-$name"
  : > "$units"
  # Each unit runs under time(1) in front of an empty cache of its own; the
  # tree takes it as its ccache, older trees too.
  cat > "$scratch/launch-$name" <<EOF
#!/bin/sh
exec /usr/bin/time -a -o "$units" -f '%M %e %U %S %C' env CCACHE_DIR="$scratch/cache-$name" ccache "\$@"
EOF
  chmod +x "$scratch/launch-$name"
  local start end
  start=$(date +%s.%N)
  if ! /usr/bin/time -o "$scratch/$name.time" -f '%U %S' sh -c '
    cmake -S "$1" -B "$2" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DCCACHE_PROGRAM="$3" > "$2.log" 2>&1 &&
    cmake --build "$2" -j "$4" >> "$2.log" 2>&1' sh "$source" "$dir" "$scratch/launch-$name" "$jobs"; then
    # The scratch folder goes with the run: the log is kept where it can be read.
    local kept="$root/build/build-bench-$name.log"
    mkdir -p "$root/build"
    cp "$dir.log" "$kept"
    { echo "build of the $name tree failed (whole log: $kept); its end:"; tail -n 40 "$dir.log"
      df -h "$scratch" | tail -n 1; } >&2
    rm -rf "$dir" "$scratch/cache-$name"
    return 1
  fi
  end=$(date +%s.%N)
  # The unit a command line builds is the argument after -o.
  awk '{ out = "?"; for (i = 5; i < NF; i++) if ($i == "-o") out = $(i + 1)
         if ($1 > peak) { peak = $1; unit = out } }
       END { print peak, unit }' "$units" > "$scratch/$name.peak"
  # awk reads all of sort's output: head would leave sort writing into a
  # closed pipe, which pipefail counts as a failure.
  awk '!/^#/ { printf "%.1f %s\n", ($2 - $1) / 1000, $4 }' "$dir/.ninja_log" | sort -rn | awk 'NR <= 10' \
    > "$scratch/$name.slowest"
  read -r user sys < "$scratch/$name.time"
  read -r peak unit < "$scratch/$name.peak"
  echo "$(echo "$end - $start" | bc) $(echo "$user + $sys" | bc) $peak $unit" > "$scratch/$name.result"
  # A whole tree and its cache take many gigabytes; only the figures stay.
  rm -rf "$dir" "$scratch/cache-$name"
}

old=""
if [ -n "${BENCH_BUILD_OLD:-}" ]; then
  old="$scratch/old-source"
  rm -rf "$old"
  git -C "$root" worktree add --detach "$old" "$BENCH_BUILD_OLD" > /dev/null 2>&1
  built=0
  build_tree "$old" old && built=1
  git -C "$root" worktree remove --force "$old"
  [ "$built" = 1 ] || exit 1
fi
build_tree "$root" new

row() { # name ours reference unit goal
  if [ -n "$old" ]; then
    printf 'ROW\t%s\t%s\t%s\t%s\t%s\t%s\t%s\n' "$1" "$2" "$2" "$3" "$3" "$4" "$5"
  else
    printf 'ROW\t%s\t%s\t%s\t-\t-\t%s\t%s\n' "$1" "$2" "$2" "$4" "$5"
  fi
}
read -r wall cpu peak unit < "$scratch/new.result"
owall=0 ocpu=0 opeak=0 ounit=-
if [ -n "$old" ]; then read -r owall ocpu opeak ounit < "$scratch/old.result"; fi
slowest=$(head -1 "$scratch/new.slowest" | cut -d' ' -f1)
oslowest=0
if [ -n "$old" ]; then oslowest=$(head -1 "$scratch/old.slowest" | cut -d' ' -f1); fi
against=""
if [ -n "$old" ]; then against=" (reference: tree of $BENCH_BUILD_OLD)"; fi
row "clean build, wall time$against" "$wall" "$owall" s "at most half the reference"
row "clean build, CPU time of compilers and linkers" "$cpu" "$ocpu" s "at most half the reference"
row "clean build, largest unit's peak memory" "$((peak / 1024))" "$((opeak / 1024))" MB "no unit over 1 GB"
row "clean build, slowest unit" "$slowest" "$oslowest" s "no unit over 45 s"
echo "NOTE	build with $jobs jobs; largest unit: $unit"
for name in old new; do
  [ -f "$scratch/$name.slowest" ] || continue
  echo "NOTE	ten slowest units ($name tree): $(awk '{ printf "%s%s %s s", sep, $2, $1; sep = ", " }' "$scratch/$name.slowest")"
done
