#!/usr/bin/env python3
"""Independent re-computation of the run in run_2x2.txt: the default inputs with 2 layers
and 2 length divisions. Written from the model's equations, not from the C++ sources: plain
doubles throughout, Cramer's rule for the 2 x 2 energy system, Python's Decimal for the
number texts. Prints the result file's bytes on standard output and the unrounded station
values on standard error.

    python3 run_2x2_check.py | cmp - run_2x2.txt
"""
import math
import sys
from decimal import Decimal, ROUND_HALF_EVEN, getcontext

getcontext().prec = 1200

D, L, Q = 0.4, 10.0, 2.5
NR, NZ = 2, 2
ETA0, A, B, AA, BB = 1.47, 0.24, 0.0156, 13740.0, -24.86
RHO, CP, K, TW, T0 = 1.2, 0.48, 0.00052, 300.0, 280.0
PI, TWO_PI = 3.1415926, 6.2831852


def viscosity(t, gamma):
    at = math.exp(AA / (t + 273) + BB)
    gs = at * gamma
    if gs < 1e-4:
        gs = 0.001
    x = B * gs
    f = math.log(x + math.sqrt(x * x + 1)) / x
    return (ETA0 * f ** A) * at


def march():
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
    eta_init = viscosity(T0, nominal)
    grad = 8.0 * eta_init * Q / (PI * r * r * r * r)
    step = 0.05 * grad
    centre = r * r * grad / (4.0 * eta_init)
    shear = [0.0] + [-(2.0 * centre / r) * (rad[i] / r) for i in range(1, n + 1)]
    midshear = [0.0] + [(shear[i] + shear[i + 1]) / 2.0 for i in range(1, NR + 1)]
    visc = [0.0] + [viscosity(midtemp[i], abs(midshear[i])) for i in range(1, NR + 1)]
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
            new = [0.0] + [viscosity(midtemp[i], abs(midshear[i])) for i in range(1, NR + 1)]
            settled = all(abs((new[q] - visc[q]) / visc[q]) <= 0.01 for q in probes)
            visc = new
            if settled:
                break
        drop_next += grad * dz
        bulk = sum(ring[i] * midtemp[i] for i in range(1, NR + 1)) / flow
        rows.append((z, drop, bulk, temp[1:n + 1], u[1:n + 1]))
        drop = drop_next
        z += dz
        if j < NZ + 1:
            # The energy system of the two unknown nodes (axis and next to the wall),
            # solved by Cramer's rule.
            a, two_a = K / (2 * dr * dr), K / (dr * dr)
            bw = (K / midrad[2]) / (2 * dr)
            c1 = RHO * CP * midu[1] / dz
            c2 = RHO * CP * midu[2] / dz
            d1 = visc[1] * midshear[1] * midshear[1] / 42723
            d2 = visc[2] * midshear[2] * midshear[2] / 42723
            m11, m12, rhs1 = c1 + two_a, -two_a, (temp[2] - temp[1]) * two_a + d1 + c1 * temp[1]
            apb = K / (2 * dr * dr) + bw
            m21, m22 = a, (-c2 - two_a) - bw
            rhs2 = -d2 - a * temp[1] - ((c2 - two_a) - bw) * temp[2] - apb * temp[3] - apb * TW
            det = m11 * m22 - m12 * m21
            t1 = (rhs1 * m22 - m12 * rhs2) / det
            t2 = (m11 * rhs2 - rhs1 * m21) / det
            temp = [0.0, t1, t2, TW]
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
    t = fixed_text(v, w, d)
    return t.rjust(w) if 3 <= len(t) <= w else t


def result_file(rows):
    deg = "\u2103"
    lines = [
        "Tube Diameter                     (cm) =  " + fixed_text(D, 5, 2),
        "Tube Length                       (cm) =  " + fixed_text(L, 6, 2),
        "Flow Rate                     (cm3/s.) =  " + fixed_text(Q, 8, 3),
        "Number of Layers                       =  " + str(NR),
        "Number of Height Division              =  " + str(NZ),
        "Suttery Model Para. (\u03b7o)              =  " + fixed_text(ETA0, 8, 3),
        "Suttery Model Para. (A)                =  " + fixed_text(A, 8, 4),
        "Suttery Model Para. (B)                =  " + fixed_text(B, 9, 5),
        "Shift Factor Para. (AA)                =  " + fixed_text(AA, 8, 1),
        "Shift Factor Para. (BB)                =  " + fixed_text(BB, 8, 3),
        "Density                        (g/cm3) =  " + fixed_text(RHO, 5, 3),
        "Specific Heat               (cal/g." + deg + ") =  " + fixed_text(CP, 5, 3),
        "Thermal Conductivity     (cal/s.cm." + deg + ") =  " + fixed_text(K, 8, 6),
        "Wall Temperature                  (" + deg + ") =  " + fixed_text(TW, 5, 1),
        "Initial Temperature               (" + deg + ") =  " + fixed_text(T0, 5, 1),
        "", "",
        "   Z    T0    T25   T50   T75   T100   V0    V25   V50   V75   V100 PRESS DROP",
        " (cm)  (" + deg + ")                          (cm/s)                          (gf/cm2)",
    ]
    n = NR + 1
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


if __name__ == "__main__":
    rows = march()
    for z, drop, bulk, temp, vel in rows:
        print(f"z={z!r} drop={drop!r} bulk={bulk!r} T={temp!r} u={vel!r}", file=sys.stderr)
    sys.stdout.buffer.write(result_file(rows))
