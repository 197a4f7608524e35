#!/usr/bin/env python3
"""A sweep over flow rate and wall temperature, saved as a plot.

Runs the default tube and fluid at eight flow rates and three wall temperatures, all cases in
parallel, and plots the outlet pressure drop and the outlet bulk temperature against the flow
rate, one curve per wall temperature, with the temperature profiles across the outlet of the
middle wall temperature beside them.

    PYTHONPATH=build/python python3 examples/sweep.py --output sweep.png
"""

import argparse

import matplotlib

matplotlib.use("Agg")  # draws into files; no display needed
import matplotlib.pyplot as plt  # noqa: E402
import numpy  # noqa: E402

import vellmar  # noqa: E402

FLOW_RATES = numpy.linspace(0.5, 4.0, 8)  # [cm3/s]
WALL_TEMPERATURES = [290.0, 300.0, 310.0]  # [degC]


def main():
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument("--output", default="sweep.png", help="the plot's file (PNG, PDF, SVG)")
    parser.add_argument("--threads", type=int, default=None,
                        help="worker threads (default: one per processor)")
    args = parser.parse_args()

    # One row per case: the inputs, the outlet pressure drop [gf/cm2] and bulk temperature
    # [degC]. as_frame=False gives a list of dicts whether or not pandas is installed.
    rows = vellmar.sweep({"layers": 20, "length_divisions": 100}, threads=args.threads,
                         wall_temperature=WALL_TEMPERATURES, flow_rate=FLOW_RATES,
                         as_frame=False)

    figure, (pressure, bulk, profile) = plt.subplots(1, 3, figsize=(13, 4), layout="constrained")
    for wall in WALL_TEMPERATURES:
        curve = [row for row in rows if row["wall_temperature"] == wall]
        q = [row["flow_rate"] for row in curve]
        pressure.plot(q, [row["pressure_drop"] for row in curve], "o-", label=f"wall {wall:g} °C")
        bulk.plot(q, [row["bulk_temperature"] for row in curve], "o-", label=f"wall {wall:g} °C")
    pressure.set(xlabel="flow rate [cm³/s]", ylabel="outlet pressure drop [gf/cm²]")
    bulk.set(xlabel="flow rate [cm³/s]", ylabel="outlet bulk temperature [°C]")

    # Whole results, for the profiles: runs release the interpreter's lock, so a thread
    # pool would run these in parallel too.
    for q in FLOW_RATES[::3]:
        result = vellmar.run(flow_rate=q, wall_temperature=WALL_TEMPERATURES[1],
                             layers=20, length_divisions=100)
        profile.plot(result.r / result.r[-1], result.temperature[-1], label=f"Q = {q:g} cm³/s")
    profile.set(xlabel="r / R", ylabel=f"outlet temperature [°C], wall {WALL_TEMPERATURES[1]:g} °C")
    for axes in (pressure, bulk, profile):
        axes.grid(True, alpha=0.3)
        axes.legend()

    figure.savefig(args.output, dpi=100)
    print(f"{len(rows)} cases; plot saved to {args.output}")


if __name__ == "__main__":
    main()
