#!/usr/bin/python3
"""Independent reference values for the accurate solution's verification tests.

Run with Debian's python3 and python3-mpmath, python3-scipy, python3-numpy:

    /usr/bin/python3 tests/data/accurate_reference.py

It prints the numbers that tests/accurate/test_*.cpp compare with. Nothing here shares
code with the solver: the flow curve is inverted by bracketing, integrals are adaptive
quadratures at 30 digits, the Graetz eigenfunctions are their own power series, and the
fully developed state is a shooting solution of its two-point boundary-value problem.
"""

import math

import mpmath as mp
from scipy.integrate import solve_ivp
from scipy.optimize import brentq, fsolve

mp.mp.dps = 30
J = mp.mpf(42723)  # mechanical equivalent of heat [gf.cm/cal]


# --- The isothermal Sutterby flow curve --------------------------------------------------
# tau = (eta0/B) x^(1-A) asinh(x)^A with x = B aT gamma; the flow rate of the gradient G is
# Q = pi int_0^R r^2 gamma(G r / 2) dr and the centre-line velocity u0 = int_0^R gamma dr.
def sutterby_rate(tau, eta0, A, B, aT):
    if tau == 0:
        return mp.mpf(0)
    f = lambda lx: (1 - A) * lx + A * mp.log(mp.asinh(mp.e ** lx)) - mp.log(tau * B / eta0)
    lx = mp.findroot(f, (mp.mpf(-60), mp.mpf(60)), solver='anderson')
    return mp.e ** lx / (B * aT)


def sutterby_flow(G, R, eta0, A, B, aT):
    gamma = lambda r: sutterby_rate(G * r / 2, eta0, A, B, aT)
    Q = mp.pi * mp.quad(lambda r: r * r * gamma(r), [0, R / 2, R])
    u0 = mp.quad(gamma, [0, R / 2, R])
    return Q, u0


def print_flow_curve():
    eta0, A, B = mp.mpf('1.47'), mp.mpf('0.24'), mp.mpf('0.0156')
    T = mp.mpf(280)
    aT = mp.e ** (mp.mpf(13740) / (T + 273) - mp.mpf('24.86'))
    R, Q = mp.mpf('0.2'), mp.mpf('2.5')
    G = mp.findroot(lambda g: sutterby_flow(g, R, eta0, A, B, aT)[0] - Q, mp.mpf(4800))
    _, u0 = sutterby_flow(G, R, eta0, A, B, aT)
    print('Sutterby flow curve at 280 C, R = 0.2 cm, Q = 2.5 cm3/s:')
    print('  G  =', mp.nstr(G, 17), 'gf/cm3')
    print('  u0 =', mp.nstr(u0, 17), 'cm/s')
    for tau in ['1e-3', '1', '100', '2000', '1e5']:
        x = sutterby_rate(mp.mpf(tau), eta0, A, B, 1) * B
        print('  tau = %s: g = %s 1/s' % (tau, mp.nstr(x / B, 17)))


# --- Graetz: constant wall temperature, Newtonian, no viscous heating ----------------------
# With eta = r/R and zeta = alpha z / (U R^2): 2 (1 - eta^2) d theta/d zeta = lap theta,
# theta = (T - Tw)/(Tin - Tw) = sum C_n phi_n(eta) exp(-lambda_n^2 zeta / 2).
def graetz_series(lam, terms=None):
    # phi = sum c_k eta^(2k): (2k+2)^2 c_{k+1} = -lam^2 (c_k - c_{k-1})
    c = [mp.mpf(1)]
    prev = mp.mpf(0)
    k = 0
    while True:
        nxt = -lam ** 2 * (c[k] - prev) / (2 * k + 2) ** 2
        prev = c[k]
        c.append(nxt)
        k += 1
        if k > 40 and abs(nxt) < mp.mpf(10) ** (-mp.mp.dps - 5):
            break
    return c


def phi(c, eta):
    return mp.fsum(ck * eta ** (2 * k) for k, ck in enumerate(c))


def dphi(c, eta):
    return mp.fsum(2 * k * ck * eta ** (2 * k - 1) for k, ck in enumerate(c) if k > 0)


def graetz_modes(count):
    modes = []
    guess = [mp.mpf(x) for x in (2.704, 6.679, 10.673, 14.671, 18.670, 22.670, 26.670,
                                 30.670, 34.670, 38.670, 42.670, 46.670)]
    for n in range(count):
        lam = mp.findroot(lambda l: phi(graetz_series(l), 1), guess[n])
        c = graetz_series(lam)
        num = mp.quad(lambda e: (1 - e * e) * phi(c, e) * e, [0, 0.5, 1])
        den = mp.quad(lambda e: (1 - e * e) * phi(c, e) ** 2 * e, [0, 0.5, 1])
        modes.append((lam, c, num / den, num))
    return modes


