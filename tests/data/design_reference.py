#!/usr/bin/env python3
"""Reference values for the design-quantity tests, computed from theory with mpmath, not from
the C++ sources.

1. The dimensionless numbers at the main window's default inputs, with the Sutterby law
   eta = aT * eta0 * (asinh(B aT g) / (B aT g))**A, aT = exp(AA / (T + 273) + BB), written
   out here on its own.
2. The Graetz problem: parabolic flow (mean velocity U) entering a tube of radius R at T0,
   wall at Tw, no axial conduction, no viscous heating. With eta = r/R the eigenfunctions are
   phi(eta) = exp(-lam eta^2 / 2) 1F1(1/2 - lam/4; 1; lam eta^2), the eigenvalues the roots
   of phi(1) = 0, and the bulk temperature theta_b = (Tw - Tb)/(Tw - T0) =
   sum 4 (int w phi)^2 / int w phi^2 * exp(-lam^2 alpha z / (2 U R^2)), w = eta (1 - eta^2).
   The heat through the wall since the inlet is rho c Q (Tw - T0) (1 - theta_b(z)).

    python3 design_reference.py
"""
from mpmath import mp, mpf, asinh, exp, pi, hyp1f1, findroot, quad, diff

mp.dps = 30

# --- 1. Dimensionless numbers at the default inputs -----------------------------------------
D, L, Q = mpf('0.4'), mpf('10.0'), mpf('2.5')
ETA0, A, B, AA, BB = mpf('1.47'), mpf('0.24'), mpf('0.0156'), mpf('13740.0'), mpf('-24.86')
RHO, CP, K, TW, TIN = mpf('1.2'), mpf('0.48'), mpf('0.00052'), mpf('300.0'), mpf('280.0')


def shift(t):
    return exp(AA / (t + 273) + BB)


def viscosity(t, g):
    at = shift(t)
    x = B * at * g
    return at * ETA0 * (asinh(x) / x) ** A


R = D / 2
ubar = Q / (pi * R ** 2)
gn = 4 * Q / (pi * R ** 3)
eta = viscosity(TIN, gn)
beta = AA / (TIN + 273) ** 2
re = RHO * ubar * D / (mpf('980.665') * eta)
pe = ubar * D * RHO * CP / K
gz = pe * D / L
br = eta * ubar ** 2 / (42723 * K * abs(TW - TIN))
na = eta * ubar ** 2 * beta / (42723 * K)
print("defaults:")
for name, value in [("mean velocity", ubar), ("nominal shear rate", gn), ("viscosity", eta),
                    ("beta", beta), ("reynolds", re), ("peclet", pe), ("graetz", gz),
                    ("brinkman", br), ("nahme", na)]:
    print(f"  {name:20s} {mp.nstr(value, 17)}")


# --- 2. Graetz series --------------------------------------------------------------------------
def phi(lam, x):
    return exp(-lam * x * x / 2) * hyp1f1(mpf(1) / 2 - lam / 4, 1, lam * x * x)


modes = []
for n in range(30):
    lam = findroot(lambda l: phi(l, 1), 4 * n + mpf('2.704'))
    slope = diff(lambda x: phi(lam, x), 1)
    weighted = -slope / lam ** 2               # int_0^1 w phi, from the equation
    square = quad(lambda x: x * (1 - x * x) * phi(lam, x) ** 2, [0, 0.5, 1])
    modes.append((lam, 4 * weighted ** 2 / square))
print("Graetz eigenvalues:", [mp.nstr(m[0], 8) for m in modes[:5]])
print("sum of bulk coefficients (should be 1):", mp.nstr(sum(m[1] for m in modes), 10))


def theta_bulk(z, alpha, u, r):
    return sum(c * exp(-lam ** 2 * alpha * z / (2 * u * r * r)) for lam, c in modes)


# The Graetz run of the tests: R = 1 cm, U = 1 cm/s (Q = pi), rho c = 1, k = 0.01, T0 = 20,
# Tw = 120.
print("Graetz wall heat [cal/s], R = 1, U = 1, alpha = 0.01, Tw - T0 = 100:")
for z in [1, 2.5, 5, 10, 20, 40]:
    th = theta_bulk(mpf(z), mpf('0.01'), 1, 1)
    print(f"  z = {z:4}: theta_b = {mp.nstr(th, 15)}, wall heat = {mp.nstr(pi * 100 * (1 - th), 15)}")
