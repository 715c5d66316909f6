#!/usr/bin/env bash
# Starts the real program under Xvfb several times and reports, per run, the time from launch
# until the main window is mapped and the peak memory (maximum resident set, /usr/bin/time).
# Usage: bench/startup.sh [runs]   (default 5; builds the release program first)
#
# The map is seen in the X server's event stream (xev), not by polling, so that measuring
# spawns no processes while the program starts.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
runs=${1:-5}
"$root/scripts/setup.sh"

build="$root/build/release"
cmake -S "$root" -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=Release -DSORVANTA_WITH_BENCH=OFF >/dev/null
cmake --build "$build" --parallel "$(nproc)" --target sorvanta >/dev/null
program="$build/bin/sorvanta"

work=$(mktemp -d)
xvfb_pid=""
xev_pid=""
cleanup() {
    [ -n "$xev_pid" ] && kill "$xev_pid" 2>/dev/null || true
    [ -n "$xvfb_pid" ] && kill "$xvfb_pid" 2>/dev/null || true
    rm -rf "$work"
}
trap cleanup EXIT

# A display of our own, so that nothing else on it can be mistaken for the main window.
display=""
for n in $(seq 90 120); do
    if [ ! -e "/tmp/.X11-unix/X$n" ] && [ ! -e "/tmp/.X$n-lock" ]; then display=":$n"; break; fi
done
[ -n "$display" ] || { echo "no free X display" >&2; exit 1; }
Xvfb "$display" -screen 0 1280x800x24 -nolisten tcp >/dev/null 2>&1 &
xvfb_pid=$!
export DISPLAY=$display
for _ in $(seq 100); do xwininfo -root >/dev/null 2>&1 && break; sleep 0.05; done

ms_since() { # start in $EPOCHREALTIME form; a builtin clock, so reading it spawns nothing
    local now=$EPOCHREALTIME
    echo $(((${now/./} - ${1/./}) / 1000))
}

printf '%-4s %12s %12s\n' run "shown (ms)" "peak (MB)"
total_ms=0
worst_kb=0
for run in $(seq "$runs"); do
    mkfifo "$work/events.$run"
    stdbuf -oL xev -root -event substructure >"$work/events.$run" &
    xev_pid=$!
    exec 3<"$work/events.$run"
    sleep 0.3 # xev has subscribed

    start=$EPOCHREALTIME
    /usr/bin/time -f '%M' -o "$work/time.$run" "$program" 2>/dev/null &
    time_pid=$!
    shown_ms=""
    map_ms=""
    while IFS= read -r -t 10 line <&3; do
        case $line in
        MapNotify*) map_ms=$(ms_since "$start") ;;
        *"window 0x"*"override"*)
            if [ -n "$map_ms" ]; then
                id=${line#*window }
                id=${id%%,*}
                if xwininfo -id "$id" 2>/dev/null | grep -q '"Sorvanta 3.1"'; then
                    shown_ms=$map_ms
                    break
                fi
                map_ms=""
            fi
            ;;
        esac
    done
    exec 3<&-
    kill "$xev_pid" 2>/dev/null || true
    wait "$xev_pid" 2>/dev/null || true
    xev_pid=""

    # Let the program settle for a moment, so that the peak includes the main window's first paint.
    sleep 0.5
    program_pid=$(pgrep -P "$time_pid" || true)
    [ -n "$program_pid" ] && kill "$program_pid"
    wait "$time_pid" 2>/dev/null || true
    peak_kb=$(grep -E '^[0-9]+$' "$work/time.$run" | tail -1)
    [ -n "$shown_ms" ] || { echo "run $run: the main window did not appear" >&2; exit 1; }
    printf '%-4s %12s %12s\n' "$run" "$shown_ms" "$((peak_kb / 1024))"
    total_ms=$((total_ms + shown_ms))
    [ "$peak_kb" -gt "$worst_kb" ] && worst_kb=$peak_kb
done
printf 'mean time to main window: %d ms; highest peak memory: %d MB\n' \
    $((total_ms / runs)) $((worst_kb / 1024))
