#!/usr/bin/env bash
# Saves pictures of the main window and of the completion dialog as docs/main-window.png and
# docs/finish-form.png, and the plots of a run with the default inputs as docs/plots.png.
# Builds the tools if needed (scripts/screenshots.sh [BUILD_DIR], default build) and draws on
# Qt's offscreen platform, so no display is needed.
set -euo pipefail
cd "$(dirname "$0")/.."
root=$(pwd)
build=${1:-build}
case $build in /*) ;; *) build=$root/$build ;; esac

if [ ! -f "$build/CMakeCache.txt" ]; then
    mkdir -p "$build"
    cmake -S . -B "$build" > "$build/configure.log" 2>&1 || { cat "$build/configure.log"; exit 1; }
fi
cmake --build "$build" --target vellmar-screenshot vellmar-run vellmar-plot -j "$(nproc)"
tool=$build/src/gui/vellmar-screenshot

# The file controls show the current directory: a small study directory with a result
# file in it, always at the same place so that the pictures come out the same every time.
scratch=${TMPDIR:-/tmp}/vellmar-doc
rm -rf "$scratch"
trap 'rm -rf "$scratch"' EXIT
study=$scratch/tube-study
mkdir -p "$study/die-a" "$study/die-b"
: > "$study/result.txt"
: > "$study/notes.txt"

mkdir -p "$root/docs"
(cd "$study" && QT_QPA_PLATFORM=offscreen LC_ALL=C.UTF-8 "$tool" --screenshot "$root/docs")

# The plots of a run with the default inputs.
mkdir -p "$scratch/run"
(cd "$scratch/run" && "$build/src/cli/vellmar-run" > /dev/null &&
    QT_QPA_PLATFORM=offscreen LC_ALL=C.UTF-8 "$build/src/gui/vellmar-plot" result.txt \
        --png "$root/docs/plots.png")
