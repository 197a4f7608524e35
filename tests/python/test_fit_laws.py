"""vellmar.fit for every law it fits: each law's parameters given back by exact data,
intervals that hold the truth on noisy data, a covariance that is the inverse of the
weighted normal matrix, law='auto' choosing the law that made the data, fixed values that
stay fixed, weights that weigh, the same report and material file as vellmar-fit, and
refusals that say what is wrong.

The data are made here from each law's published form, written out below in cgs units
(viscosities [gf.s/cm2], stresses [gf/cm2], temperatures [K] in the shifts)."""

import math
import os
import pathlib
import pickle
import re
import subprocess
import tomllib

import numpy
import pytest

import vellmar

KELVIN = 273.15


# --- The laws, written out from their published forms --------------------------------------
#
# Every law is a flow curve moved by a temperature shift aT: eta(T, rate) = aT eta_ref(aT
# rate). Cross-WLF is the moulding databases' form, eta0 = D1 exp(-A1 (T - D2) / (A2 + T -
# D2)), eta = eta0 / (1 + (eta0 rate / tau*)^(1 - n)), which is the Cross curve with eta0 =
# D1 at T = D2 and the WLF shift about D2.

def arrhenius(t, e_over_r, t_ref):
    return numpy.exp(e_over_r * (1.0 / (t + KELVIN) - 1.0 / t_ref))


def wlf(t, c1, c2, t_ref):
    return numpy.exp(-c1 * (t + KELVIN - t_ref) / (c2 + t + KELVIN - t_ref))


def exponential(t, beta, t_ref):
    return numpy.exp(-beta * (t + KELVIN - t_ref))


def cross(eta0, tau_star, n, rate):
    return eta0 / (1.0 + (eta0 * rate / tau_star) ** (1.0 - n))


def cross_wlf(t, rate, p):
    eta0 = p["D1"] * numpy.exp(-p["A1"] * (t + KELVIN - p["D2"]) / (p["A2"] + t + KELVIN - p["D2"]))
    return cross(eta0, p["tau_star"], p["n"], rate)


def cross_arrhenius(t, rate, p):
    a = arrhenius(t, p["shift.E_over_R"], p["shift.T_ref"])
    return a * cross(p["eta0"], p["tau_star"], p["n"], a * rate)


def carreau_yasuda(p, g):
    return p["eta0"] * (1.0 + (p["lambda"] * g) ** p["a"]) ** ((p["n"] - 1.0) / p["a"])


def carreau_yasuda_arrhenius(t, rate, p):
    a = arrhenius(t, p["shift.E_over_R"], p["shift.T_ref"])
    return a * carreau_yasuda(p, a * rate)


def carreau_yasuda_wlf(t, rate, p):
    a = wlf(t, p["shift.C1"], p["shift.C2"], p["shift.T_ref"])
    return a * carreau_yasuda(p, a * rate)


def power_law_exponential(t, rate, p):
    a = exponential(t, p["shift.beta"], p["shift.T_ref"])
    return a * p["K"] * (a * rate) ** (p["n"] - 1.0)


def power_law_arrhenius(t, rate, p):
    a = arrhenius(t, p["shift.E_over_R"], p["shift.T_ref"])
    return a * p["K"] * (a * rate) ** (p["n"] - 1.0)


def sutterby(t, rate, p):
    a = numpy.exp(p["AA"] / (t + 273.0) + p["BB"])
    x = p["B"] * a * rate
    return a * p["eta0"] * (numpy.arcsinh(x) / x) ** p["A"]


# The data lie at 200, 230 and 260 degC: the fit refers its shifts to the middle, 230 degC =
# 503.15 K, and holds Cross-WLF's D2 100 K below the lowest, 373.15 K, so that laws written
# about those temperatures are given back as they are.
TEMPERATURES = [200.0, 230.0, 260.0]
T_REF = 230.0 + KELVIN

