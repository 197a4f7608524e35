#!/usr/bin/python3
"""Grid-converged reference solutions of the heated-tube model for laws with a kink.

The model (units cm, s, gf, cal, degC): at every z the flow is locally fully developed, so
the shear stress is tau = G r / 2 and the law gives the shear rate; G(z) keeps the flow
rate Q = pi int_0^R r^2 gamma dr; P(z) = int_0^z G dz. The energy equation

    rho c u dT/dz = (k / r) d/dr (r dT/dr) + tau gamma / 42723

is marched from T = Tin, with T = Tw on the wall for z > 0 and no axial conduction.

Discretisation (chosen to share nothing with the program's solver):

* Radially, a multi-domain Chebyshev collocation. Where the law has a kink (a shear-stress
  tau_c at which the flow curve's slope jumps), one domain boundary sits exactly at the
  kink radius r_c = 2 tau_c / G(z), so that every profile is smooth inside every domain and
  the collocation converges spectrally. The boundary moves with G(z): the nodes move with
  it (an arbitrary Lagrangian-Eulerian form, dT/dz at a node = dT/dz at fixed r + (dr/dz)
  dT/dr), and dG/dz comes from differentiating the flow-rate condition. Further domain
  boundaries cluster nodes towards the wall, where the inlet's step in wall temperature
  makes a thin layer. Temperature and heat flux are continuous across every boundary.
* The flow integrals (flow rate, velocity, the bulk temperature's weights) are
  Clenshaw-Curtis quadratures and spectral integrals inside the domains, so they are split
  at r_c as well.
* Axially, scipy's Radau IIA (fifth order, adaptive) at a tight relative tolerance,
  stopping exactly at every station.
* A kink that leaves the tube through the wall (r_c reaching R) ends the kinked layout a
  hair before it does; the march goes on in the unkinked layout from the interpolated
  state.

Convergence is shown by a sequence of resolutions (nodes per domain) and integrator
tolerances; the uncertainty of every number is the larger of its change between the two
finest resolutions and between the two finest tolerances, times a safety factor.

Run:  /usr/bin/python3 tools/reference/kink_reference.py [--cases a,b] [--json FILE]
It needs numpy and scipy only (Debian's python3-numpy, python3-scipy).
"""

import argparse
import math
import sys
import time

import numpy as np
from numpy.polynomial import chebyshev as C
from scipy.integrate import Radau

J = 42723.0  # mechanical equivalent of heat [gf.cm/cal]
ZERO_C = 273.15  # [K]


# --- Laws, written as reduced flow curves g(tau) and a shift aT(T) ------------------------
# eta(T, gamma) = aT eta_ref(aT gamma): the stress tau = g eta_ref(g) at the reduced rate
# g = aT gamma does not depend on T, so gamma = g(tau) / aT.
class CutoffPowerLaw:
    """eta_ref(g) = K max(g, gc)^(n-1), Arrhenius shift ln aT = E/R (1/T - 1/Tref)."""

    def __init__(self, K, n, gc, e_over_r, t_ref):
        self.K, self.n, self.gc, self.E, self.Tref = K, n, gc, e_over_r, t_ref
        self.tau_c = K * gc ** n  # the kink's stress [gf/cm2]
        self.eta_plateau = K * gc ** (n - 1.0)

    def rate(self, tau):
        tau = np.asarray(tau, dtype=float)
        low = tau / self.eta_plateau
        high = np.power(np.maximum(tau, 0.0) / self.K, 1.0 / self.n)
        return np.where(tau <= self.tau_c, low, high)

    def rate_slope(self, tau):
        """d g / d tau."""
        tau = np.asarray(tau, dtype=float)
        safe = np.maximum(tau, self.tau_c)
        high = np.power(safe / self.K, 1.0 / self.n) / (self.n * safe)
        return np.where(tau <= self.tau_c, 1.0 / self.eta_plateau, high)

    def shift(self, T):
        return np.exp(self.E * (1.0 / (np.asarray(T) + ZERO_C) - 1.0 / self.Tref))

    def dlnshift(self, T):
        return -self.E / (np.asarray(T) + ZERO_C) ** 2


