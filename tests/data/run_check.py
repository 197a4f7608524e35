#!/usr/bin/env python3
"""Independent re-computation of the whole-run result files in this folder, written from the
model's equations, not from the C++ sources: plain doubles throughout, Gaussian elimination
with partial pivoting for the energy system, Python's Decimal for the number texts.

    python3 run_check.py 2x2 | cmp - run_2x2.txt    default inputs, 2 layers, 2 divisions
    python3 run_check.py 5x7 | cmp - run_5x7.txt    5 layers, 7 divisions, wall at 330 ℃
    python3 run_check.py --check                    every run against its file

Prints the result file's bytes on standard output, and on standard error the unrounded
station values and the margins that make plain doubles enough: the smallest distance of a
printed number from a rounding boundary of its text, and of a tolerance test from its
threshold, each relative to the value. The program works at extended precision; the two
differ by some 1e-15, so any margin far above that prints alike.
"""
import math
import os
import sys
from decimal import Decimal, ROUND_HALF_EVEN, getcontext

getcontext().prec = 1200

PI, TWO_PI = 3.1415926, 6.2831852
MECHANICAL_EQUIVALENT = 42723.0  # gf·cm per cal

DEFAULTS = dict(D=0.4, L=10.0, Q=2.5, NR=20, NZ=50, ETA0=1.47, A=0.24, B=0.0156,
                AA=13740.0, BB=-24.86, RHO=1.2, CP=0.48, K=0.00052, TW=300.0, T0=280.0)
RUNS = {
    "2x2": dict(DEFAULTS, NR=2, NZ=2),
    # Five layers do not divide by four: the reported nodes are 1, 2, 3, 4, 6 and the
    # probe layers 2, 3, 4. Seven divisions make z a running sum of 10/7.
    "5x7": dict(DEFAULTS, NR=5, NZ=7, TW=330.0),
}

# Smallest margins met, for standard error.
margins = {"tolerance": math.inf, "text": math.inf}


def note_tolerance(value, threshold):
    margins["tolerance"] = min(margins["tolerance"], abs(value - threshold) / threshold)


def viscosity(run, t, gamma):
    at = math.exp(run["AA"] / (t + 273) + run["BB"])
    gs = at * gamma
    if gs < 1e-4:
        gs = 0.001
    x = run["B"] * gs
    f = math.log(x + math.sqrt(x * x + 1)) / x
    return (run["ETA0"] * f ** run["A"]) * at


def solve(m, rhs):
    """Gaussian elimination with partial pivoting on a dense copy; m and rhs from index 0."""
    n = len(rhs)
    a = [row[:] + [rhs[i]] for i, row in enumerate(m)]
    for col in range(n):
        pivot = max(range(col, n), key=lambda r: abs(a[r][col]))
        a[col], a[pivot] = a[pivot], a[col]
        for r in range(col + 1, n):
            f = a[r][col] / a[col][col]
            for c in range(col, n + 1):
                a[r][c] -= f * a[col][c]
    x = [0.0] * n
    for r in range(n - 1, -1, -1):
        x[r] = (a[r][n] - sum(a[r][c] * x[c] for c in range(r + 1, n))) / a[r][r]
    return x


