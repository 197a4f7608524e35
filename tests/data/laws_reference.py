#!/usr/bin/env python3
"""Reference values for the viscosity laws, computed with mpmath at 40 digits straight from
the published forms of each law in SI units (Pa.s, Pa, K), then converted to gf.s/cm2 with
1 Pa.s = 10/980.665 gf.s/cm2. Written from the equations, not from the C++ sources.

    /usr/bin/python3 laws_reference.py      (needs python3-mpmath)

Prints C++ table rows {T [degC], shear rate [1/s], viscosity [gf.s/cm2]} for each law, and
the slopes d ln eta_ref / d ln g by numerical differentiation.
"""
from mpmath import mp, mpf, exp, log, asinh, sqrt, diff

mp.dps = 40
PA_S = mpf(10) / mpf("980.665")  # gf.s/cm2 per Pa.s
ZERO_C = mpf("273.15")


def cross_wlf(t_c, gamma):
    # Polypropylene example set, SI; p = 0.
    n, tau, d1, d2, d3, a1, a2 = (mpf("0.3935"), mpf("64569"), mpf("3.76e15"), mpf("153.15"),
                                  mpf(0), mpf("33.21"), mpf("51.6"))
    t = mpf(t_c) + ZERO_C
    eta0 = d1 * exp(-a1 * (t - d2) / (a2 + t - d2))
    eta = eta0 / (1 + (eta0 * gamma / tau) ** (1 - n))
    return eta * PA_S


def carreau_yasuda(t_c, gamma, kind, n=mpf("0.35"), a=mpf("0.7")):
    eta0, etainf, lam = mpf(5000), mpf(10), mpf("0.5")
    t = mpf(t_c) + ZERO_C
    if kind == "arrhenius":
        at = exp(mpf(5000) * (1 / t - 1 / mpf("493.15")))
    else:
        tr = mpf("473.15")
        at = exp(-mpf("8.86") * (t - tr) / (mpf("101.6") + t - tr))
    g = at * gamma
    eta = at * (etainf + (eta0 - etainf) * (1 + (lam * g) ** a) ** ((n - 1) / a))
    return eta * PA_S


def carreau(t_c, gamma):
    # a = 2: the Carreau law, written in its own form.
    eta0, etainf, lam, n = mpf(5000), mpf(10), mpf("0.5"), mpf("0.35")
    t = mpf(t_c) + ZERO_C
    at = exp(mpf(5000) * (1 / t - 1 / mpf("493.15")))
    g = at * gamma
    return at * (etainf + (eta0 - etainf) / (1 + (lam * g) ** 2) ** ((1 - n) / 2)) * PA_S


def power_law(t_c, gamma):
    k, n, cutoff = mpf(20000), mpf("0.4"), mpf("0.5")
    t = mpf(t_c) + ZERO_C
    at = exp(mpf(4000) * (1 / t - 1 / mpf("503.15")))
    g = max(at * gamma, cutoff)
    return at * k * g ** (n - 1) * PA_S


def sutterby(t_c, gamma):
    # The window's material in gf.s/cm2; shift on T + 273 exactly.
    eta0, a, b, aa, bb = mpf("1.47"), mpf("0.24"), mpf("0.0156"), mpf(13740), mpf("-24.86")
    at = exp(aa / (mpf(t_c) + 273) + bb)
    x = b * at * gamma
    return eta0 * (asinh(x) / x) ** a * at


def row(t, g, v):
    return "{%s, %s, %s}," % (t, g, mp.nstr(v, 17, min_fixed=-3, max_fixed=-3))


print("// Cross-WLF polypropylene")
for t in (200, 230, 260):
    for g in ("1", "100", "1e4"):
        print(row(t, g, cross_wlf(t, mpf(g))))
print("// Carreau-Yasuda, Arrhenius shift")
for t in (190, 220, 250):
    for g in ("0.1", "10", "1000"):
        print(row(t, g, carreau_yasuda(t, mpf(g), "arrhenius")))
print("// Carreau-Yasuda, WLF shift")
for t in (180, 200, 240):
    for g in ("0.1", "10", "1000"):
        print(row(t, g, carreau_yasuda(t, mpf(g), "wlf")))
print("// Carreau (a = 2), Arrhenius shift")
for t in (190, 250):
    for g in ("0.1", "10", "1000"):
        print(row(t, g, carreau(t, mpf(g))))
print("// power law with cut-off 0.5 1/s, Arrhenius shift")
for t in (200, 230, 260):
    for g in ("0.05", "0.3", "10", "1000"):
        print(row(t, g, power_law(t, mpf(g))))
print("// Sutterby, window material")
for t in (280, 300):
    for g in ("1", "100", "1e4"):
        print(row(t, g, sutterby(t, mpf(g))))

print("// slopes d ln eta_ref / d ln g at g")


def slope(f, g):
    return diff(lambda lg: log(f(exp(lg))), log(mpf(g)))


def cw_ref(g):
    d1, tau, n = mpf("3.76e15") * PA_S, mpf("64569") * PA_S, mpf("0.3935")
    return d1 / (1 + (d1 * g / tau) ** (1 - n))


def cy_ref(g):
    return mpf(10) + mpf(4990) * (1 + (mpf("0.5") * g) ** mpf("0.7")) ** ((mpf("0.35") - 1) / mpf("0.7"))


def sut_ref(g):
    x = mpf("0.0156") * g
    return mpf("1.47") * (asinh(x) / x) ** mpf("0.24")


for name, f, gs in (("cross-wlf", cw_ref, ("1e-14", "1e-11", "1e-8")),
                    ("carreau-yasuda", cy_ref, ("0.01", "1", "100")),
                    ("sutterby", sut_ref, ("0.5", "50", "5000"))):
    for g in gs:
        print('{"%s", %s, %s},' % (name, g, mp.nstr(slope(f, mpf(g)), 17)))
