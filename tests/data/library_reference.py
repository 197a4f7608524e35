#!/usr/bin/env python3
"""Check values for the material library (materials/*.toml), computed with mpmath at 40
digits from each set's form as its source writes it, in SI units (Pa.s) — not from the
library files, whose parameters are sometimes rewritten into this program's flow curve
times shift form:

    Cross-WLF (openInjMoldSim HDPE and PS Styron 678E), p = 0:
        eta0 = D1 exp(-A1 (T - D2) / (A2 + T - D2)),  eta = eta0 / (1 + (eta0 g / tau*)^(1-n))
    Rao, power law with exponential temperature factor (theta in degC):
        eta = K_OR exp(-beta theta) g^(n_R - 1)
    Rao, Carreau with WLF about the standard temperature T_ST:
        lg aT = 8.86 (T1 - T_ST)/(101.6 + T1 - T_ST) - 8.86 (T - T_ST)/(101.6 + T - T_ST)
        eta = A aT / (1 + B aT g)^C
    Cross with an Arrhenius zero-shear viscosity (PMC7388655, PMMA Plexiglas RV825), cgs:
        eta0 = B exp(Tb / T),  eta = eta0 / (1 + (eta0 g / tau*)^(1-n)),  / 10 for Pa.s

    /usr/bin/python3 library_reference.py   (rows of ../material/LibraryCheckValues.inc)

Prints C++ rows {file, T [degC], shear rate [1/s], viscosity [Pa.s]}; a shear rate of 0 is
the zero-shear viscosity.
"""
from mpmath import mp, mpf, exp, log

mp.dps = 40
ZERO_C = mpf("273.15")


def cross_wlf(n, tau, d1, d2, a1, a2):
    def eta(theta, g):
        t = mpf(theta) + ZERO_C
        eta0 = d1 * exp(-a1 * (t - d2) / (a2 + t - d2))
        return eta0 / (1 + (eta0 * g / tau) ** (1 - n))
    return eta


hdpe = cross_wlf(mpf("0.393539"), mpf("64568.9"), mpf("3.76174e15"), mpf("153.15"),
                 mpf("33.21"), mpf("51.6"))
ps = cross_wlf(mpf("0.252"), mpf("30800"), mpf("4.76e10"), mpf("373.15"), mpf("25.7"),
               mpf("61.06"))


def rao_power(theta, g):
    k, beta, n = mpf(135990), mpf("0.00863"), mpf("0.3286")
    return k * exp(-beta * mpf(theta)) * mpf(g) ** (n - 1)


def rao_carreau(theta, g):
    a, b, c, ts, t1 = mpf(32400), mpf("3.1"), mpf("0.62"), mpf(-133), mpf(190)
    th = mpf(theta)
    lg = mpf("8.86") * (t1 - ts) / (mpf("101.6") + t1 - ts) - mpf("8.86") * (th - ts) / (
        mpf("101.6") + th - ts)
    at = mpf(10) ** lg
    return a * at / (1 + b * at * mpf(g)) ** c


def pmma(theta, g):
    n, tau, b, tb = mpf("0.21"), mpf("1.48e6"), mpf("1e-16"), mpf(24294)
    eta0 = b * exp(tb / (mpf(theta) + ZERO_C))
    return eta0 / (1 + (eta0 * mpf(g) / tau) ** (1 - n)) / 10


def row(name, theta, g, v):
    print('{"%s", %s, %s, %s},' % (name, theta, g, mp.nstr(v, 17, min_fixed=-3, max_fixed=-3)))


for theta in ("200", "230", "260"):
    for g in ("0", "1", "1000"):
        row("hdpe-cross-wlf", theta, g, hdpe(theta, mpf(g)))
        row("ps-styron-678e", theta, g, ps(theta, mpf(g)))
for theta in ("170", "200", "230"):
    for g in ("10", "500", "5000"):
        row("ldpe-rao-power-law", theta, g, rao_power(theta, g))
        row("ldpe-rao-carreau-wlf", theta, g, rao_carreau(theta, g))
for theta in ("210", "240", "270"):
    for g in ("0", "10", "1000"):
        row("pmma-plexiglas-rv825", theta, g, pmma(theta, g))
