#!/usr/bin/env bash
# Installs what is missing, builds everything and runs every test; then builds and runs the whole
# suite once more under AddressSanitizer and UndefinedBehaviorSanitizer, and runs each fuzz target
# for a few seconds. Any report of a sanitizer or a fuzz target fails the run.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
"$root/scripts/setup.sh"

build="$root/build/test"
cmake -S "$root" -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo >/dev/null
cmake --build "$build" --parallel "$(nproc)"

# A German locale, whose numbers have a decimal comma, as many users' desktops have: the player's
# tests through the sound server and the whole suite under the sanitizers run in it, and the tests
# of numbers switch to it themselves in every run. Where the machine has none, it is made into the
# build, no root needed, and named by LOCPATH for the tests. glibc then looks for every locale in
# that folder and in the folders of /usr/lib/locale (where Debian keeps C.UTF-8), though no more in
# the locale archive.
german=de_DE.UTF-8
locales=()
if [ "$(LC_ALL=$german locale charmap 2>/dev/null)" != UTF-8 ]; then
  made="$root/build/locale"
  if [ ! -d "$made/$german" ]; then
    rm -rf "$made/$german.new"
    mkdir -p "$made"
    # localedef exits with 1 after mere warnings about the locale's sources, the locale made all
    # the same; whether it can be had is checked below.
    localedef -i de_DE -f UTF-8 "$made/$german.new" || true
    [ ! -f "$made/$german.new/LC_CTYPE" ] || mv "$made/$german.new" "$made/$german"
  fi
  locales=(LOCPATH="$made")
  [ "$(env "${locales[@]}" LC_ALL=$german locale charmap 2>/dev/null)" = UTF-8 ] ||
    { echo "the locale $german could not be made in $made" >&2; exit 1; }
fi

# The Qt tests draw off screen and play through libmpv of their own accord; the X11 tests
# (test_x11) start an Xvfb display of their own each, so that the keys they press reach no other
# test. A test that hangs fails after five minutes instead of holding the run.
env "${locales[@]}" ctest --test-dir "$build" --output-on-failure --timeout 300 \
    --parallel "$(nproc)"

# The player's tests once more through a sound server of their own, whose one sink plays into
# nothing (the run above had none, so the player's own silent output timed playback), and in the
# German locale. The sink doesn't rewind: an idle null sink that does holds a new stream's first
# second of sound back.
sound=$(mktemp -d)
PULSE_RUNTIME_PATH=$sound pulseaudio --daemonize=no -n --exit-idle-time=-1 \
    --load="module-null-sink sink_name=silent norewinds=1" --load=module-native-protocol-unix \
    >"$sound/log" 2>&1 &
sound_pid=$!
trap 'kill $sound_pid 2>/dev/null || true; rm -rf "$sound"' EXIT
for _ in $(seq 100); do [ -S "$sound/native" ] && break; sleep 0.05; done
[ -S "$sound/native" ] || { cat "$sound/log"; echo "the sound server did not start" >&2; exit 1; }
env "${locales[@]}" PULSE_RUNTIME_PATH="$sound" LC_ALL=$german "$build/tests/test_qt" \
    --gtest_filter='MediaPlayerTest.*' --gtest_brief=1
kill $sound_pid

# The sanitizer build holds the test programs and the fuzz targets (scripts/fuzz.sh); its tests run
# in the German locale.
"$root/scripts/fuzz.sh" --build
env "${locales[@]}" LC_ALL=$german ctest --test-dir "$root/build/sanitize" --output-on-failure \
    --timeout 300 --parallel "$(nproc)"

seconds=${SORVANTA_FUZZ_SECONDS:-5}
for target in $("$root/scripts/fuzz.sh" --list); do
  log="$root/build/sanitize/fuzz/$target.log"
  if ! "$root/scripts/fuzz.sh" "$target" "$seconds" >"$log" 2>&1; then
    cat "$log"
    echo "fuzz target $target failed; its input is in build/sanitize/fuzz/findings/$target/" >&2
    exit 1
  fi
  echo "fuzz $target: $(grep -o 'stat::number_of_executed_units: *[0-9]*' "$log" | grep -o '[0-9]*$') inputs in ${seconds} s"
done
