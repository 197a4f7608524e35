#!/usr/bin/env bash
# Installs what is missing, builds everything, and runs every test: the release build
# (GUI tests offscreen), the sanitizer build of the core, and the fuzz targets.
set -euo pipefail
cd "$(dirname "$0")/.."
export QT_QPA_PLATFORM=offscreen
bash scripts/install-deps.sh
jobs=$(nproc)

echo "== Release build and tests"
bash scripts/build.sh build -DCMAKE_BUILD_TYPE=Release -DVELLMAR_WERROR=ON
(cd build && ctest --output-on-failure -j "$jobs")

echo "== Sanitizer build (address + undefined) and core tests"
bash scripts/build.sh build-sanitize -DCMAKE_BUILD_TYPE=RelWithDebInfo -DVELLMAR_SANITIZE=ON \
    -DVELLMAR_BUILD_GUI=OFF -DVELLMAR_BUILD_BENCH=OFF -DVELLMAR_WERROR=ON
(cd build-sanitize && ctest --output-on-failure -j "$jobs")

if [ -x fuzz/run.sh ] || [ -f fuzz/run.sh ]; then
    echo "== Fuzzing"
    bash fuzz/run.sh
fi
