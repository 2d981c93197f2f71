#!/usr/bin/env bash
# Builds the fuzz targets (clang's libFuzzer) in build-fuzz/ and runs each one
# for SECONDS (default 20) from its seed corpus in fuzz/corpus/.
# usage: scripts/fuzz.sh [SECONDS [SEED]]
# With a SEED the run is repeatable (the test command gives one, so it never
# fails on a chance find that nobody can reproduce); without, libFuzzer picks.
# The seeds are copied to a temporary folder first, so a run never grows the
# corpus in the tree. A crash stops nothing else: every target runs, the
# input that crashed is kept in build-fuzz/crashes/, its log beside it in
# build-fuzz/, and the script fails.
set -euo pipefail
cd "$(dirname "$0")/.."
seconds=${1:-20}
seed=(${2:+-seed="$2"})
export CCACHE_BASEDIR="$PWD/.." CCACHE_NOHASHDIR=1
jobs=$(nproc 2>/dev/null || echo 2)
if [ ! -f build-fuzz/build.ninja ]; then
  cmake -S . -B build-fuzz -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo \
    -DCMAKE_CXX_COMPILER=clang++ -DQUELLORA_FUZZ=ON
fi
cmake --build build-fuzz -j"$jobs"

work=$(mktemp -d "${TMPDIR:-/tmp}/quellora-fuzz.XXXXXX")
trap 'rm -rf "$work"' EXIT
mkdir -p build-fuzz/crashes
failed=()
for target in csv xlsx reportlayout; do
  mkdir "$work/$target"
  cp fuzz/corpus/"$target"/* "$work/$target/"
  log=build-fuzz/fuzz_$target.log
  # Workbooks need room for a few parts; 64 KB is plenty to reach every branch.
  if (cd "$work" && "$OLDPWD/build-fuzz/fuzz/fuzz_$target" -max_total_time="$seconds" -max_len=65536 \
        -timeout=10 -rss_limit_mb=2048 -print_final_stats=1 "${seed[@]}" \
        -artifact_prefix="$OLDPWD/build-fuzz/crashes/$target-" "$work/$target") >"$log" 2>&1; then
    echo "fuzz_$target: $(grep -m1 '^Done' "$log"), $(grep -m1 'new_units_added' "$log" | tr -s ' \t' ' ')"
  else
    tail -40 "$log" >&2
    failed+=("fuzz_$target")
  fi
done
if [ ${#failed[@]} -gt 0 ]; then
  echo "Fuzzing found faults in: ${failed[*]} (inputs in build-fuzz/crashes/)" >&2
  exit 1
fi