# Each law with a set of parameters (a Carreau-Yasuda curve with (n - 1) / a = -1 is a Cross
# curve, so neither of theirs is; the Cross-WLF set is the published polystyrene Styron
# 678E: n 0.252, tau* 30 800 Pa, D1 4.76e10 Pa.s, D2 373.15 K, A1 25.7, A2 61.06 K; the
# others loosely a polypropylene's), and the parameters it fits: the law's own less those
# held by its convention (D2 and D3, a shift's T_ref, eta_inf, the cut-off).
PA = 1.0 / 98.0665  # gf/cm2 in 1 Pa (1 gf = 980.665 dyn, 1 Pa = 10 dyn/cm2); gf.s/cm2 in 1 Pa.s
LAWS = {
    "cross-wlf": (cross_wlf, dict(n=0.252, tau_star=30800 * PA, D1=4.76e10 * PA, D2=373.15,
                                  A1=25.7, A2=61.06),
                  ["n", "tau_star", "D1", "A1", "A2"]),
    "cross-arrhenius": (cross_arrhenius, {"eta0": 12.0, "tau_star": 500.0, "n": 0.35,
                                          "shift.E_over_R": 4500.0, "shift.T_ref": T_REF},
                        ["eta0", "tau_star", "n", "shift.E_over_R"]),
    "carreau-yasuda-arrhenius": (carreau_yasuda_arrhenius,
                                 {"eta0": 12.0, "lambda": 0.05, "a": 2.0, "n": 0.3,
                                  "shift.E_over_R": 4500.0, "shift.T_ref": T_REF},
                                 ["eta0", "lambda", "a", "n", "shift.E_over_R"]),
    "carreau-yasuda-wlf": (carreau_yasuda_wlf,
                           {"eta0": 12.0, "lambda": 0.05, "a": 0.5, "n": 0.3, "shift.C1": 8.0,
                            "shift.C2": 200.0, "shift.T_ref": T_REF},
                           ["eta0", "lambda", "a", "n", "shift.C1", "shift.C2"]),
    "power-law-exponential": (power_law_exponential,
                              {"K": 40.0, "n": 0.35, "shift.beta": 0.018, "shift.T_ref": T_REF},
                              ["K", "n", "shift.beta"]),
    "power-law-arrhenius": (power_law_arrhenius,
                            {"K": 40.0, "n": 0.35, "shift.E_over_R": 4500.0,
                             "shift.T_ref": T_REF},
                            ["K", "n", "shift.E_over_R"]),
}


def grid(rates=None, temperatures=TEMPERATURES):
    rates = numpy.logspace(0, 4, 9) if rates is None else numpy.asarray(rates, float)
    t, g = numpy.meshgrid(numpy.asarray(temperatures, float), rates, indexing="ij")
    return t.ravel(), g.ravel()


def data_of(law, noise=0.0, seed=0):
    form, parameters, _ = LAWS[law]
    t, g = grid()
    eta = form(t, g, parameters)
    if noise:
        eta = eta * numpy.exp(numpy.random.default_rng(seed).normal(0.0, noise, eta.size))
    return t, g, eta


# --- Exact data give back each law ---------------------------------------------------------

@pytest.mark.parametrize("law", LAWS)
def test_exact_data_give_back_each_law(law):
    form, truth, fitted = LAWS[law]
    t, g, eta = data_of(law)
    result = vellmar.fit((t, g, eta), law=law)

    assert result.law_name == law and result.point_count == t.size
    assert sorted(result.correlation_names) == sorted(fitted)
    assert result.degrees_of_freedom == t.size - len(fitted)
    for name, value in truth.items():
        assert result.parameters[name] == pytest.approx(value, rel=1e-6), name
        low, high = result.intervals[name]
        assert low <= value * (1 + 1e-6) and value * (1 - 1e-6) <= high, name
    # The conventions are held and said to be: D2 100 K below the lowest temperature, the
    # shift's T_ref in the middle of the data.
    held = {name for name in truth if name not in fitted}
    assert held <= set(result.fixed)
    for name in held:
        assert result.intervals[name] == (result.parameters[name],) * 2
        assert result.standard_deviations[name] == 0.0
    assert result.rms_deviation < 1e-8 and not result.lack_of_fit
    assert result.reference_temperature == pytest.approx(230.0, abs=1e-12)
    # The law the fit hands back is the published form with the fitted numbers.
    numpy.testing.assert_allclose(vellmar.viscosity(result.law, t, g),
                                  form(t, g, result.parameters), rtol=1e-12)
    numpy.testing.assert_allclose(result.points["fitted"], eta, rtol=1e-7)