class Sutterby:
    """eta_ref(g) = eta0 (asinh(B g) / (B g))^A, ln aT = AA / (T + 273) + BB."""

    tau_c = None

    def __init__(self, eta0, A, B, AA, BB):
        self.eta0, self.A, self.B, self.AA, self.BB = eta0, A, B, AA, BB

    def _log_tau_and_slope(self, s):
        # tau(g) at g = e^s, and d ln tau / d ln g.
        g = np.exp(s)
        x = self.B * g
        small = x < 1e-4
        xs = np.where(small, 1.0, x)
        ash = np.arcsinh(xs)
        log_shape = np.where(small, -x * x / 6.0, np.log(ash / xs))
        dshape = np.where(small, -x * x / 3.0, xs / (np.sqrt(1.0 + xs * xs) * ash) - 1.0)
        return math.log(self.eta0) + s + self.A * log_shape, 1.0 + self.A * dshape

    def rate(self, tau):
        tau = np.asarray(tau, dtype=float)
        out = np.zeros_like(tau)
        pos = tau > 0
        lt = np.log(tau[pos])
        s = lt - math.log(self.eta0)
        for _ in range(100):
            f, d = self._log_tau_and_slope(s)
            step = (f - lt) / d
            s = s - step
            if np.all(np.abs(step) < 1e-15):
                break
        out[pos] = np.exp(s)
        return out

    def rate_slope(self, tau):
        tau = np.asarray(tau, dtype=float)
        g = self.rate(tau)
        out = np.full_like(tau, 1.0 / self.eta0)
        pos = tau > 0
        _, d = self._log_tau_and_slope(np.log(g[pos]))
        out[pos] = g[pos] / (tau[pos] * d)
        return out

    def shift(self, T):
        return np.exp(self.AA / (np.asarray(T) + 273.0) + self.BB)

    def dlnshift(self, T):
        return -self.AA / (np.asarray(T) + 273.0) ** 2


