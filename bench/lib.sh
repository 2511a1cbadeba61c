# Shared by the benchmarks: set-up, side-by-side timing and the report lines.
# Each comparison prints "<comparison> ratio=<x> target=<t>"; target "-" only reports.
set -euo pipefail
bench_dir=$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)
root=$(dirname "$bench_dir")
failures=0

prepare() {
  bash "$root/scripts/install-deps" --bench
  cmake -S "$root" -B "$root/build" -DCMAKE_BUILD_TYPE=Release >/dev/null
  cmake --build "$root/build" -j"$(nproc)" >/dev/null
}

report() {  # name ratio target
  echo "$1 ratio=$2 target=$3"
  if [ "$3" != "-" ] && ! python3 -c 'import sys; sys.exit(float(sys.argv[1]) > float(sys.argv[2]))' "$2" "$3"; then
    failures=$((failures + 1))
  fi
}

# compare NAME TARGET OURS REFERENCE: both commands (no shell) in alternating
# rounds; the ratio of their median times.
compare() {
  local name=$1 target=$2 ours=$3 reference=$4 rounds=${ROUNDS:-3} runs=${RUNS:-3}
  local dir; dir=$(mktemp -d)
  for ((r = 0; r < rounds; r++)); do
    # Output goes to a pipe: GNU grep stops at the first match when it writes to /dev/null.
    hyperfine -N --output=pipe --warmup 1 --runs "$runs" --export-json "$dir/$r.json" "$ours" "$reference" >/dev/null 2>&1
  done
  local ratio
  ratio=$(python3 - "$dir" <<'PY'
import glob, json, statistics, sys
ours, ref = [], []
for f in glob.glob(sys.argv[1] + "/*.json"):
    a, b = json.load(open(f))["results"]
    ours += a["times"]; ref += b["times"]
print("%.2f" % (statistics.median(ours) / statistics.median(ref)))
PY
)
  rm -rf "$dir"
  report "$name" "$ratio" "$target"
}

finish() {
  [ "$failures" -eq 0 ] || { echo "$failures comparison(s) over target" >&2; exit 1; }
}
