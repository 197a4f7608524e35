#!/usr/bin/env bash
# Builds the libFuzzer targets with clang (address and undefined-behaviour sanitizers) and
# runs each for a bounded time. A crash, a sanitizer report or a violated property fails.
#   fuzz/run.sh [SECONDS_PER_TARGET]     (default 25; the build tree is build-fuzz)
set -euo pipefail
cd "$(dirname "$0")/.."
seconds=${1:-25}
out=build-fuzz
mkdir -p "$out"

flags=(-std=c++20 -O1 -g -Isrc -Wall -Wextra -Werror
       -fno-fast-math -ffp-contract=off -fno-finite-math-only
       -fsanitize=fuzzer,address,undefined -fno-sanitize-recover=all -fno-omit-frame-pointer)

build() {
    local target=$1
    shift
    clang++ "${flags[@]}" "fuzz/$target.cpp" "$@" -o "$out/$target"
}
build fuzz_convert src/kernels/Convert.cpp src/kernels/FloatFault.cpp
build fuzz_fixed_text src/report/FixedText.cpp
build fuzz_result_reader src/report/ResultReader.cpp src/report/ResultCsv.cpp src/files/InputFile.cpp
build fuzz_flow_data src/fit/FlowData.cpp src/files/InputFile.cpp
build fuzz_quantity src/units/QuantityParse.cpp src/units/QuantityFormat.cpp \
    src/units/QuantityTable.cpp src/units/UnitExpression.cpp src/units/UnitTable.cpp \
    src/kernels/Convert.cpp src/kernels/FloatFault.cpp
# toml++ comes as Debian's shared library, built without the fuzzer's instrumentation.
# Every law, and the material room but its library (which finds folders, not texts).
mapfile -t laws < <(ls src/laws/*.cpp)
mapfile -t materials < <(ls src/material/*.cpp | grep -v MaterialLibrary)
build fuzz_material_file "${materials[@]}" "${laws[@]}" \
    src/files/InputFile.cpp src/files/OutputFile.cpp src/files/TomlText.cpp \
    -DTOML_HEADER_ONLY=0 -DTOML_SHARED_LIB=1 -ltomlplusplus

run() {
    local target=$1
    shift
    local corpus="$out/corpus-$target"
    mkdir -p "$corpus"
    echo "-- $target for ${seconds}s"
    "$out/$target" -max_total_time="$seconds" -timeout=10 -rss_limit_mb=1024 \
        -print_final_stats=1 -artifact_prefix="$out/$target-" "$@" "$corpus" \
        2> "$out/$target.log" || { tail -n 40 "$out/$target.log"; exit 1; }
    grep -E '^stat::number_of_executed_units|^Done' "$out/$target.log" || true
}
run fuzz_convert -dict=fuzz/convert.dict -max_len=64
run fuzz_fixed_text -max_len=17
run fuzz_quantity -dict=fuzz/quantity.dict -max_len=160
# Seeded with a whole result file, so that mutations start past the first line.
mkdir -p "$out/corpus-fuzz_result_reader"
cp tests/data/run_2x2.txt "$out/corpus-fuzz_result_reader/seed-run_2x2.txt"
cp tests/data/run_2x2_cross_wlf.txt "$out/corpus-fuzz_result_reader/seed-run_2x2_cross_wlf.txt"
run fuzz_result_reader -max_len=4096
# Seeded with the example files.
mkdir -p "$out/corpus-fuzz_flow_data" "$out/corpus-fuzz_material_file"
cp examples/data/*.csv "$out/corpus-fuzz_flow_data/"
cp examples/materials/*.toml "$out/corpus-fuzz_material_file/"
run fuzz_flow_data -max_len=2048
run fuzz_material_file -max_len=2048
