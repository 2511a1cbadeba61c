# Shared by the benchmarks: set-up, side-by-side timing and the report lines.
# Each comparison prints "<comparison> ratio=<x> target=<t>" (or, for a difference,
# "<comparison> <unit>=<x> target=<t>"); target "-" only reports.
set -euo pipefail
bench_dir=$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)
root=$(dirname "$bench_dir")
source "$root/scripts/lib.sh"
failures=0

# ratio NUMERATOR DENOMINATOR: their quotient, to two decimals (three
# significant digits below 0.1, so that a small ratio still says something).
ratio() {
  python3 -c 'import sys; q = float(sys.argv[1]) / float(sys.argv[2]); print("%.2f" % q if q >= 0.1 else "%.3g" % q)' "$1" "$2"
}

# median FILE NAME [FIELD]: the median of field FIELD (2 unless given) of the
# lines of FILE that start with the word NAME, to one decimal.
median() {
  grep "^$2 " "$1" | cut -d" " -f"${3:-2}" |
    python3 -c 'import statistics, sys; print("%.1f" % statistics.median(float(x) for x in sys.stdin))'
}

prepare() {
  bash "$root/scripts/install-deps" --bench
  cmake -S "$root" -B "$root/build" -DCMAKE_BUILD_TYPE=Release >/dev/null
  cmake --build "$root/build" -j"$(nproc)" >/dev/null
}

report() {  # name ratio target [unit]: a unit names a difference, not a ratio
  echo "$1 ${4:-ratio}=$2 target=$3"
  if [ "$3" != "-" ] && ! python3 -c 'import sys; sys.exit(float(sys.argv[1]) > float(sys.argv[2]))' "$2" "$3"; then
    failures=$((failures + 1))
  fi
}

# rounds DIR COMMAND...: the commands (no shell) timed side by side by
# hyperfine in alternating rounds, each round's times in DIR/<round>.json.
rounds() {
  local dir=$1 r
  shift
  for ((r = 0; r < ${ROUNDS:-3}; r++)); do
    # Output goes to a pipe: GNU grep stops at the first match when it writes to /dev/null.
    # grep and rg exit with 1 where nothing matched: the count was checked before.
    hyperfine -N -i --output=pipe --warmup 1 --runs "${RUNS:-3}" --export-json "$dir/$r.json" "$@" >/dev/null 2>&1
  done
}

# medians DIR FIELD: for each command of the rounds in DIR, the median of its
# FIELD ("times", "user" for the user times, or "cpu" for user and system
# time together), on one line.
medians() {
  python3 - "$1" "$2" <<'PY'
import glob, json, statistics, sys
times = {}
for f in glob.glob(sys.argv[1] + "/*.json"):
    for k, result in enumerate(json.load(open(f))["results"]):
        field = sys.argv[2]
        value = result["user"] + result["system"] if field == "cpu" else result[field]
        times.setdefault(k, []).extend(value if isinstance(value, list) else [value])
print(*(statistics.median(times[k]) for k in sorted(times)))
PY
}

# compare NAME TARGET OURS REFERENCE [FIELD]: both commands in alternating
# rounds; the ratio of their median times (FIELD as for medians).
compare() {
  local dir; dir=$(mktemp -d)
  rounds "$dir" "$3" "$4"
  local values; values=$(medians "$dir" "${5:-times}")
  rm -rf "$dir"
  # shellcheck disable=SC2086  # the two medians
  report "$1" "$(ratio $values)" "$2"
}

# compare_above_read NAME TARGET OURS REFERENCE READ: the three commands in
# alternating rounds; reports the wall-clock ratio of OURS to REFERENCE
# (target 1.0) as NAME, and as NAME_above_read the ratio of the time each
# takes beyond READ, a bare read of the same file ((ours - read) /
# (reference - read), target TARGET): where the copy from the page cache is
# most of every time, the wall-clock ratio cannot go below the read's.
compare_above_read() {
  local name=$1 target=$2 dir ours_s reference_s read_s
  dir=$(mktemp -d)
  rounds "$dir" "$3" "$4" "$5"
  read -r ours_s reference_s read_s <<<"$(medians "$dir" times)"
  rm -rf "$dir"
  report "$name" "$(ratio "$ours_s" "$reference_s")" 1.0
  report "${name}_above_read" "$(ratio "$(python3 -c "print($ours_s - $read_s)")" "$(python3 -c "print($reference_s - $read_s)")")" "$target"
}

# same_count NAME OURS REFERENCE: the scan's result count (from its summary
# line, which must report no error) equals the reference tool's count; a
# failure here fails the benchmark whatever the timings say.
same_count() {
  local name=$1 ours=$2 reference=$3 summary counted expected
  summary=$(eval "$ours" 2>/dev/null | tail -n 1)
  counted=$(printf '%s' "$summary" | sed -n 's/^Search complete! [0-9]* scanned, 0 errors and \([0-9]*\) results\.$/\1/p')
  expected=$(eval "$reference" | tail -n 1)
  if [ -z "$counted" ] || [ "$counted" != "$expected" ]; then
    echo "$name wrong answer: scan said '$summary', reference counted $expected" >&2
    failures=$((failures + 1))
    return 1
  fi
}

# checked NAME TARGET OURS REFERENCE COUNT: compare, once the scan's count
# has been checked against COUNT (a command that prints the right count).
checked() {
  if same_count "$1" "$3" "$5"; then compare "$1" "$2" "$3" "$4"; fi
}

finish() {
  [ "$failures" -eq 0 ] || { echo "$failures comparison(s) over target" >&2; exit 1; }
}

# pinged_search OUT DIR STRING HOME: tilvo-responsive-bench searches DIR for
# STRING in a virtual display with the pinger beside it (on Debian's python3,
# which has python3-xlib), HOME its home; leaves OUT.out (the tool's lines)
# and OUT.pings.
pinged_search() {
  local out=$1 dir=$2 string=$3 home=$4
  in_virtual_display bash -c '
    HOME="$1" "$2" "$3" "$4" > "$5.out" 2>/dev/null &
    app=$!
    /usr/bin/python3 "$6" "$app" "Tilvo File Searcher." "$5.pings"
    wait "$app"' _ "$home" "$root/build/tools/tilvo-responsive-bench" "$dir" "$string" "$out" \
    "$bench_dir/pinger.py"
}

# longest_unanswered OUT PHASE...: the longest time, in ms, that a ping sent
# during any of the PHASEs of a pinged_search waited for its answer.
longest_unanswered() {
  python3 - "$1.out" "$1.pings" "${@:2}" <<'PY'
import sys
out, pings, phases = sys.argv[1], sys.argv[2], sys.argv[3:]
spans = [(float(a), float(b)) for name, a, b in
         (l.split()[1:4] for l in open(out) if l.startswith("phase ")) if name in phases]
last = max(float(l.split()[2]) for l in open(pings))
worst = 0.0
for begin, end in spans:
    for l in open(pings):
        sent, answered = float(l.split()[1]), float(l.split()[2])
        if answered < 0:
            answered = max(last, end)
        if sent <= end and answered >= begin:
            worst = max(worst, answered - max(sent, begin))
print("%.1f" % (worst * 1000))
PY
}
