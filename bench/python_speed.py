#!/usr/bin/env python3
"""Speed of the Python module: a run through Python against the same run in C++, and a
sweep of 1000 default cases on one and on two threads. A benchmark, not a test: it prints
figures and asserts nothing.

    PYTHONPATH=build/python /usr/bin/python3 bench/python_speed.py \
        [--bench build/bench/bench_scripting] [--repetitions 15] [--callgrind]

The C++ figures come from bench_scripting (Google Benchmark): RunModel/Default converts the
default field texts, checks them, marches and copies the records out, which is everything
vellmar.run() does below Python. Both wall-clock time and processor time are given: on a
machine shared with other work the processor time of a single-threaded call is the steadier
measure, while a speed-up needs the wall clock and two idle cores. The load average is
printed with the figures. --callgrind adds the repeatable measure: instructions per run,
counted by valgrind, in C++ and through Python.

Linux shares the processors between sessions (autogroups) before threads: while another
session keeps the machine busy, this one gets its share whatever its thread count, and no
speed-up shows. As root, `echo -20 > /proc/self/autogroup` before the run (and 0 after)
gives the session the processors for the seconds the benchmark takes.
"""

import argparse
import concurrent.futures
import json
import os
import pathlib
import re
import subprocess
import sys
import time

import vellmar


def cpp_figures(bench, repetitions):
    """Minimum real and processor time [s] per iteration of each benchmark."""
    completed = subprocess.run(
        [str(bench), "--benchmark_filter=RunModel/Default$|SimulateFlow/Default$",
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
    """Minimum wall-clock and processor time [s] of `call` (all threads of the process)."""
    best_real = best_cpu = float("inf")
    for _ in range(repetitions):
        real0, cpu0 = time.perf_counter(), time.process_time()
        call()
        best_real = min(best_real, time.perf_counter() - real0)
        best_cpu = min(best_cpu, time.process_time() - cpu0)
    return best_real, best_cpu


def instructions(command, env=None):
    """Instructions that valgrind's callgrind counts for a whole command."""
    completed = subprocess.run(["valgrind", "--tool=callgrind", "--callgrind-out-file=/dev/null"]
                               + command, capture_output=True, text=True, check=True, env=env)
    return int(re.search(r"Collected : (\d+)", completed.stderr).group(1))


def instructions_per_run(bench):
    """Instructions of one default run in C++ (RunModel) and through vellmar.run(): the
    difference between 21 runs and one, over 20."""
    cpp = [instructions([str(bench), f"--benchmark_filter=RunModel/Default/x{n}/"])
           for n in (1, 21)]
    # A fixed hash seed: the interpreter's own work then repeats to the instruction.
    env = dict(os.environ, PYTHONHASHSEED="0",
               PYTHONPATH=str(pathlib.Path(vellmar.__file__).resolve().parent))
    python = [instructions([sys.executable, "-c",
                            f"import vellmar\nfor _ in range({n}): vellmar.run()"], env)
              for n in (1, 21)]
    return (cpp[1] - cpp[0]) / 20, (python[1] - python[0]) / 20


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
    parser.add_argument("--callgrind", action="store_true",
                        help="also count instructions per run with valgrind")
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
    if args.callgrind:
        cpp_count, python_count = instructions_per_run(args.bench)
        print(f"  instructions per run (callgrind): C++ RunModel {cpp_count:,.0f}, "
              f"vellmar.run() {python_count:,.0f}: {100 * (python_count / cpp_count - 1):+.2f} %")

    cases = [2.5] * 1000
    sweep = {threads: best_of(args.sweep_repetitions,
                              lambda t=threads: vellmar.sweep(flow_rate=cases, threads=t,
                                                              as_frame=False))
             for threads in (1, 2)}
    # The part of a sweep that no thread shares: the texts of the cases and the rows of the
    # table, made under the interpreter's lock. Refused cases cost no march.
    serial = best_of(args.sweep_repetitions,
                        lambda: vellmar.sweep(flow_rate=[0.0] * 1000, threads=1,
                                              errors="record", as_frame=False))
    pool = {threads: best_of(args.sweep_repetitions, lambda t=threads: pool_sweep(t, 1000))
            for threads in (1, 2)}
    print(f"\n1000 default cases, best of {args.sweep_repetitions}:     wall [s]  processor [s]")
    for threads in (1, 2):
        print(f"  vellmar.sweep, {threads} thread{'s' if threads > 1 else ' '}          "
              f"{sweep[threads][0]:8.3f} {sweep[threads][1]:10.3f}")
    for threads in (1, 2):
        print(f"  ThreadPoolExecutor, {threads} thread{'s' if threads > 1 else ' '}     "
              f"{pool[threads][0]:8.3f} {pool[threads][1]:10.3f}")
    print(f"  serial part of a sweep           {serial[0]:8.3f} {serial[1]:10.3f}")
    print(f"  measured speed-up, 2 threads: vellmar.sweep {sweep[1][0] / sweep[2][0]:.2f}, "
          f"ThreadPoolExecutor {pool[1][0] / pool[2][0]:.2f} (target at least 1.7)")
    # On a machine shared with other work the wall clock of two threads depends on what
    # else runs. The processor times say what two idle cores would give: the serial part
    # once, the rest of the two threads' processor time shared between them.
    one, two, alone = sweep[1][1], sweep[2][1], serial[1]
    expected = one / (alone + (two - alone) / 2)
    print(f"  processor time with 2 threads / 1 thread: {two / one:.3f}; speed-up on two idle "
          f"cores by Amdahl's law: {expected:.2f}")
    print(f"\nload average after: {' '.join(f'{x:.2f}' for x in os.getloadavg())}")


if __name__ == "__main__":
    main()