# --- Chebyshev-Lobatto building blocks on [0, 1] -------------------------------------------
class Cheb:
    def __init__(self, N):
        self.N = N
        j = np.arange(N + 1)
        x = -np.cos(np.pi * j / N)  # ascending on [-1, 1]
        self.xi = (x + 1.0) / 2.0
        # Differentiation matrix (Trefethen's, on ascending nodes), scaled to [0, 1].
        c = np.ones(N + 1)
        c[0] = c[-1] = 2.0
        c = c * (-1.0) ** j
        X = np.tile(x, (N + 1, 1)).T
        dX = X - X.T
        D = np.outer(c, 1.0 / c) / (dX + np.eye(N + 1))
        D = D - np.diag(D.sum(axis=1))
        self.D = 2.0 * D
        self.D2 = self.D @ self.D
        # Clenshaw-Curtis weights on [0, 1].
        theta = np.pi * j / N
        w = np.zeros(N + 1)
        v = np.ones(N - 1)
        if N % 2 == 0:
            w[0] = w[N] = 1.0 / (N * N - 1)
            for k in range(1, N // 2):
                v -= 2.0 * np.cos(2 * k * theta[1:-1]) / (4 * k * k - 1)
            v -= np.cos(N * theta[1:-1]) / (N * N - 1)
        else:
            w[0] = w[N] = 1.0 / (N * N)
            for k in range(1, (N - 1) // 2 + 1):
                v -= 2.0 * np.cos(2 * k * theta[1:-1]) / (4 * k * k - 1)
        w[1:-1] = 2.0 * v / N
        self.w = w / 2.0
        # Cumulative integral from 0 to each node, through the Chebyshev coefficients.
        V = C.chebvander(x, N)
        Vinv = np.linalg.inv(V)
        Icoef = np.zeros((N + 2, N + 1))
        for k in range(N + 1):
            e = np.zeros(N + 1)
            e[k] = 1.0
            Icoef[:, k] = C.chebint(e, lbnd=-1.0)
        self.I = (C.chebvander(x, N + 1) @ Icoef @ Vinv) / 2.0
        # Barycentric weights.
        bw = (-1.0) ** j
        bw[0] *= 0.5
        bw[-1] *= 0.5
        self.bw = bw

    def interpolate(self, values, xi):
        """The interpolant of `values` at the points xi in [0, 1]."""
        xi = np.atleast_1d(np.asarray(xi, dtype=float))
        out = np.empty(len(xi))
        for m, p in enumerate(xi):
            d = p - self.xi
            hit = np.nonzero(d == 0.0)[0]
            if len(hit):
                out[m] = values[hit[0]]
                continue
            t = self.bw / d
            out[m] = np.dot(t, values) / np.sum(t)
        return out


# --- The semi-discrete model ---------------------------------------------------------------
WALL_FRACTIONS = (0.6, 0.9, 0.99)  # boundaries of the wall-side domains, in their span


class Layout:
    """Domain boundaries: with a kink, [0, rc] and the span [rc, R] split at WALL_FRACTIONS;
    without one, [0, R] split at them. Boundaries are affine in rc."""

    def __init__(self, R, kinked, fractions=WALL_FRACTIONS):
        self.R, self.kinked = R, kinked
        self.f = f = np.array((0.0,) + tuple(fractions) + (1.0,))
        if kinked:
            # b = a + s rc
            self.a = np.concatenate(([0.0], R * f))
            self.s = np.concatenate(([0.0], 1.0 - f))
        else:
            self.a = R * f
            self.s = np.zeros_like(f)
        self.m = len(self.a) - 1

    def bounds(self, rc):
        return self.a + self.s * (rc if self.kinked else 0.0)

    def widths(self, rc):
        """The domains' widths, formed from the span R - rc rather than as differences of
        nearly equal boundaries: the thin wall-side domains' widths must not carry the
        boundaries' rounding, which the stiff balance next to the wall would amplify."""
        f = self.f
        if self.kinked:
            return np.concatenate(([rc], np.diff(f) * (self.R - rc)))
        return np.diff(f) * self.R


class Model:
    def __init__(self, case, N):
        self.c = case
        self.law = case["law"]
        self.R = case["D"] / 2.0
        self.Q = case["Q"]
        self.cheb = Cheb(N)
        self.N = N

    # Global node vector: domain k holds nodes k N .. (k+1) N; node 0 is the axis, node m N
    # the wall, nodes k N for 0 < k < m the domain boundaries.
    def setup(self, kinked):
        fractions = WALL_FRACTIONS
        if kinked:
            fractions = self.c.get("kinked_wall_fractions", WALL_FRACTIONS)
        self.layout = Layout(self.R, kinked, fractions)
        m, N = self.layout.m, self.N
        self.M = m * N + 1
        self.alg = [k * N for k in range(m)]  # axis and boundaries: algebraic
        self.wall = m * N
        self.state_idx = np.array(
            [i for i in range(self.M) if i not in self.alg and i != self.wall])
        self.free = np.array([i for i in range(self.M) if i not in self.alg])
        xi = self.cheb.xi
        self.dom_of = np.repeat(np.arange(m), N)
        self.dom_of = np.append(self.dom_of, m - 1)
        self.xi_of = np.append(np.tile(xi[:-1], m), 1.0)
        self.G = None

    def nodes(self, rc):
        b = self.layout.bounds(rc)
        w = self.layout.widths(rc)
        r = b[self.dom_of] + self.xi_of * w[self.dom_of]
        return b, w, r

    def rc_of(self, G):
        return 2.0 * self.law.tau_c / G if self.layout.kinked else None

    def complete(self, y, w, Tw):
        """Full temperature vector: the state, the wall, and the algebraic nodes from
        dT/dr = 0 on the axis and continuous dT/dr across every domain boundary."""
        m, N, D = self.layout.m, self.N, self.cheb.D
        T = np.zeros(self.M)
        T[self.state_idx] = y
        T[self.wall] = Tw
        # Row 0: the derivative of domain 0 at the axis; row k: the derivative of domain
        # k - 1 at its right end minus that of domain k at its left end.
        E = np.zeros((m, self.M))
        E[0, 0:N + 1] = D[0] / w[0]
        for k in range(1, m):
            E[k, (k - 1) * N:k * N + 1] += D[N] / w[k - 1]
            E[k, k * N:(k + 1) * N + 1] -= D[0] / w[k]
        # Differences from the wall temperature keep the rounding of the thin domains'
        # large differentiation weights down to the size of those differences.
        A = E[:, self.alg]
        T[self.alg] = Tw + np.linalg.solve(A, -E[:, self.free] @ (T[self.free] - Tw))
        return T

    def flow_rate(self, G, y, Tw):
        rc = self.rc_of(G)
        b, w, r = self.nodes(rc)
        if self.layout.kinked and not (0.0 < rc < self.R):
            raise ValueError("kink radius %g outside (0, R)" % rc)
        T = self.complete(y, w, Tw)
        gam = self.law.rate(G * r / 2.0) / self.law.shift(T)
        return self.quad(r * r * gam, w) * math.pi, (b, w, r, T, gam)

    def quad(self, f, w, f_beyond=None):
        """The integral of nodal values f over the domains of widths w; f_beyond, if given,
        replaces f in every domain but the innermost (for an integrand with a jump at the
        first domain boundary)."""
        m, N, cw = self.layout.m, self.N, self.cheb.w
        total = 0.0
        for k in range(m):
            v = f if (k == 0 or f_beyond is None) else f_beyond
            total += w[k] * np.dot(cw, v[k * N:k * N + N + 1])
        return total

    def solve_G(self, y, Tw):
        G = self.G
        q0, data = self.flow_rate(G, y, Tw)
        # Secant on ln Q against ln G; Q falls as G falls.
        G1 = G * (self.Q / q0) ** 0.3
        q1, data1 = self.flow_rate(G1, y, Tw)
        lG0, lq0, lG1, lq1 = math.log(G), math.log(q0), math.log(G1), math.log(q1)
        lQ = math.log(self.Q)
        for _ in range(60):
            if abs(lq1 - lQ) < 1e-15:
                break
            if lq1 == lq0:
                break
            lG2 = lG1 + (lQ - lq1) * (lG1 - lG0) / (lq1 - lq0)
            lG0, lq0 = lG1, lq1
            lG1 = lG2
            q1, data1 = self.flow_rate(math.exp(lG1), y, Tw)
            lq1 = math.log(q1)
        else:
            raise RuntimeError("flow rate not matched")
        G = math.exp(lG1)
        self.G = G
        return G, data1

    def profiles(self, y, Tw):
        """Everything at one z from the state: G, nodes, T, gamma, u, dT/dr, d2T/dr2."""
        G, (b, w, r, T, gam) = self.solve_G(y, Tw)
        m, N, ch = self.layout.m, self.N, self.cheb
        u = np.zeros(self.M)
        Tr = np.zeros(self.M)
        Trr = np.zeros(self.M)
        cnt = np.zeros(self.M)
        above = 0.0
        for k in reversed(range(m)):
            sl = slice(k * N, k * N + N + 1)
            cum = w[k] * (ch.I @ gam[sl])
            u[sl] = above + (cum[-1] - cum)
            above += cum[-1]
            theta = T[sl] - T[self.wall]
            Tr[sl] += ch.D @ theta / w[k]
            Trr[sl] += ch.D2 @ theta / w[k] ** 2
            cnt[sl] += 1.0
        Tr /= cnt
        Trr /= cnt
        return dict(G=G, b=b, w=w, r=r, T=T, gam=gam, u=u, Tr=Tr, Trr=Trr)

    def rhs(self, z, y):
        # A trial state of the integrator's Newton iteration far from the solution can put
        # the kink outside the tube or defeat the flow-rate condition: it gets a right-hand
        # side that is not finite, which makes the integrator retry with a shorter step.
        G = self.G
        try:
            with np.errstate(over="raise", invalid="raise", divide="raise", under="ignore"):
                return self._rhs(z, y)
        except (ValueError, RuntimeError, FloatingPointError, np.linalg.LinAlgError):
            self.G = G
            return np.full_like(y, np.nan)

    def _rhs(self, z, y):
        c = self.c
        Tw = c["Tw"]
        p = self.profiles(y[:-1], Tw)
        G, r, T, gam, u, Tr, Trr = (p[k] for k in ("G", "r", "T", "gam", "u", "Tr", "Trr"))
        lap = np.empty(self.M)
        lap[1:] = Trr[1:] + Tr[1:] / r[1:]
        lap[0] = 2.0 * Trr[0]
        tau = G * r / 2.0
        src = tau * gam / J
        rc = c["rho"] * c["cp"]
        Tz = np.zeros(self.M)
        Tz[:-1] = (c["k"] * lap[:-1] + src[:-1]) / (rc * u[:-1])
        w = p["w"]
        dTz = np.zeros_like(y)
        mesh = np.zeros(self.M)
        if self.layout.kinked:
            # dQ/dz = 0 gives dG/dz; the kink radius moves as 2 tau_c / G.
            aT = self.law.shift(T)
            num = self.quad(r * r * gam * self.law.dlnshift(T) * Tz, w)
            # The slope of the flow curve jumps at the kink radius, the node shared by the
            # innermost domain (which takes the plateau's slope there) and the next one
            # (which takes the power law's).
            slope = self.law.rate_slope(tau)
            inner, outer = slope.copy(), slope.copy()
            inner[self.N] = 1.0 / self.law.eta_plateau
            outer[self.N] = self.law.gc / (self.law.n * self.law.tau_c)
            f = r * r * (r / 2.0) / aT
            den = self.quad(f * inner, w, f * outer)
            dG = num / den
            drc = -2.0 * self.law.tau_c * dG / (G * G)
            db = self.layout.s * drc
            mesh = db[self.dom_of] * (1.0 - self.xi_of) + db[self.dom_of + 1] * self.xi_of
            self.last_drc = drc
        dTz[:-1] = (Tz + mesh * Tr)[self.state_idx]
        dTz[-1] = G
        return dTz

    def jac(self, z, y):
        """Forward differences in the temperatures; nothing depends on the pressure drop."""
        n = len(y)
        f0 = self.rhs(z, y)
        G0 = self.G
        Jm = np.zeros((n, n))
        for i in range(n - 1):
            h = 1e-7 * max(1.0, abs(y[i]))
            yp = y.copy()
            yp[i] += h
            Jm[:, i] = (self.rhs(z, yp) - f0) / h
            self.G = G0
        return Jm

    # Output helpers.
    def evaluate(self, values, b, radii):
        return evaluate_piecewise(self.cheb, values, b, radii)

    def record(self, y):
        p = self.profiles(y[:-1], self.c["Tw"])
        w = p["w"]
        flux = self.quad(p["u"] * p["T"] * p["r"], w)
        mass = self.quad(p["u"] * p["r"], w)
        return p, flux / mass


def inlet_gradient(model, Tin):
    """G of the isothermal flow at Tin (the kink radius from it)."""
    law, R, Q = model.law, model.R, model.Q
    # Isothermal: Q = pi int r^2 g(G r / 2) / aT dr; solve with a fine split quadrature.
    aT = float(law.shift(Tin))

    def q(G):
        edges = [0.0, R]
        if law.tau_c is not None and 2 * law.tau_c / G < R:
            edges = [0.0, 2 * law.tau_c / G, R]
        ch = Cheb(64)
        tot = 0.0
        for a, bb in zip(edges[:-1], edges[1:]):
            rr = a + (bb - a) * ch.xi
            tot += (bb - a) * np.dot(ch.w, rr * rr * law.rate(G * rr / 2.0) / aT)
        return math.pi * tot

    lo, hi = 1e-12, 1e12
    for _ in range(200):
        mid = math.sqrt(lo * hi)
        if q(mid) < Q:
            lo = mid
        else:
            hi = mid
        if hi / lo - 1 < 1e-15:
            break
    return math.sqrt(lo * hi)


def JAC(model):
    return model.jac


def run(case, N, rtol):
    """One resolution: returns the stored numbers."""
    model = Model(case, N)
    law, R = model.law, model.R
    Tin, Tw = case["Tin"], case["Tw"]
    G0 = inlet_gradient(model, Tin)
    kinked = law.tau_c is not None and 2 * law.tau_c / G0 < R
    model.setup(kinked)
    model.G = G0
    y = np.append(np.full(len(model.state_idx), Tin), 0.0)
    L, S = case["L"], case["stations"]
    stations = [L * j / S for j in range(S + 1)]
    radii = [R * f for f in case["radii"]]
    eps = 2e-3  # the kinked layout ends when rc is within 2 eps R of the wall
    rc_in = 2 * law.tau_c / G0 / R if law.tau_c is not None else None
    out = dict(P=[0.0], Tb=[Tin], G=[G0])
    tmax = max(Tin, Tw)
    steps = 0
    z = 0.0
    first = None
    crossed_at = None
    for zs in stations[1:]:
        while z < zs:
            solver = Radau(model.rhs, z, y, zs, jac=JAC(model), rtol=rtol, atol=rtol * np.append(
                np.full(len(y) - 1, max(abs(Tw), abs(Tin), abs(Tw - Tin))), case["Pscale"]),
                first_step=None if first is None else min(first, zs - z))
            switched = False
            while solver.status == "running":
                if model.layout.kinked:
                    rc = 2 * law.tau_c / model.G
                    gap = (1 - eps) * R - rc
                    if gap < eps * R:
                        switched = True
                        break
                    drc = getattr(model, "last_drc", 0.0)
                    if drc > 0 and gap < 0.02 * R:
                        solver.max_step = max(0.25 * gap / drc, 1e-12)
                msg = solver.step()
                if solver.status == "failed":
                    raise RuntimeError("integration failed at z = %g: %s" % (solver.t, msg))
                steps += 1
                if solver.t > 1e-6 * L:
                    # The inlet's discontinuous data rings for a few micrometres of z on
                    # every resolution; the largest temperature is sought beyond them.
                    p, _ = model.record(solver.y)
                    tmax = max(tmax, float(np.max(p["T"])))
            z, y = solver.t, solver.y.copy()
            first = solver.h_abs if solver.h_abs > 0 else None
            if switched:
                # Re-interpolate the state onto the unkinked layout.
                p, _ = model.record(y)
                old_b, oldT = p["b"], p["T"]
                G = model.G
                crossed_at = z
                model.setup(False)
                model.G = G
                _, w, r = model.nodes(None)
                T_new = np.array(evaluate_piecewise(model.cheb, oldT, old_b, r))
                y = np.append(T_new[model.state_idx], y[-1])
                first = None
        p, tb = model.record(y)
        out["P"].append(float(y[-1]))
        out["Tb"].append(float(tb))
        out["G"].append(float(p["G"]))
    p, tb = model.record(y)
    out["T_exit"] = model.evaluate(p["T"], p["b"], radii)
    out["u_exit"] = model.evaluate(p["u"], p["b"], radii)
    out["u_max_exit"] = float(p["u"][0])
    out["T_max"] = tmax
    out["steps"] = steps
    out["rc_over_R"] = [rc_in, 2 * law.tau_c / model.G / R if law.tau_c is not None else None]
    out["kink_leaves_at"] = crossed_at
    return out


def evaluate_piecewise(cheb, values, b, radii):
    """The piecewise interpolant of nodal `values` on the domains bounded by b, at radii."""
    N = cheb.N
    m = len(b) - 1
    out = []
    for rad in radii:
        k = int(np.searchsorted(b, rad, side="right") - 1)
        k = min(max(k, 0), m - 1)
        xi = (rad - b[k]) / (b[k + 1] - b[k])
        out.append(float(cheb.interpolate(values[k * N:k * N + N + 1], [xi])[0]))
    return out


# --- Cases ---------------------------------------------------------------------------------
THERMAL = dict(rho=1.2, cp=0.48, k=0.00052)  # the window's defaults


def cases():
    heated = dict(D=0.5, L=5.0, Q=2.0, Tin=100.0, Tw=110.0, **THERMAL)

    def power(K, n, gc, E, Tref):
        return dict(law=CutoffPowerLaw(K, n, gc, E, Tref),
                    law_text=dict(kind="power-law", K=K, n=n, cutoff=gc, E_over_R=E,
                                  T_ref=Tref))

    return {
        # The kink at about 0.55 R.
        "cutoff-20": dict(heated, **power(50.0, 0.22, 20.0, 6000.0, 373.15)),
        # The kink at about 0.2 R.
        "cutoff-0.5": dict(heated, **power(50.0, 0.22, 0.5, 6000.0, 373.15)),
        # The kink near the wall: heating lowers G by a few per cent, which moves the kink
        # radius from about 0.91 R at the inlet through the wall near mid-tube (about 1.04 R
        # at the outlet).
        # The span beyond the kink is already thin: one domain boundary in it clusters
        # enough nodes towards the wall, more would only make the march stiffer.
        # The wider wall-side domain resolves the inlet's layer more slowly: finer runs.
        "cutoff-leaves": dict(heated, kinked_wall_fractions=(0.7,), resolutions=(24, 32, 40),
                              **power(50.0, 0.22, 140.0, 6000.0, 373.15)),
        # The window's default inputs: a smooth law, as a check of this script against the
        # program's established answers.
        "sutterby-default": dict(D=0.4, L=10.0, Q=2.5, Tin=280.0, Tw=300.0, rho=1.2, cp=0.48,
                                 k=0.00052, law=Sutterby(1.47, 0.24, 0.0156, 13740.0, -24.86),
                                 law_text=dict(kind="sutterby", eta0=1.47, A=0.24, B=0.0156,
                                               AA=13740.0, BB=-24.86)),
    }


STATIONS = 5  # equal divisions of the tube at which P and Tb are stored
LAYERS = 8  # the exit profile is stored at r = i R / LAYERS for these i:
RADIUS_INDICES = [0, 2, 4, 6, 7]


def toml_list(values):
    return "[" + ", ".join("%.17g" % v for v in values) + "]"


def check_developed():
    """The window's fluid in a tube long enough (8000 cm) for the temperature to settle where
    viscous heating balances conduction to a wall at the inlet temperature: the state
    approaches the fully developed one, a two-point boundary-value problem solved on its own
    by shooting, whose numbers tests/accurate/test_heat_transfer.cpp holds."""
    case = dict(cases()["sutterby-default"])
    case.update(L=8000.0, Tw=280.0, stations=4, radii=[0.0, 0.5, 0.9])
    case["Pscale"] = inlet_gradient(Model(case, 8), 280.0) * case["L"]
    print("fully developed by shooting: G 3414.30120438609, Tb 295.04317709941, "
          "T(0, R/2, 0.9 R) 297.943575121302 296.674235746062 285.547695399333")
    for N in (12, 16, 24):
        o = run(case, N, 1e-10)
        print("N = %d: G %.15g, Tb %.15g, T %s" % (N, o["G"][-1], o["Tb"][-1],
                                                 " ".join("%.15g" % t for t in o["T_exit"])))


def main():
    ap = argparse.ArgumentParser(description=__doc__.split("\n")[0])
    ap.add_argument("--cases", default="", help="comma-separated names (default: all)")
    ap.add_argument("--N", default="",
                    help="nodes per domain, coarse to fine (default 16,24,32, or the case's own)")
    ap.add_argument("--rtol", default="1e-11,1e-12",
                    help="integrator tolerances; the first for every N, the last on the finest")
    ap.add_argument("--out", default="", help="write the TOML reference file here")
    ap.add_argument("--safety", type=float, default=3.0)
    ap.add_argument("--check", action="store_true",
                    help="only compare a long tube with the known fully developed state")
    args = ap.parse_args()
    if args.check:
        check_developed()
        return
    cs = cases()
    names = [n for n in args.cases.split(",") if n] or list(cs)
    given = [int(v) for v in args.N.split(",") if v]
    rtols = [float(v) for v in args.rtol.split(",")]
    text = ["# Reference values for the accurate solution on laws with a kink, written by",
            "#   /usr/bin/python3 tools/reference/kink_reference.py " + " ".join(sys.argv[1:]),
            "# Each value is that of the finest run; its uncertainty is %g times the larger of"
            % args.safety,
            "# its change from the next coarser resolution and from the looser tolerance.",
            "# Stations: z = j L / %d, j = 1..%d; radii r = i R / %d, i in radius_index."
            % (STATIONS, STATIONS, LAYERS), ""]
    for name in names:
        case = dict(cs[name])
        Ns = given or list(case.get("resolutions", (16, 24, 32)))
        case["stations"] = STATIONS
        case["radii"] = [i / LAYERS for i in RADIUS_INDICES]
        probe = Model(case, 8)
        G0 = inlet_gradient(probe, case["Tin"])
        case["Pscale"] = G0 * case["L"]
        runs = []
        for N in Ns:
            t0 = time.time()
            runs.append(run(case, N, rtols[0]))
            print("%s N=%d rtol=%g: %.0f s, %d steps" % (name, N, rtols[0], time.time() - t0,
                                                       runs[-1]["steps"]))
            sys.stdout.flush()
        tight = None
        if len(rtols) > 1:
            t0 = time.time()
            tight = run(case, Ns[-1], rtols[-1])
            print("%s N=%d rtol=%g: %.0f s, %d steps" % (name, Ns[-1], rtols[-1],
                                                       time.time() - t0, tight["steps"]))
        best = tight or runs[-1]
        fine, coarse = runs[-1], runs[-2]
        tscale = max(abs(case["Tw"]), abs(case["Tin"]), abs(case["Tw"] - case["Tin"]))
        numbers = {}

        def entry(key, pick, scale):
            vals = [pick(o) for o in runs]
            best_v = pick(best)
            dN = abs(pick(fine) - pick(coarse))
            dt = abs(best_v - pick(fine)) if tight else 0.0
            unc = args.safety * max(dN, dt)
            numbers[key] = (best_v, unc)
            seq = " ".join("%.15g" % v for v in vals)
            diffs = [abs(a - b) for a, b in zip(vals[1:], vals[:-1])]
            order = ""
            if len(diffs) >= 2 and diffs[-1] > 0 and diffs[-2] > 0:
                order = " order %.2f" % (math.log(diffs[-2] / diffs[-1]) /
                                         math.log(Ns[-1] / Ns[-2]))
            print("  %-12s %s | tight %.15g | dN %.2e dtol %.2e rel %.2e%s" % (
                key, seq, best_v, dN, dt, unc / scale, order))

        pscale = best["P"][-1]
        uscale = best["u_max_exit"]
        for j in range(1, STATIONS + 1):
            entry("P%d" % j, lambda o, j=j: o["P"][j], pscale)
        for j in range(1, STATIONS + 1):
            entry("Tb%d" % j, lambda o, j=j: o["Tb"][j], tscale)
        for m, i in enumerate(RADIUS_INDICES):
            entry("T_exit%d" % i, lambda o, m=m: o["T_exit"][m], tscale)
        for m, i in enumerate(RADIUS_INDICES):
            entry("u_exit%d" % i, lambda o, m=m: o["u_exit"][m], uscale)
        entry("T_max", lambda o: o["T_max"], tscale)
        print("  kink radius / R at inlet and outlet:", best["rc_over_R"],
              "; leaves the tube near z =", best["kink_leaves_at"])
        lt = case["law_text"]
        text += ["[[case]]", 'name = "%s"' % name]
        for key in ("D", "L", "Q", "Tin", "Tw", "rho", "cp", "k"):
            text.append("%s = %.17g" % (key, case[key]))
        text.append("stations = %d" % STATIONS)
        text.append("layers = %d" % LAYERS)
        text.append("radius_index = [%s]" % ", ".join(str(i) for i in RADIUS_INDICES))
        text.append("law = { " + ", ".join(
            ('%s = "%s"' % (k, v)) if isinstance(v, str) else ("%s = %.17g" % (k, v))
            for k, v in lt.items()) + " }")
        if best["rc_over_R"][0] is not None:
            text.append("kink_radius_over_R = %s" % toml_list(best["rc_over_R"]))

        def put(key, names_):
            text.append("%s = %s" % (key, toml_list([numbers[n][0] for n in names_])))
            text.append("%s_uncertainty = %s" % (key, toml_list([numbers[n][1] for n in names_])))

        put("pressure_drop", ["P%d" % j for j in range(1, STATIONS + 1)])
        put("bulk_temperature", ["Tb%d" % j for j in range(1, STATIONS + 1)])
        put("exit_temperature", ["T_exit%d" % i for i in RADIUS_INDICES])
        put("exit_velocity", ["u_exit%d" % i for i in RADIUS_INDICES])
        text.append("max_temperature = %.17g" % numbers["T_max"][0])
        text.append("max_temperature_uncertainty = %.17g" % numbers["T_max"][1])
        text.append("")
        sys.stdout.flush()
    if args.out:
        with open(args.out, "w") as f:
            f.write("\n".join(text))
    else:
        print("\n".join(text))


if __name__ == "__main__":
    main()
