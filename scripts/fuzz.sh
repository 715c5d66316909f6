#!/usr/bin/env bash
# Runs one fuzz target for a bounded time:
#   scripts/fuzz.sh TARGET SECONDS [libFuzzer options...]
#   scripts/fuzz.sh --list     names the targets
#   scripts/fuzz.sh --build    configures and builds the whole sanitizer build
# The sanitizer build (build/sanitize) is made with clang under AddressSanitizer and
# UndefinedBehaviorSanitizer; it holds the test programs and the fuzz targets. A target's corpus
# grows in build/sanitize/fuzz/corpus/TARGET from run to run, starting from the fixtures copied to
# build/sanitize/fuzz/seeds/TARGET; an input that breaks it is saved in
# build/sanitize/fuzz/findings/TARGET/ and the run fails.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
build="$root/build/sanitize"

configure() {
  cmake -S "$root" -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo \
    -DCMAKE_CXX_COMPILER=clang++ -DSORVANTA_SANITIZE=ON -DSORVANTA_FUZZ=ON \
    -DSORVANTA_WITH_BENCH=OFF >/dev/null
}

case "${1:-}" in
  --list)
    [ -f "$build/fuzz/targets.txt" ] || configure
    cat "$build/fuzz/targets.txt"
    exit 0 ;;
  --build)
    configure
    flock "$build/.build.lock" cmake --build "$build" --parallel "$(nproc)"
    exit 0 ;;
esac
if [ $# -lt 2 ]; then
  echo "usage: scripts/fuzz.sh TARGET SECONDS [libFuzzer options...] | --list | --build" >&2
  exit 2
fi
target=$1 seconds=$2
shift 2

[ -f "$build/CMakeCache.txt" ] || configure
if ! grep -qx -- "$target" "$build/fuzz/targets.txt"; then
  echo "no fuzz target named $target; scripts/fuzz.sh --list names them" >&2
  exit 2
fi
# Targets run side by side may start at once: one build at a time.
flock "$build/.build.lock" cmake --build "$build" --target "fuzz_$target"

corpus="$build/fuzz/corpus/$target"
findings="$build/fuzz/findings/$target"
mkdir -p "$corpus" "$findings"
export UBSAN_OPTIONS="print_stacktrace=1${UBSAN_OPTIONS:+:$UBSAN_OPTIONS}"
# The targets write and read files for every input: a folder in memory keeps that quick. It goes
# when the run ends, however the run ends.
tmp=/tmp
if [ -d /dev/shm ] && [ -w /dev/shm ]; then
  tmp=/dev/shm
fi
TMPDIR=$(mktemp -d "$tmp/sorvanta-fuzz-$target-XXXXXX")
export TMPDIR
trap 'rm -rf "$TMPDIR"' EXIT
trap 'exit 130' INT TERM
"$build/fuzz/fuzz_$target" -max_total_time="$seconds" -timeout=10 -rss_limit_mb=2048 \
  -max_len=16384 -print_final_stats=1 -dict="$root/tests/fuzz/formats.dict" \
  -artifact_prefix="$findings/" "$@" "$corpus" "$build/fuzz/seeds/$target"