def test_the_sutterby_law_takes_the_general_fit_when_a_value_is_fixed():
    truth = {"eta0": 8.0, "A": 0.6, "B": 0.08, "AA": 2600.0, "BB": -2600.0 / (230.0 + 273.0)}
    t, g = grid()
    result = vellmar.fit((t, g, sutterby(t, g, truth)), fix={"A": 0.6})
    assert result.law_name == "sutterby" and result.fixed == {"A": 0.6}
    for name, value in truth.items():
        assert result.parameters[name] == pytest.approx(value, rel=1e-7), name
    assert result.aicc is not None and result.covariance_names == ("eta0", "B", "AA", "BB")


# --- Noisy data: the intervals hold the truth, the covariance is the normal matrix's inverse --

@pytest.mark.parametrize("law, weighted", [("cross-arrhenius", False), ("cross-arrhenius", True),
                                           ("power-law-exponential", True)])
def test_the_95_percent_intervals_hold_the_truth_in_most_seeded_trials(law, weighted):
    form, truth, fitted = LAWS[law]
    trials, noise = 40, 0.03
    held = {name: 0 for name in fitted}
    for seed in range(trials):
        t, g, eta = data_of(law, noise, seed)
        keywords = dict(uncertainty=numpy.full(t.size, 100 * noise), uncertainty_unit="%") \
            if weighted else {}
        result = vellmar.fit((t, g, eta), law=law, **keywords)
        assert result.weighted == weighted
        for name in fitted:
            low, high = result.intervals[name]
            held[name] += low <= truth[name] <= high
    # Each interval holds the truth in 95 % of trials; 33 or fewer of 40 has a chance of
    # 1.4 % for one parameter (binomial), and most intervals hold it far more often.
    print(f"{law}, weighted={weighted}: the truth inside in", held, f"of {trials}")
    assert all(count >= 34 for count in held.values()), held


def jacobian_of_log(form, parameters, names, t, g):
    """d ln(eta) / d parameter at each point, by central differences of the published form."""
    columns = []
    for name in names:
        h = 1e-6 * abs(parameters[name])
        up, down = dict(parameters), dict(parameters)
        up[name] += h
        down[name] -= h
        columns.append((numpy.log(form(t, g, up)) - numpy.log(form(t, g, down))) / (2 * h))
    return numpy.column_stack(columns)


@pytest.mark.parametrize("law", ["cross-arrhenius", "carreau-yasuda-arrhenius",
                                 "power-law-arrhenius"])
def test_the_covariance_is_the_inverse_of_the_weighted_normal_matrix(law):
    # For points of stated relative uncertainty u_i, the covariance of the parameters is
    # (J^T W J)^-1 with J = d ln(eta) / d p and W = diag(1 / u_i^2).
    form, truth, fitted = LAWS[law]
    t, g, eta = data_of(law, 0.02, seed=3)
    u = numpy.linspace(0.01, 0.04, t.size)  # relative [-]
    result = vellmar.fit((t, g, eta), law=law, uncertainty=u, uncertainty_unit="-")
    names = list(result.covariance_names)
    assert sorted(names) == sorted(fitted)
    j = jacobian_of_log(form, result.parameters, names, t, g)
    expected = numpy.linalg.inv(j.T @ (j / u[:, None] ** 2))
    numpy.testing.assert_allclose(result.covariance, expected, rtol=2e-4,
                                  atol=1e-12 * numpy.abs(expected).max())
    for k, name in enumerate(names):
        assert result.standard_deviations[name] == pytest.approx(math.sqrt(expected[k, k]),
                                                                 rel=2e-4)
    # With the scatter taken as stated, chi2 is the weighted sum of squares.
    residual = numpy.log(form(t, g, result.parameters)) - numpy.log(eta)
    assert result.chi_square == pytest.approx(numpy.sum((residual / u) ** 2), rel=1e-8)


# --- law='auto' ------------------------------------------------------------------------------

def aicc(rss, n, p):
    """The Akaike criterion of a least-squares fit with estimated scatter, small-sample
    corrected: N ln(RSS / N) + 2p + 2p(p + 1) / (N - p - 1)."""
    return n * math.log(rss / n) + 2 * p + 2 * p * (p + 1) / (n - p - 1)


FORMS = {law: form for law, (form, _, _) in LAWS.items()} | {"sutterby": sutterby}