def print_graetz():
    mp.mp.dps = 40
    modes = graetz_modes(12)
    print('Graetz eigenvalues:', [mp.nstr(m[0], 12) for m in modes[:4]])

    def theta(eta, zeta):
        return mp.fsum(C * phi(c, eta) * mp.e ** (-lam ** 2 * zeta / 2) for lam, c, C, _ in modes)

    def bulk(zeta):  # 4 int (1 - eta^2) theta eta d eta
        return mp.fsum(4 * C * w * mp.e ** (-lam ** 2 * zeta / 2) for lam, c, C, w in modes)

    def nusselt(zeta):  # -2 d theta/d eta (1) / theta_b
        g = mp.fsum(C * dphi(c, 1) * mp.e ** (-lam ** 2 * zeta / 2) for lam, c, C, _ in modes)
        return -2 * g / bulk(zeta)

    print('Graetz bulk theta_b(zeta) at zeta = 0.05 k, k = 1..20:')
    print('  {' + ', '.join(mp.nstr(bulk(mp.mpf(k) / 20), 17) for k in range(1, 21)) + '}')
    print('Graetz local Nusselt at zeta = 0.05, 0.1, 0.2, 0.5, 1:',
          [mp.nstr(nusselt(mp.mpf(z)), 12) for z in ('0.05', '0.1', '0.2', '0.5', '1')])
    print('  fully developed lambda_0^2/2 =', mp.nstr(modes[0][0] ** 2 / 2, 12))
    print('Graetz theta(eta = i/10, zeta = 1):')
    print('  {' + ', '.join(mp.nstr(theta(mp.mpf(i) / 10, 1), 17) for i in range(11)) + '}')
    print('Graetz theta(eta = i/10, zeta = 0.1):')
    print('  {' + ', '.join(mp.nstr(theta(mp.mpf(i) / 10, mp.mpf('0.1')), 17) for i in range(11)) + '}')
    mp.mp.dps = 30


# --- Fully developed state of a long tube: Sutterby with shift factor and viscous heating ---
# k (1/r) (r T')' + tau gamma / J = 0, T'(0) = 0, T(R) = Tw, pi int r^2 gamma dr = Q, with
# tau = G r/2 and gamma = x(tau)/(B aT(T)); shooting on T(0) and G.
def print_fully_developed():
    eta0, A, B, AA, BB = 1.47, 0.24, 0.0156, 13740.0, -24.86
    R, Q, k, Tw = 0.2, 2.5, 0.00052, 280.0

    def x_of_tau(tau):
        if tau <= 0.0:
            return 0.0
        target = math.log(tau * B / eta0)
        f = lambda lx: (1 - A) * lx + A * math.log(math.asinh(math.exp(lx))) - target
        return math.exp(brentq(f, -80.0, 80.0, xtol=1e-15, rtol=1e-15, maxiter=400))

    def shoot(p):
        T0, G = p

        def rhs(r, y):
            T, w, q = y
            tau = G * r / 2
            aT = math.exp(AA / (T + 273.0) + BB)
            gamma = x_of_tau(tau) / (B * aT)
            s = tau * gamma / 42723.0
            dT = w / r if r > 0 else 0.0
            return [dT, -r * s / k, math.pi * r * r * gamma]

        sol = solve_ivp(rhs, (0.0, R), [T0, 0.0, 0.0], method='DOP853', rtol=1e-13,
                        atol=1e-15)
        T, _, q = sol.y[:, -1]
        return sol, [T - Tw, q / Q - 1.0]

    p = fsolve(lambda p: shoot(p)[1], [300.0, 3000.0], xtol=1e-14)
    sol, res = shoot(p)
    T0, G = p
    print('Fully developed Sutterby state (Tw = Tin = 280, R = 0.2, Q = 2.5):')
    print('  residuals', res)
    print('  G = %.15g gf/cm3, T(0) = %.15g C' % (G, T0))
    # Profile at r = R i/10 and the mixing-cup temperature.
    def rhs_full(r, y):
        T, w, q, _ = y
        tau = G * r / 2
        aT = math.exp(AA / (T + 273.0) + BB)
        gamma = x_of_tau(tau) / (B * aT)
        return [w / r if r > 0 else 0.0, -r * tau * gamma / 42723.0 / k, math.pi * r * r * gamma,
                gamma]

    radii = [R * i / 10 for i in range(11)]
    full = solve_ivp(rhs_full, (0.0, R), [T0, 0.0, 0.0, 0.0], method='DOP853', rtol=1e-13,
                     atol=1e-15, t_eval=radii, dense_output=True)
    temps = list(full.y[0])
    # u(r) = int_r^R gamma = U(R) - U(r) with U the running integral of gamma.
    vel = [full.y[3][-1] - v for v in full.y[3]]
    print('  T(r = R i/10) = {' + ', '.join('%.15g' % t for t in temps) + '}')
    print('  u(r = R i/10) = {' + ', '.join('%.15g' % v for v in vel) + '}')

    def uT(r):
        y = full.sol(r)
        u = full.y[3][-1] - y[3]
        return u * y[0] * r, u * r

    from scipy.integrate import quad
    num = quad(lambda r: uT(r)[0], 0, R, epsabs=0, epsrel=1e-13, limit=200)[0]
    den = quad(lambda r: uT(r)[1], 0, R, epsabs=0, epsrel=1e-13, limit=200)[0]
    print('  bulk temperature = %.15g C' % (num / den))


if __name__ == '__main__':
    print_flow_curve()
    print_graetz()
    print_fully_developed()
