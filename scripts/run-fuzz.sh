#!/usr/bin/env bash
# Runs every fuzz target in a build tree for a bounded time; fails on a finding.
set -euo pipefail
build=${1:-build-fuzz}
seconds=${2:-60}
shopt -s nullglob
targets=("$build"/fuzz/fuzz_*)
ran=0
for t in "${targets[@]}"; do
  [ -f "$t" ] && [ -x "$t" ] || continue
  name=$(basename "$t")
  corpus="$build/fuzz/corpus-$name"
  mkdir -p "$corpus"
  args=("$corpus")
  seeds="fuzz/seeds/${name#fuzz_}"
  [ -d "$seeds" ] && args+=("$seeds")
  echo "run-fuzz: $name for ${seconds}s"
  log="$build/fuzz/$name.log"
  # The build makes every finding fatal; the options say so again for a
  # tree built without that, and give UBSan's findings a stack.
  if ! ASAN_OPTIONS=detect_leaks=1:halt_on_error=1 UBSAN_OPTIONS=halt_on_error=1:print_stacktrace=1 \
      "$t" -max_total_time="$seconds" -max_len=4096 \
      -rss_limit_mb=2048 -artifact_prefix="$build/fuzz/$name-" "${args[@]}" >"$log" 2>&1; then
    tail -n 40 "$log"
    echo "run-fuzz: $name found a fault" >&2
    exit 1
  fi
  tail -n 2 "$log"
  ran=$((ran + 1))
done
if [ "$ran" -eq 0 ]; then
  echo "run-fuzz: no fuzz targets in $build/fuzz" >&2
  exit 1
fi