@pytest.mark.parametrize("law", ["cross-wlf", "cross-arrhenius", "carreau-yasuda-arrhenius",
                                 "power-law-exponential", "power-law-arrhenius"])
def test_auto_recommends_the_law_that_made_the_data(law):
    t, g, eta = data_of(law, 0.005, seed=11)
    result = vellmar.fit((t, g, eta), law="auto")
    assert result.recommended == law == result.law_name
    ranking = result.ranking
    assert [row["law"] for row in ranking] == list(result.candidates)
    assert ranking[0]["delta_aicc"] == 0.0
    assert all(a["aicc"] <= b["aicc"] for a, b in zip(ranking, ranking[1:]))
    counts = {"sutterby": 4, "cross-wlf": 5, "cross-arrhenius": 4, "carreau-yasuda-arrhenius": 5,
              "carreau-yasuda-wlf": 6, "power-law-exponential": 3, "power-law-arrhenius": 3}
    for row in ranking:
        candidate = result.candidates[row["law"]]
        assert row["parameters"] == counts[row["law"]] == len(candidate.correlation_names)
        assert row["delta_aicc"] == pytest.approx(row["aicc"] - ranking[0]["aicc"], abs=1e-9)
        # The criterion of each candidate, from its fitted law written out here.
        residual = numpy.log(FORMS[row["law"]](t, g, candidate.parameters)) - numpy.log(eta)
        expected = aicc(numpy.sum(residual ** 2), t.size, row["parameters"])
        assert row["aicc"] == pytest.approx(expected, abs=1e-6 * abs(expected) + 1e-6)
        assert row["rms_deviation"] == candidate.rms_deviation
    # The recommended fit is its own candidate's, and the report opens with the table.
    best = result.candidates[law]
    assert best.parameters == result.parameters and best.ranking is None
    assert result.report().startswith("Laws compared, best first by AICc")
    assert result.report().endswith(best.report())


def test_a_sutterby_fit_to_cross_wlf_data_misfits_and_auto_says_so():
    # The lack-of-fit verdict: the Sutterby curve cannot follow the Cross-WLF data to within
    # their 0.5 % scatter; the Cross-WLF law can.
    t, g, eta = data_of("cross-wlf", 0.005, seed=5)
    keywords = dict(uncertainty=numpy.full(t.size, 0.5), uncertainty_unit="%")
    result = vellmar.fit((t, g, eta), law="auto", **keywords)
    assert result.candidates["sutterby"].lack_of_fit is True
    assert result.candidates["cross-wlf"].lack_of_fit is False
    assert {row["law"]: row["lack_of_fit"] for row in result.ranking}["sutterby"] is True


# --- fix holds a value -----------------------------------------------------------------------

@pytest.mark.parametrize("law, fix", [
    ("cross-wlf", {"D2": 380.0}),
    ("cross-arrhenius", {"n": 0.3}),
    ("carreau-yasuda-wlf", {"a": 1.0, "shift.C2": 150.0}),
    ("power-law-exponential", {"shift.beta": 0.02}),
])
def test_a_fixed_value_is_held_and_left_out_of_the_covariance(law, fix):
    t, g, eta = data_of(law, 0.01, seed=2)
    free = vellmar.fit((t, g, eta), law=law)
    held = vellmar.fit((t, g, eta), law=law, fix=fix)
    for name, value in fix.items():
        assert held.parameters[name] == value and held.fixed[name] == value
        assert held.intervals[name] == (value, value)
        assert name not in held.covariance_names and name not in held.correlation_names
        assert f"  {name:<15}{value:<15.6g}fixed" in held.report()
        # Held away from where the data would put it, it is not where the free fit puts it.
        assert free.parameters[name] != value
    assert len(held.correlation_names) == len(free.correlation_names) - len(
        set(fix) - set(free.fixed))


def test_a_fixed_value_applies_to_each_law_of_auto_that_has_it():
    t, g, eta = data_of("cross-arrhenius", 0.01, seed=2)
    result = vellmar.fit((t, g, eta), law="auto", fix={"n": 0.3})
    for law, candidate in result.candidates.items():
        assert candidate.parameters.get("n", 0.3) == 0.3, law
        assert ("n" in candidate.fixed) == ("n" in candidate.parameters)


# --- Weights ---------------------------------------------------------------------------------

