#!/usr/bin/env python3
"""Speed of the Python module: a run through Python against the same run in C++, and a
sweep of 1000 default cases on one and on two threads. A benchmark, not a test: it prints
figures and asserts nothing.

    PYTHONPATH=build/python /usr/bin/python3 bench/python_speed.py \
        [--bench build/bench/bench_scripting] [--repetitions 15]

The C++ figures come from bench_scripting (Google Benchmark): RunModel/Default converts the
default field texts, checks them, marches and copies the records out, which is everything
vellmar.run() does below Python. Both wall-clock time and processor time are given: on a
machine shared with other work the processor time of a single-threaded call is the steadier
measure, while a speed-up needs the wall clock and two idle cores. The load average is
printed with the figures.
"""

import argparse
import concurrent.futures
import json
import os
import pathlib
import subprocess
import time

import vellmar


def cpp_figures(bench, repetitions):
    """Minimum real and processor time [s] per iteration of each benchmark."""
    completed = subprocess.run(
        [str(bench), "--benchmark_filter=RunModel/Default|SimulateFlow/Default",
         f"--benchmark_repetitions={repetitions}", "--benchmark_format=json",
         "--benchmark_min_time=0.2"],
        capture_output=True, text=True, check=True)
    figures = {}
    for run in json.loads(completed.stdout)["benchmarks"]:
        if run.get("run_type") != "iteration":
            continue
        scale = {"ns": 1e-9, "us": 1e-6, "ms": 1e-3, "s": 1.0}[run["time_unit"]]
        real, cpu = run["real_time"] * scale, run["cpu_time"] * scale
        best = figures.setdefault(run["run_name"], [real, cpu])
        best[0], best[1] = min(best[0], real), min(best[1], cpu)
    return figures


def python_run_figures(repetitions, seconds=0.2):
    """Minimum real and processor time [s] per vellmar.run() with the defaults."""
    vellmar.run()
    start = time.perf_counter()
    vellmar.run()
    number = max(1, int(seconds / max(time.perf_counter() - start, 1e-6)))
    best_real = best_cpu = float("inf")
    for _ in range(repetitions):
        real0, cpu0 = time.perf_counter(), time.process_time()
        for _ in range(number):
            vellmar.run()
        best_real = min(best_real, (time.perf_counter() - real0) / number)
        best_cpu = min(best_cpu, (time.process_time() - cpu0) / number)
    return best_real, best_cpu


def best_of(repetitions, call):
    best = float("inf")
    for _ in range(repetitions):
        start = time.perf_counter()
        call()
        best = min(best, time.perf_counter() - start)
    return best


def pool_sweep(threads, cases):
    with concurrent.futures.ThreadPoolExecutor(threads) as pool:
        return [r.pressure_drop[-1] for r in pool.map(lambda _: vellmar.run(), range(cases))]


def main():
    default_bench = pathlib.Path(vellmar.__file__).resolve().parent.parent / "bench" / \
        "bench_scripting"
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument("--bench", default=default_bench, type=pathlib.Path)
    parser.add_argument("--repetitions", type=int, default=15)
    parser.add_argument("--sweep-repetitions", type=int, default=5)
    args = parser.parse_args()

    print(f"processors available: {len(os.sched_getaffinity(0))}; "
          f"load average before: {' '.join(f'{x:.2f}' for x in os.getloadavg())}")

    cpp = cpp_figures(args.bench, args.repetitions)
    py_real, py_cpu = python_run_figures(args.repetitions)
    model_real, model_cpu = cpp["RunModel/Default"]
    march_real, march_cpu = cpp["SimulateFlow/Default"]
    print("\nOne default run (20 x 50), best of "
          f"{args.repetitions}:            wall [us]   processor [us]")
    print(f"  C++ SimulateFlow (the march alone)   {march_real * 1e6:10.1f} {march_cpu * 1e6:12.1f}")
    print(f"  C++ RunModel (texts, checks, march)  {model_real * 1e6:10.1f} {model_cpu * 1e6:12.1f}")
    print(f"  Python vellmar.run()                 {py_real * 1e6:10.1f} {py_cpu * 1e6:12.1f}")
    print(f"  Python overhead over RunModel: {100 * (py_real / model_real - 1):+.1f} % wall, "
          f"{100 * (py_cpu / model_cpu - 1):+.1f} % processor (target at most 5 %)")

    cases = [2.5] * 1000
    sweep = {threads: best_of(args.sweep_repetitions,
                              lambda t=threads: vellmar.sweep(flow_rate=cases, threads=t,
                                                              as_frame=False))
             for threads in (1, 2)}
    pool = {threads: best_of(args.sweep_repetitions, lambda t=threads: pool_sweep(t, 1000))
            for threads in (1, 2)}
    print(f"\n1000 default cases, best of {args.sweep_repetitions} (wall clock):")
    print(f"  vellmar.sweep        1 thread {sweep[1]:7.3f} s, 2 threads {sweep[2]:7.3f} s, "
          f"speed-up {sweep[1] / sweep[2]:.2f} (target at least 1.7)")
    print(f"  ThreadPoolExecutor   1 thread {pool[1]:7.3f} s, 2 threads {pool[2]:7.3f} s, "
          f"speed-up {pool[1] / pool[2]:.2f}")
    print(f"\nload average after: {' '.join(f'{x:.2f}' for x in os.getloadavg())}")


if __name__ == "__main__":
    main()
