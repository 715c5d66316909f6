#!/usr/bin/env bash
# Installs what is missing, makes a release build and starts the program from its own folder.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
"$root/scripts/setup.sh"

build="$root/build/release"
cmake -S "$root" -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=Release -DSORVANTA_WITH_BENCH=OFF >/dev/null
cmake --build "$build" --parallel "$(nproc)" --target sorvanta

exec "$build/bin/sorvanta" "$@"