def test_a_point_of_huge_uncertainty_no_longer_pulls_the_fit():
    form, truth, _ = LAWS["cross-arrhenius"]
    t, g, eta = data_of("cross-arrhenius")
    eta = eta.copy()
    eta[4] *= 3.0  # a wild point
    equal = numpy.full(t.size, 1.0)
    trusted = vellmar.fit((t, g, eta), law="cross-arrhenius", uncertainty=equal,
                          uncertainty_unit="%")
    doubted = equal.copy()
    doubted[4] = 1e6
    weighed = vellmar.fit((t, g, eta), law="cross-arrhenius", uncertainty=doubted,
                          uncertainty_unit="%")
    # Trusted, the wild point drags the law; doubted, the others' exact values rule.
    assert trusted.parameters["eta0"] != pytest.approx(truth["eta0"], rel=1e-3)
    for name, value in truth.items():
        assert weighed.parameters[name] == pytest.approx(value, rel=1e-6), name
    assert weighed.points["deviation"][4] == pytest.approx(1.0 / 3.0 - 1.0, rel=1e-6)
    assert trusted.weighted and weighed.weighted


def test_relative_and_absolute_uncertainties_and_a_files_column_weigh_alike(tmp_path):
    t, g, eta = data_of("cross-arrhenius", 0.02, seed=4)
    relative = numpy.linspace(0.01, 0.05, t.size)
    by_percent = vellmar.fit((t, g, eta), law="cross-arrhenius", uncertainty=100 * relative,
                             uncertainty_unit="%")
    pascal_seconds = eta / PA  # [Pa.s]
    by_absolute = vellmar.fit({"temperature [degC]": t, "shear rate [1/s]": g,
                               "viscosity [Pa.s]": pascal_seconds},
                              law="cross-arrhenius", uncertainty=relative * pascal_seconds,
                              uncertainty_unit="Pa.s")
    for name, value in by_percent.parameters.items():
        assert by_absolute.parameters[name] == pytest.approx(value, rel=1e-9), name
    path = tmp_path / "weighted.csv"
    path.write_text("temperature [degC],shear rate [1/s],viscosity [gf.s/cm2],uncertainty [%]\n"
                    + "".join(f"{a!r},{b!r},{c!r},{d!r}\n"
                              for a, b, c, d in zip(t, g, eta, 100 * relative)))
    from_file = vellmar.fit(path, law="cross-arrhenius")
    assert from_file.parameters == by_percent.parameters
    numpy.testing.assert_allclose(from_file.points["uncertainty"], relative, rtol=1e-15)
    # Weights differ from none: an unweighted fit of the same numbers is another fit.
    unweighted = vellmar.fit((t, g, eta), law="cross-arrhenius")
    assert not unweighted.weighted and unweighted.parameters != by_percent.parameters


# --- The same report and file as vellmar-fit --------------------------------------------------

@pytest.fixture(scope="module")
def vellmar_fit():
    explicit = os.environ.get("VELLMAR_FIT")
    path = pathlib.Path(explicit) if explicit else (
        pathlib.Path(vellmar.__file__).resolve().parent.parent / "src" / "fitcli" / "vellmar-fit")
    if not path.exists():
        pytest.fail(f"vellmar-fit not found at {path}; build it or set VELLMAR_FIT")
    return path


def write_data(path, law, noise=0.01, seed=1, uncertainty=None):
    t, g, eta = data_of(law, noise, seed)
    header = "temperature [degC],shear rate [1/s],viscosity [gf.s/cm2]"
    columns = [t, g, eta]
    if uncertainty is not None:
        header += ",uncertainty [%]"
        columns.append(numpy.full(t.size, uncertainty))
    path.write_text(header + "\n" + "".join(",".join(repr(float(v)) for v in row) + "\n"
                                            for row in zip(*columns)))
    return path


# law: the data's law, the uncertainty column [%], vellmar-fit's options and the keywords.
CLI_CASES = {
    "cross-wlf": ("cross-wlf", "cross-wlf", None, [], {}),
    "cross-wlf with D2 fixed": ("cross-wlf", "cross-wlf", None, ["--fix", "D2=380"],
                                {"fix": {"D2": 380}}),
    "power law, weighted": ("power-law-exponential", "power-law-exponential", 1.0, [], {}),
    "sutterby, weighted": ("sutterby", "cross-arrhenius", 2.0, [], {}),
    "auto": ("auto", "carreau-yasuda-arrhenius", None, [], {}),
    "auto with n fixed": ("auto", "cross-arrhenius", None, ["--fix", "n=0.3"],
                          {"fix": {"n": 0.3}}),
}


