#!/usr/bin/env python3
"""The set-up values of a march with the default inputs, in 40-digit decimal arithmetic,
for the flow set-up test: the Newtonian wall shear rate 4Q/(πR³) with the solver's
π = 3.1415926, the Sutterby law at the inlet temperature and that rate, the Hagen-Poiseuille
gradient 8ηQ/(πR⁴), a twentieth of it (the fixed step), the centre velocity R²G/(4η), and
the law in layers 1, 11 and 20 at the Newtonian gradient of their mid radius.

    python3 flow_setup_check.py
"""
from decimal import Decimal as D, getcontext

getcontext().prec = 40

PI = D("3.1415926")
Q, R, T0 = D("2.5"), D("0.2"), D("280")
ETA0, A, B, AA, BB = D("1.47"), D("0.24"), D("0.0156"), D("13740"), D("-24.86")
NR = 20


def viscosity(t, rate):
    shift = (AA / (t + 273) + BB).exp()
    shifted = shift * rate
    if shifted <= D("1e-4"):
        shifted = D("0.001")
    x = B * shifted
    f = (x + (x * x + 1).sqrt()).ln() / x
    return ETA0 * (A * f.ln()).exp() * shift


nominal = 4 * Q / (PI * R ** 3)
eta = viscosity(T0, nominal)
gradient = 8 * eta * Q / (PI * R ** 4)
centre = R * R * gradient / (4 * eta)
print("nominal shear rate [1/s]     ", nominal)
print("initial viscosity [gf s/cm2] ", eta)
print("first gradient [gf/cm3]      ", gradient)
print("gradient step [gf/cm3]       ", gradient / 20)
print("centre velocity [cm/s]       ", centre)
for layer in (1, 11, 20):
    mid = (layer - D("0.5")) * R / NR
    print(f"layer {layer:2} viscosity           ", viscosity(T0, 2 * centre * mid / (R * R)))