def march(run):
    D, L, Q, NR, NZ = run["D"], run["L"], run["Q"], run["NR"], run["NZ"]
    RHO, CP, K, TW, T0 = run["RHO"], run["CP"], run["K"], run["TW"], run["T0"]
    r = D / 2.0
    dz, dr = L / NZ, r / NR
    n = NR + 1
    probes = (NR // 4 + 1, NR // 2 + 1, (3 * NR) // 4 + 1)
    rad = [0.0] + [(i - 1.0) * dr for i in range(1, n + 1)]
    rad[n] = r
    midrad = [0.0] + [(rad[i] + rad[i + 1]) / 2.0 for i in range(1, NR + 1)]
    temp = [0.0] + [T0] * n
    midtemp = [0.0] + [T0] * NR
    nominal = 4.0 * Q / (PI * r * r * r)
    eta_init = viscosity(run, T0, nominal)
    grad = 8.0 * eta_init * Q / (PI * r * r * r * r)
    step = 0.05 * grad
    centre = r * r * grad / (4.0 * eta_init)
    shear = [0.0] + [-(2.0 * centre / r) * (rad[i] / r) for i in range(1, n + 1)]
    midshear = [0.0] + [(shear[i] + shear[i + 1]) / 2.0 for i in range(1, NR + 1)]
    visc = [0.0] + [viscosity(run, midtemp[i], abs(midshear[i])) for i in range(1, NR + 1)]
    rows = []
    z = drop = drop_next = 0.0
    for j in range(1, NZ + 2):
        while True:  # passes
            hi_err, lo_err = -1.0, 1.0
            while True:  # pressure-gradient iterations
                u = [0.0] * (n + 1)
                for i in range(NR, 0, -1):
                    u[i] = (grad / (4.0 * visc[i])) * (rad[i + 1] + rad[i]) * dr + u[i + 1]
                midu = [0.0] + [(u[i] + u[i + 1]) / 2.0 for i in range(1, NR + 1)]
                ring = [0.0] * (NR + 1)
                flow = 0.0
                for i in range(1, NR + 1):
                    r1, r2, u1, u2 = rad[i], rad[i + 1], u[i], u[i + 1]
                    a = (u2 - u1) / (r2 - r1)
                    b = u2 - a * r2
                    ring[i] = TWO_PI * ((a / 3.0) * (r2 * r2 + r2 * r1 + r1 * r1) * dr
                                        + (b / 2.0) * (r2 + r1) * dr)
                    flow += ring[i]
                note_tolerance(abs((flow - Q) / Q), 0.003)
                if abs((flow - Q) / Q) <= 0.003:
                    break
                err = flow - Q
                if err > 0:
                    hi_err, hi_grad, stepped = err, grad, grad - step
                else:
                    lo_err, lo_grad, stepped = err, grad, grad + step
                if hi_err * lo_err < 0:
                    s = (hi_err - lo_err) / (hi_grad - lo_grad)
                    c = hi_err - s * hi_grad
                    grad = -c / s
                else:
                    grad = stepped
            h = dr
            shear = [0.0] * (n + 1)
            shear[2] = (-1.0 / (2.0 * h)) * (4.0 * u[1] - 4.0 * u[2])
            for k in range(3, n + 1):
                shear[k] = (-1.0 / (2.0 * h)) * (-3.0 * u[k] + 4.0 * u[k - 1] - u[k - 2])
            midshear = [0.0] + [(shear[i] + shear[i + 1]) / 2.0 for i in range(1, NR + 1)]
            new = [0.0] + [viscosity(run, midtemp[i], abs(midshear[i]))
                           for i in range(1, NR + 1)]
            changes = [abs((new[q] - visc[q]) / visc[q]) for q in probes]
            for change in changes:
                note_tolerance(change, 0.01)
            settled = all(change <= 0.01 for change in changes)
            visc = new
            if settled:
                break
        drop_next += grad * dz
        bulk = sum(ring[i] * midtemp[i] for i in range(1, NR + 1)) / flow
        rows.append((z, drop, bulk, temp[1:n + 1], u[1:n + 1]))
        drop = drop_next
        z += dz
        if j < NZ + 1:
            # c_i (T'_i - T_i) = k/2 (L'_i + L_i) + d_i at the NR nodes from the axis to the
            # node next to the wall, L the discrete radial Laplacian: the second difference
            # plus the forward difference over the layer's mid radius, with a mirror node and
            # no curvature term on the axis; the wall node is held at TW.
            m = [[0.0] * NR for _ in range(NR)]
            rhs = [0.0] * NR
            w = K / 2.0
            for i in range(1, NR + 1):
                c = RHO * CP * midu[i] / dz
                d = visc[i] * midshear[i] * midshear[i] / MECHANICAL_EQUIVALENT
                if i == 1:
                    # c (T'1 - T1) = w (2 (T'2 - T'1) + 2 (T2 - T1)) / dr² + d
                    m[0][0] = c + 2.0 * w / (dr * dr)
                    m[0][1] = -2.0 * w / (dr * dr)
                    rhs[0] = c * temp[1] + 2.0 * w * (temp[2] - temp[1]) / (dr * dr) + d
                    continue
                curv = 1.0 / (midrad[i] * dr)
                lower = w / (dr * dr)
                centre_w = -2.0 * w / (dr * dr) - w * curv
                upper = w / (dr * dr) + w * curv
                known = lower * temp[i - 1] + centre_w * temp[i] + upper * temp[i + 1]
                # c T'_i - (lower T'_(i-1) + centre_w T'_i + upper T'_(i+1)) = c T_i + known + d
                m[i - 1][i - 2] = -lower
                m[i - 1][i - 1] = c - centre_w
                rhs[i - 1] = c * temp[i] + known + d
                if i < NR:
                    m[i - 1][i] = -upper
                else:
                    rhs[i - 1] += upper * TW
            new_temp = solve(m, rhs)
            temp = [0.0] + new_temp + [TW]
            midtemp = [0.0] + [(temp[i] + temp[i + 1]) / 2.0 for i in range(1, NR + 1)]
    return rows


def fixed_text(v, p, d):
    p = min(max(p, 2), 18)
    if v == 0:
        digits, e, neg = "", 0, False
    else:
        neg = v < 0
        exact = Decimal(abs(v))
        e = exact.adjusted() + 1
        q = exact.scaleb(-e).quantize(Decimal(1).scaleb(-18), rounding=ROUND_HALF_EVEN)
        if q >= 1:
            q, e = q / 10, e + 1
        digits = str(q)[2:].ljust(18, "0")[:18]
        kept = min(e + d, p)
        if kept < 0:
            digits = ""
        elif kept < 18:
            head = digits[:kept]
            if digits[kept] >= "5":
                num = int(head or "0") + 1
                if len(str(num)) > kept:
                    e += 1
                    head = str(num)
                else:
                    head = str(num).rjust(kept, "0")
            digits = head
        digits = digits.rstrip("0")
        if not digits:
            neg = False
    if e > p:
        s = ("-" if neg else "") + digits[0]
        if len(digits) > 1:
            s += "." + digits[1:]
        x = e - 1
        s += "E" + ("-" if x < 0 else "") + str(abs(x)).rjust(d if 0 <= d <= 4 else 1, "0")
        return s
    whole = "0" if e <= 0 else digits[:e].ljust(e, "0")
    s = ("-" if neg else "") + whole
    if d > 0:
        frac = "0" * min(-e, d) if e < 0 else ""
        rest = digits[max(e, 0):]
        frac = (frac + rest)[:d].ljust(d, "0")
        s += "." + frac
    return s


def format_fixed(w, d, v):
    # How far the value lies from the nearest point where its text would change: the
    # halfway points between the multiples of the last place kept (width w caps the
    # significant digits).
    if v != 0:
        e = math.floor(math.log10(abs(v))) + 1
        place = 10.0 ** (e - min(e + d, w))
        frac = (abs(v) / place) % 1.0
        margins["text"] = min(margins["text"], abs(frac - 0.5) * place / abs(v))
    t = fixed_text(v, w, d)
    return t.rjust(w) if 3 <= len(t) <= w else t


def result_file(run, rows):
    deg = "\u2103"
    lines = [
        "Tube Diameter                     (cm) =  " + fixed_text(run["D"], 5, 2),
        "Tube Length                       (cm) =  " + fixed_text(run["L"], 6, 2),
        "Flow Rate                     (cm3/s.) =  " + fixed_text(run["Q"], 8, 3),
        "Number of Layers                       =  " + str(run["NR"]),
        "Number of Height Division              =  " + str(run["NZ"]),
        "Suttery Model Para. (\u03b7o)              =  " + fixed_text(run["ETA0"], 8, 3),
        "Suttery Model Para. (A)                =  " + fixed_text(run["A"], 8, 4),
        "Suttery Model Para. (B)                =  " + fixed_text(run["B"], 9, 5),
        "Shift Factor Para. (AA)                =  " + fixed_text(run["AA"], 8, 1),
        "Shift Factor Para. (BB)                =  " + fixed_text(run["BB"], 8, 3),
        "Density                        (g/cm3) =  " + fixed_text(run["RHO"], 5, 3),
        "Specific Heat               (cal/g." + deg + ") =  " + fixed_text(run["CP"], 5, 3),
        "Thermal Conductivity     (cal/s.cm." + deg + ") =  " + fixed_text(run["K"], 8, 6),
        "Wall Temperature                  (" + deg + ") =  " + fixed_text(run["TW"], 5, 1),
        "Initial Temperature               (" + deg + ") =  " + fixed_text(run["T0"], 5, 1),
        "", "",
        "   Z    T0    T25   T50   T75   T100   V0    V25   V50   V75   V100 PRESS DROP",
        " (cm)  (" + deg + ")                          (cm/s)                          (gf/cm2)",
    ]
    n = run["NR"] + 1
    nodes = [1, (n - 1) // 4 + 1, (n - 1) // 2 + 1, (3 * (n - 1)) // 4 + 1, n]
    for z, drop, _, temp, vel in rows:
        lines.append(format_fixed(5, 1, z) + "  "
                     + " ".join(format_fixed(5, 1, temp[i - 1]) for i in nodes) + "  "
                     + " ".join(format_fixed(5, 2, vel[i - 1]) for i in nodes) + "  "
                     + format_fixed(5, 1, drop))
    lines += ["", "", " [EXIT CONDITION]", "         Temperature        Velocity",
              "           (" + deg + ")              (cm/s)"]
    _, _, bulk, temp, vel = rows[-1]
    for i in range(1, n + 1):
        lines.append(str(i).rjust(3) + " " * 8 + format_fixed(5, 1, temp[i - 1]) + " " * 13
                     + format_fixed(5, 2, vel[i - 1]))
    lines += ["", "", "Average Temperature (" + deg + ")        = " + format_fixed(5, 1, bulk)]
    return "".join(line + "\r\n" for line in lines).encode("shift_jis")


def check():
    """Compares every run with its file in this folder; 0 when all match byte for byte."""
    folder = os.path.dirname(os.path.abspath(__file__))
    failed = 0
    for name, run in RUNS.items():
        path = os.path.join(folder, "run_" + name + ".txt")
        with open(path, "rb") as f:
            recorded = f.read()
        if result_file(run, march(run)) != recorded:
            print(path + " differs from its re-computation", file=sys.stderr)
            failed += 1
    return 1 if failed else 0


if __name__ == "__main__":
    if sys.argv[1:] == ["--check"]:
        sys.exit(check())
    if len(sys.argv) != 2 or sys.argv[1] not in RUNS:
        sys.exit("usage: run_check.py " + "|".join(RUNS) + "|--check")
    run = RUNS[sys.argv[1]]
    rows = march(run)
    text = result_file(run, rows)
    for z, drop, bulk, temp, vel in rows:
        print(f"z={z!r} drop={drop!r} bulk={bulk!r} T={temp!r} u={vel!r}", file=sys.stderr)
    print(f"smallest margins: text {margins['text']:.3g}, tolerance {margins['tolerance']:.3g}",
          file=sys.stderr)
    sys.stdout.buffer.write(text)