@pytest.mark.parametrize("case", CLI_CASES)
def test_report_and_material_file_are_vellmar_fits(case, vellmar_fit, tmp_path):
    law, generator, uncertainty, options, keywords = CLI_CASES[case]
    data = write_data(tmp_path / "data.csv", generator, uncertainty=uncertainty)
    cli_file, python_file = tmp_path / "cli.toml", tmp_path / "python.toml"
    completed = subprocess.run([str(vellmar_fit), str(data), "--law", law, *options,
                                "--output", str(cli_file)], capture_output=True, text=True,
                               timeout=120)
    assert completed.returncode == 0, completed.stderr
    result = vellmar.fit(data, law=law, output=python_file, **keywords)
    assert completed.stdout == result.report() + f"Wrote {cli_file}\n"
    assert python_file.read_bytes() == cli_file.read_bytes()
    # write_material writes the same bytes, and the file carries the covariance.
    again = tmp_path / "again.toml"
    result.write_material(again)
    assert again.read_bytes() == cli_file.read_bytes()
    table = tomllib.loads(cli_file.read_text())["uncertainty"]
    assert tuple(table["parameters"]) == result.covariance_names
    numpy.testing.assert_array_equal(numpy.array(table["covariance"]), result.covariance)


def test_a_law_over_a_window_fits_as_vellmar_fit_fits_it(vellmar_fit, tmp_path):
    material = pathlib.Path(__file__).resolve().parents[2] / "examples" / "materials" / \
        "hdpe-cross-wlf.toml"
    cli_file, python_file = tmp_path / "cli.toml", tmp_path / "python.toml"
    completed = subprocess.run(
        [str(vellmar_fit), "--from", str(material), "--law", "cross-arrhenius",
         "--temperature-range", "200:260", "--shear-rate-range", "1:1000", "--output",
         str(cli_file)], capture_output=True, text=True, timeout=120)
    assert completed.returncode == 0, completed.stderr
    result = vellmar.fit(from_=str(material), law="cross-arrhenius", temperature_range=(200, 260),
                         shear_rate_range=(1, 1000), output=python_file)
    assert completed.stdout == result.report() + f"Wrote {cli_file}\n"
    assert python_file.read_bytes() == cli_file.read_bytes()
    assert result.window


@pytest.mark.parametrize("options, keywords", [
    (["--law", "cross-wlf", "--fix", "Q=1"], dict(law="cross-wlf", fix={"Q": 1})),
    (["--law", "cross-arrhenius", "--fix", "eta0=-1"], dict(law="cross-arrhenius",
                                                            fix={"eta0": -1})),
])
def test_a_fixed_value_is_refused_with_vellmar_fits_message(options, keywords, vellmar_fit,
                                                            tmp_path):
    data = write_data(tmp_path / "data.csv", "cross-arrhenius")
    completed = subprocess.run([str(vellmar_fit), str(data), *options], capture_output=True,
                               text=True, timeout=120)
    assert completed.returncode == 1
    with pytest.raises(vellmar.FitError) as raised:
        vellmar.fit(data, **keywords)
    assert completed.stderr == "vellmar-fit: " + str(raised.value).replace(
        ": fix ", ": --fix ") + "\n"


# --- Refusals --------------------------------------------------------------------------------

T, G, ETA = data_of("cross-arrhenius", 0.01, 1)
ARRAYS = (T, G, ETA)


