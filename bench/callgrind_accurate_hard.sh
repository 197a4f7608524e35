#!/usr/bin/env bash
# Instructions of the accurate solution on each case of bench_accurate_hard, counted by
# callgrind inside SolveAccurate only (for machines whose processor counter is hidden).
# Not part of the tests.
#
#     bash bench/callgrind_accurate_hard.sh [build dir] [case ...]
set -euo pipefail
build=${1:-build}
shift || true
program="$build/bench/bench_accurate_hard"
cases=("$@")
if [ ${#cases[@]} -eq 0 ]; then
    cases=(default cold-wall long-tube cut-off viscous-heating short-tube)
fi
out=$(mktemp -d)
trap 'rm -rf "$out"' EXIT
printf '%-16s %7s %14s\n' case tol instructions
for c in "${cases[@]}"; do
    for tol in 1e-4 1e-5 1e-7; do
        valgrind --tool=callgrind --toggle-collect='vellmar::SolveAccurate(*' \
            --callgrind-out-file="$out/cg" "$program" "$c" "$tol" > /dev/null 2>&1
        total=$(sed -n 's/^summary: //p' "$out/cg")
        printf '%-16s %7s %14s\n' "$c" "$tol" "$total"
    done
done
