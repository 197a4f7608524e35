#!/usr/bin/env python3
"""Reference values for the command-line run of the Cross-WLF example material
(examples/materials/hdpe-cross-wlf.toml) at the default inputs, computed from theory with
mpmath, not from the C++ sources.

At the inlet the melt is at the inlet temperature everywhere (the wall temperature takes
over only behind the inlet), so the flow there is isothermal and locally fully developed:
the shear stress is tau = G r / 2, and the flow rate follows from the flow curve alone
(Rabinowitsch-Mooney),

    Q = pi R^3 / tau_w^3 * int_0^tau_w tau^2 gamma(tau) dtau,

with gamma(tau) the shear rate at which the law gives the stress tau. The Cross-WLF law at
zero pressure: eta0(T) = D1 exp(-A1 (T - D2) / (A2 + T - D2)), T = 280 + 273.15 K,
eta = eta0 / (1 + (eta0 gamma / tau_star)^(1 - n)). SI parameters are turned into the
result file's units with 1 Pa = 10 / 980.665 gf/cm2 (and 1 Pa.s = 10 / 980.665 gf.s/cm2).

Printed: the wall shear stress tau_w [gf/cm2] and the wall shear rate gamma(tau_w) [1/s] at
the inlet, the zero-shear viscosity at the inlet temperature [gf.s/cm2], and the Reynolds
number rho u D / (980.665 eta) with u = Q / (pi R^2), rho = 1.2 g/cm3 and eta the law's
viscosity at the inlet temperature and the nominal shear rate 4 Q / (pi R^3).

    python3 material_run_reference.py
"""
from mpmath import mp, mpf, exp, findroot, quad, pi, log

mp.dps = 30

PA = mpf(10) / mpf('980.665')  # gf/cm2 per Pa
N, TAU_STAR, D1, D2, A1, A2 = (mpf('0.3935'), mpf('64569.0') * PA, mpf('3.76e15') * PA,
                               mpf('153.15'), mpf('33.21'), mpf('51.6'))
R, Q, T_IN = mpf('0.2'), mpf('2.5'), mpf('280.0') + mpf('273.15')

ETA0 = D1 * exp(-A1 * (T_IN - D2) / (A2 + T_IN - D2))


def stress(gamma):
    return ETA0 * gamma / (1 + (ETA0 * gamma / TAU_STAR) ** (1 - N))


def shear_rate(tau):
    if tau == 0:
        return mpf(0)
    # Newton in ln(gamma) from the Newtonian guess; the flow curve rises monotonically.
    return exp(findroot(lambda y: log(stress(exp(y))) - log(tau), log(tau / ETA0)))


def flow(tau_w):
    return pi * R ** 3 / tau_w ** 3 * quad(lambda t: t ** 2 * shear_rate(t), [0, tau_w])


tau_w = findroot(lambda t: flow(t) - Q, mpf(800))
print(f"tau_w = {mp.nstr(tau_w, 15)} gf/cm2")
print(f"gamma_w = {mp.nstr(shear_rate(tau_w), 15)} 1/s")
print(f"eta0(T_in) = {mp.nstr(ETA0, 15)} gf.s/cm2")
nominal = 4 * Q / (pi * R ** 3)
eta = stress(nominal) / nominal
print(f"reynolds = {mp.nstr(mpf('1.2') * Q / (pi * R ** 2) * 2 * R / (mpf('980.665') * eta), 15)}")