@pytest.mark.parametrize("keywords, error, message", [
    (dict(law="cross-WLF"), ValueError,
     "law 'cross-WLF': the laws are 'sutterby', 'cross-wlf', 'cross-arrhenius', "
     "'carreau-yasuda-arrhenius', 'carreau-yasuda-wlf', 'power-law-exponential', "
     "'power-law-arrhenius', or 'auto'"),
    (dict(law=3), ValueError, "law 3: the laws are 'sutterby'"),
    (dict(law="cross-wlf", fix={"D9": 1.0}), vellmar.FitError,
     "the given arrays: fix D9: the cross-wlf law has no parameter D9; its parameters are n, "
     "tau_star, D1, D2, A1, A2"),
    (dict(law="cross-wlf", fix={"D3": 0.0}), vellmar.FitError,
     "the given arrays: fix D3: the cross-wlf law has no parameter D3"),
    (dict(law="sutterby", fix={"BB": -5.0}), vellmar.FitError,
     "the given arrays: fix BB: the sutterby law has no parameter BB; its parameters are eta0, "
     "A, B, AA"),
    (dict(law="cross-arrhenius", fix={"tau_star": 0.0}), vellmar.FitError,
     "the given arrays: fix tau_star=0: tau_star must be positive"),
    (dict(law="auto", fix={"Q": 1.0}), ValueError, "fix Q: no law compared has it"),
    (dict(law="cross-wlf", fix={"D2": "373"}), ValueError,
     "fix D2='373' is not a finite number"),
    (dict(law="cross-wlf", fix={"D2": math.nan}), ValueError,
     "fix D2=nan is not a finite number"),
    (dict(law="cross-wlf", fix=[("D2", 373.0)]), TypeError,
     "fix is a mapping of parameter names to values, e.g. fix={'D2': 373.15}, not list"),
    (dict(law="cross-wlf", reference_temperature=230), ValueError,
     "reference_temperature goes with the Sutterby fit alone"),
    (dict(law="cross-arrhenius", uncertainty=numpy.ones(T.size)), ValueError,
     "uncertainty needs uncertainty_unit, as a data file's header names the column's unit"),
    (dict(law="cross-arrhenius", uncertainty_unit="%"), ValueError,
     "uncertainty_unit goes with uncertainty (an array)"),
    (dict(law="cross-arrhenius", uncertainty=numpy.ones(T.size), uncertainty_unit="K"),
     vellmar.FitError,
     'the given arrays: unit "K" of column "uncertainty" is not one of %, -, Pa.s, mPa.s, P, '
     "gf.s/cm2"),
    (dict(law="cross-arrhenius", uncertainty=numpy.r_[numpy.ones(T.size - 1), -1.0],
          uncertainty_unit="%"), vellmar.FitError,
     f"the given arrays, row {T.size}: uncertainty -1 % is not positive"),
    (dict(law="cross-arrhenius", uncertainty=numpy.r_[numpy.ones(3), 0.0, numpy.ones(T.size - 4)],
          uncertainty_unit="-"), vellmar.FitError,
     "the given arrays, row 4: uncertainty 0 - is not positive"),
    (dict(law="cross-arrhenius", uncertainty=numpy.ones(3), uncertainty_unit="%"),
     vellmar.FitError,
     f"the given arrays: the columns hold {T.size}, {T.size}, {T.size} and 3 values: they must "
     "be of one length"),
    (dict(law="cross-arrhenius", uncertainty=[[1.0, 2.0]], uncertainty_unit="%"), ValueError,
     'data: column "uncertainty" is not a one-dimensional array of numbers'),
])
def test_options_are_refused_with_a_message_naming_the_fault(keywords, error, message):
    with pytest.raises(error) as raised:
        vellmar.fit(ARRAYS, **keywords)
    assert str(raised.value).startswith(message), str(raised.value)


def test_an_uncertainty_array_does_not_go_with_a_file_or_a_window(tmp_path):
    data = write_data(tmp_path / "data.csv", "cross-arrhenius", uncertainty=1.0)
    for keywords in (dict(data=data), dict(from_=data)):
        with pytest.raises(ValueError, match="uncertainty goes with data given as arrays; a "
                                             "data file gives each point's uncertainty in a "
                                             "column of its own"):
            vellmar.fit(**keywords, law="cross-arrhenius", uncertainty=[1.0],
                        uncertainty_unit="%")
    # The file's own column is a bad one: its line is named.
    bad = tmp_path / "bad.csv"
    bad.write_text(data.read_text().replace(",1.0\n", ",-2\n", 1))
    with pytest.raises(vellmar.FitError, match=re.escape(f"{bad}:2: uncertainty -2 % is not "
                                                         "positive")):
        vellmar.fit(bad, law="cross-arrhenius")


# --- The result as Python values, pickled, shown ------------------------------------------------

