#!/usr/bin/env bash
# Installs every Debian package that building, running and testing Sorvanta needs
# (xchm shows help.chm, Liberation fonts stand in for Times New Roman and Arial, WenQuanYi Micro Hei
# shows Japanese, Chinese and Korean lines,
# x11-utils lets bench/startup.sh see the main window appear, gstreamer1.0-tools makes the media
# that the player's and the timing window's Qt tests and the benchmarks play (the H.264 video of
# the benchmarks with gstreamer1.0-plugins-ugly), pulseaudio is the sound server the player's tests
# also run through, libclang-rt-dev holds the runtimes of the sanitizers and of libFuzzer, which
# clang only recommends, locales holds the sources from which test.sh makes the German locale that
# tests run in).
# Does nothing when all of them are present already.
set -euo pipefail

packages=(
  cmake ninja-build g++ clang libclang-rt-dev pkg-config
  qt6-base-dev libqt6opengl6-dev qt6-qpa-plugins libmpv-dev libgl1-mesa-dri
  gstreamer1.0-plugins-base gstreamer1.0-plugins-good gstreamer1.0-plugins-ugly gstreamer1.0-tools
  libgtest-dev libgmock-dev libbenchmark-dev
  fp-utils xvfb xauth xdg-utils imagemagick time pulseaudio locales
  xchm fonts-liberation fonts-wqy-microhei x11-utils
  # The F9/F10 hotkeys read the X server's keyboard through libxcb and its input extension; the X11
  # tests press keys in a window of their own through Xlib and XTest.
  libxcb1-dev libxcb-xinput-dev libx11-dev libxtst-dev
)

missing=()
for p in "${packages[@]}"; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q 'install ok installed' || missing+=("$p")
done
[ ${#missing[@]} -eq 0 ] && exit 0

sudo=""
[ "$(id -u)" -eq 0 ] || sudo="sudo"
export DEBIAN_FRONTEND=noninteractive
$sudo apt-get update -qq
$sudo apt-get install -y -qq --no-install-recommends "${missing[@]}"
