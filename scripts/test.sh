#!/usr/bin/env bash
# Installs what is missing, builds everything, and runs every test: the release build
# (GUI tests offscreen), the Python module's tests, the sanitizer build of the core, the
# concurrent runs under the thread sanitizer, and the fuzz targets.
set -euo pipefail
cd "$(dirname "$0")/.."
export QT_QPA_PLATFORM=offscreen
bash scripts/install-deps.sh
jobs=$(nproc)

echo "== Release build and tests"
bash scripts/build.sh build -DCMAKE_BUILD_TYPE=Release -DVELLMAR_WERROR=ON \
    -DPython3_EXECUTABLE=/usr/bin/python3
(cd build && ctest --output-on-failure -j "$jobs")

echo "== Work of the accurate default run (counts against their budget; not a timing)"
build/bench/bench_accurate_counts

echo "== Python module (Debian's python3 and pytest, the module of the release build)"
PYTHONDONTWRITEBYTECODE=1 PYTHONPATH="$PWD/build/python" VELLMAR_RUN="$PWD/build/src/cli/vellmar-run" \
    /usr/bin/python3 -m pytest -q -p no:cacheprovider tests/python

echo "== Sanitizer build (address + undefined) and core tests"
bash scripts/build.sh build-sanitize -DCMAKE_BUILD_TYPE=RelWithDebInfo -DVELLMAR_SANITIZE=ON \
    -DVELLMAR_BUILD_GUI=OFF -DVELLMAR_BUILD_BENCH=OFF -DVELLMAR_BUILD_PYTHON=OFF \
    -DVELLMAR_WERROR=ON
(cd build-sanitize && ctest --output-on-failure -j "$jobs")

echo "== Thread sanitizer: runs on two threads at once"
# Only the core and the one test program, in a tree of their own.
mkdir -p build-tsan
cmake -S . -B build-tsan -DCMAKE_BUILD_TYPE=RelWithDebInfo -DVELLMAR_BUILD_GUI=OFF \
    -DVELLMAR_BUILD_BENCH=OFF -DVELLMAR_BUILD_PYTHON=OFF -DVELLMAR_WERROR=ON \
    -DCMAKE_CXX_FLAGS=-fsanitize=thread -DCMAKE_EXE_LINKER_FLAGS=-fsanitize=thread \
    > build-tsan/configure.log 2>&1 || { cat build-tsan/configure.log; exit 1; }
cmake --build build-tsan -j "$jobs" --target app_tests
TSAN_OPTIONS="halt_on_error=1 abort_on_error=0 exitcode=66" build-tsan/tests/app_tests \
    --gtest_filter='ConcurrentRuns.*'

if [ -x fuzz/run.sh ] || [ -f fuzz/run.sh ]; then
    echo "== Fuzzing"
    bash fuzz/run.sh
fi
