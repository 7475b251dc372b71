#!/usr/bin/env bash
# Builds the benchmark programs (Release, build/bench), runs each one, in
# which ours and the reference take turns in the same run, and prints the
# table, with the goal of each figure beside it (goals are never checked).
# Any wrong answer from either side fails the script.
#   scripts/bench.sh [rounds] [benchmark...]     e.g. scripts/bench.sh 9 xpath stroke
# ink, lesson and table drive the program itself (offscreen); lesson needs python3;
# gallery times the gallery's keyword search against SQLite's FTS5;
# sorter opens the lesson benchmark's 200-page lesson in the program (offscreen);
# recovery times the recovery writes of that lesson in the program (offscreen), on
# leaving a page and a moment after a change, and its processor use while unchanged;
# pagestroke draws a pen stroke in the program (offscreen) on a page of that
# 200-page lesson and on a page of 90,000 strokes, each against a small lesson,
# and the first stroke on the large page in the real program under an X display
# of its own (Xvfb), and, under a window manager there (openbox), steady writing,
# strokes a few seconds apart and strokes after rests, each timed until the
# screen shows it;
# move drags a short stroke and a table cell's 90,000-point ink to the next
# cell on a page of 480,000 points (its rest in long strokes at its foot, and
# again in 78,000 short strokes over the page) in the real program under a
# window manager (openbox) on an X display of its own (Xvfb), each with its
# undo and redo, timed until the screen shows it, against a page of 10 points;
# erase makes one eraser pass, its undo and its redo on a page of 90,000 strokes
# through the document library, against a page of the 10 strokes it meets;
# import brings the 90,000-stroke page's .iwb (made by interchangeconverter)
# in through the window (offscreen), against opening its .folioset, and times
# the converter alone on it against a page of a tenth;
# undo makes Clear Ink, "bring to front" and a group, each with its undo and
# redo, on a page of 90,000 strokes and a ruler through the document library,
# against a page of 10 strokes (Clear Ink per stroke);
# board drives the program from a board service of our own on the loopback address (offscreen);
# startup starts the real program under an X display of its own (Xvfb); addon
# runs wrk, nginx and Debian's python3 (websockets) against the add-on server;
# interchange times the interchangeconverter program against Info-ZIP unzip/zip;
# capture grabs a screen of its own Xvfb (1920 x 1080) and pastes it;
# webpaint has the renderer program paint a loopback page (offscreen);
# photos opens a lesson of 200 photograph objects and pages through it with the
# keyboard (offscreen): resident memory and the processor use after the last key.
# build (only when named) times a clean build of the tree with an empty compiler
# cache, against the tree of BENCH_BUILD_OLD=<revision> when that is set.
set -euo pipefail
root="$(cd "$(dirname "$0")/.." && pwd)"
dir="$root/build/bench"
rounds="${1:-}"
shift || true
benches=("$@")
if [ ${#benches[@]} -eq 0 ]; then benches=(zip xml xpath stroke page ink lesson table startup addon interchange capture webpaint sorter gallery recovery board photos pagestroke move erase import undo); fi

"$root/scripts/install-deps.sh"
export CCACHE_DIR="${CCACHE_DIR:-$root/.cache/ccache}"
jobs="${BENCH_JOBS:-$(nproc)}"
targets=()
for b in "${benches[@]}"; do
  case "$b" in
    interchange) targets+=(interchangeconverter) ;;
    build) ;;
    *) targets+=("bench_$b") ;;
  esac
done
if [ ${#targets[@]} -gt 0 ]; then
  # Some benchmarks link the tests' fakes (the board service of bench_board),
  # which FOLIOSET_TESTS defines; only the benchmarks named are built.
  cmake -S "$root" -B "$dir" -G Ninja -DCMAKE_BUILD_TYPE=Release -DFOLIOSET_BENCH=ON -DFOLIOSET_TESTS=ON > /dev/null
  cmake --build "$dir" -j "$jobs" --target "${targets[@]}" > /dev/null
fi

work="$(mktemp -d)"
trap 'rm -rf "$work"' EXIT
status=0
rows="$work/rows"
notes="$work/notes"
: > "$rows"
: > "$notes"
for b in "${benches[@]}"; do
  echo "running bench_$b ..." >&2
  # Each program gets a scratch folder of its own, which it may empty.
  mkdir -p "$work/scratch-$b"
  run=(env QT_QPA_PLATFORM=offscreen)
  if [ "$b" = startup ] || [ "$b" = pagestroke ] || [ "$b" = move ]; then run=(xvfb-run -a -s "-screen 0 1280x1024x24"); fi
  if [ "$b" = capture ]; then run=(xvfb-run -a -s "-screen 0 1920x1080x24"); fi
  program=("$dir/bench/bench_$b")
  if [ "$b" = interchange ]; then
    program=(python3 "$root/bench/interchange_bench.py" "$dir/app/tools/interchangeconverter")
  fi
  if [ "$b" = build ]; then program=(bash "$root/bench/build_bench.sh"); fi
  # The web paint benchmark lies beside folioset, where the browser plug-in finds its renderer.
  if [ "$b" = webpaint ]; then program=("$dir/app/bench_webpaint"); fi
  if ! "${run[@]}" "${program[@]}" ${rounds:-0} "$work/scratch-$b" > "$work/$b.out"; then
    status=1
  fi
  grep '^ROW' "$work/$b.out" >> "$rows" || true
  grep '^NOTE' "$work/$b.out" | cut -f2- >> "$notes" || true
  if grep -q '^VERIFY-FAILED' "$work/$b.out"; then
    grep '^VERIFY-FAILED' "$work/$b.out" | sed "s/^VERIFY-FAILED\t/bench_$b: wrong result: /" >&2
    status=1
  fi
done

awk -F'\t' '
  BEGIN {
    printf "%-62s %21s %21s %7s  %s\n", "benchmark", "ours min / median", "reference min / med", "ratio", "goal"
    printf "%-62s %21s %21s %7s  %s\n", "---------", "-----------------", "-------------------", "-----", "----"
  }
  {
    if ($5 == "-") {
      printf "%-62s %9.4g / %-6.4g %2s %21s %7s  %s\n", $2, $3, $4, $7, "-", "-", $8
    } else {
      ratio = ($6 > 0) ? sprintf("%6.3gx", $4 / $6) : "-"
      printf "%-62s %9.4g / %-6.4g %2s %9.4g / %-6.4g %2s %7s  %s\n", $2, $3, $4, $7, $5, $6, $7, ratio, $8
    }
  }
  END { print ""; print "ratio = our median / reference median; lower is better" }
' "$rows"
if [ -s "$notes" ]; then
  echo
  sed 's/^/  - /' "$notes"
fi
exit $status