def test_the_fitted_material_carries_its_covariance_and_runs(tmp_path):
    result = vellmar.fit(ARRAYS, law="cross-wlf")
    material = result.to_material()
    assert material.name == "cross-wlf fit to the given arrays"
    assert material.source == "vellmar-fit of the given arrays"
    assert material.parameters == result.parameters
    assert material.temperature_range == (200.0, 260.0)
    named = result.material(name="PP refit", source="lab")
    assert (named.name, named.source) == ("PP refit", "lab")
    path = tmp_path / "m.toml"
    result.write_material(path, name="PP refit", source="lab")
    read = vellmar.read_material(path)
    assert read.parameters == result.parameters and read.name == "PP refit"
    # Laws other than Sutterby run in the accurate solution; the covariance travels with
    # the material into the answer's interval.
    case = dict(accurate=True, tolerance=1e-3, wall_temperature=240.0, initial_temperature=230.0)
    by_file, by_object = vellmar.run(**case, material=read), vellmar.run(**case, material=material)
    assert by_file.pressure_drop[-1] == by_object.pressure_drop[-1]
    assert by_file.uncertainty()["parameters"] == list(result.covariance_names)


def test_a_pickled_general_fit_reports_and_writes_as_the_original(tmp_path):
    t, g, eta = data_of("carreau-yasuda-arrhenius", 0.01, 8)
    for original in (vellmar.fit((t, g, eta), law="auto"),
                     vellmar.fit((t, g, eta), law="cross-wlf", fix={"D2": 380.0},
                                 uncertainty=numpy.full(t.size, 1.0), uncertainty_unit="%")):
        copy = pickle.loads(pickle.dumps(original))
        assert copy.report() == original.report()
        assert copy.parameters == original.parameters and copy.fixed == original.fixed
        numpy.testing.assert_array_equal(copy.covariance, original.covariance)
        assert copy.ranking == original.ranking
        original.write_material(tmp_path / "a.toml")
        copy.write_material(tmp_path / "b.toml")
        assert (tmp_path / "a.toml").read_bytes() == (tmp_path / "b.toml").read_bytes()


def test_the_warnings_and_the_html_say_what_the_report_says():
    # Below the bend the Cross-WLF constants trade against each other: the data do not
    # determine them, and the result says so as the report does.
    t, g = grid(numpy.logspace(-1, 1, 5))
    eta = cross_wlf(t, g, LAWS["cross-wlf"][1]) * numpy.exp(
        numpy.random.default_rng(1).normal(0, 0.01, t.size))
    result = vellmar.fit((t, g, eta), law="cross-wlf")
    assert result.warnings
    for warning in result.warnings:
        assert f"WARNING: {warning}\n" in result.report()
    html = result._repr_html_()
    assert "<table" in html and "cross-wlf" in html and "D2" in html and "fixed" in html
    assert "WARNING" in html and "&lt;" not in "".join(result.warnings)
    auto = vellmar.fit(ARRAYS, law="auto")
    html = auto._repr_html_()
    assert html.count("<table") == 2 and "ΔAICc" in html and f"Recommended: {auto.recommended}" \
        in html
    assert f"{auto.recommended} law (recommended of {len(auto.ranking)} compared)" in repr(auto)


def test_to_dataframe_is_the_parameter_table_or_names_the_missing_package():
    result = vellmar.fit(ARRAYS, law="cross-arrhenius")
    try:
        import pandas  # noqa: F401
    except ImportError:
        with pytest.raises(ImportError, match="python3-pandas"):
            result.to_dataframe()
        return
    frame = result.to_dataframe()
    assert list(frame.index) == list(result.parameters)
    assert frame.loc["n", "value"] == result.parameters["n"]
    assert frame.loc["shift.T_ref", "fixed"]
    ranking = vellmar.fit(ARRAYS, law="auto").to_dataframe("ranking")
    assert list(ranking.columns)[:2] == ["parameters", "rms_deviation"]


def test_the_sutterby_fit_of_its_own_report_has_no_general_values():
    t, g = grid()
    result = vellmar.fit((t, g, sutterby(t, g, {"eta0": 8.0, "A": 0.6, "B": 0.08, "AA": 2600.0,
                                                 "BB": -2600.0 / 503.0})))
    assert result.law_name == "sutterby" and result.fixed == {}
    assert (result.aicc, result.covariance, result.warnings, result.lack_of_fit,
            result.ranking, result.recommended) == (None,) * 6
    assert result.candidates == {} and result.t_quantile > 0
