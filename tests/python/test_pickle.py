"""Pickling of viscosity laws, and of results of a material's own law: after a round trip
the same law (the very same parameter doubles and viscosities) and a result whose summary,
design quantities and file are those of the original, here, in a process pool and on
Dask's local distributed scheduler."""

import concurrent.futures
import copy
import operator
import pickle

import numpy
import pytest

import vellmar
from conftest import REPOSITORY

MATERIALS = REPOSITORY / "examples" / "materials"
SMALL = {"layers": 5, "length_divisions": 6}

# Material files of every law and every shift a law can carry, in cgs units, with values of
# many digits: a parameter rounded, dropped or swapped on the way shows.
LAW_FILES = {
    "carreau-yasuda, wlf shift": """law = "carreau-yasuda"
units = "cgs"
eta0 = 23.456789012345
eta_inf = 0.0123
lambda = 0.0731
a = 1.7
n = 0.31
[shift]
kind = "wlf"
C1 = 8.86
C2 = 101.6
T_ref = 503.15
""",
    "power law, no shift": """law = "power-law"
units = "cgs"
K = 0.87654321
n = 0.37
shear_rate_cutoff = 0.01
""",
    "power law, arrhenius shift": """law = "power-law"
units = "cgs"
K = 0.5
n = 0.61
shear_rate_cutoff = 0.1
[shift]
kind = "arrhenius"
E_over_R = 4100.0
T_ref = 473.15
""",
    "power law, wlf shift": """law = "power-law"
units = "cgs"
K = 0.5
n = 0.61
shear_rate_cutoff = 0.1
[shift]
kind = "wlf"
C1 = 17.44
C2 = 51.6
T_ref = 373.15
""",
}


@pytest.fixture(scope="module")
def every_law(tmp_path_factory):
    """One vellmar.Law of every kind, by a name saying which."""
    laws = {"sutterby of the fields": vellmar.Law.sutterby(1.47, 0.24, 0.0156, 13740.0, -24.86),
            "cross-wlf": vellmar.read_material(MATERIALS / "hdpe-cross-wlf.toml").viscosity_law,
            "carreau-yasuda, arrhenius shift":
                vellmar.read_material(MATERIALS / "melt-carreau-yasuda.toml").viscosity_law}
    directory = tmp_path_factory.mktemp("laws")
    for number, (name, text) in enumerate(LAW_FILES.items()):
        path = directory / f"law{number}.toml"
        path.write_text(text)
        laws[name] = vellmar.read_material(path).viscosity_law
    return laws


TEMPERATURES = numpy.array([[190.0], [230.0], [280.0]])  # [degC]
SHEAR_RATES = numpy.array([0.0, 0.005, 0.05, 3.0, 4.0e3])  # [1/s], below and above cut-offs


def assert_same_law(got, expected):
    assert isinstance(got, vellmar.Law)
    assert got.name == expected.name
    # Exactly the same doubles, in the law's own order.
    assert list(got.parameters.items()) == list(expected.parameters.items())
    assert [v.hex() for v in got.parameters.values()] == \
        [v.hex() for v in expected.parameters.values()]
    assert got.parameter_units == expected.parameter_units
    assert repr(got) == repr(expected)
    assert numpy.array_equal(got.viscosity(TEMPERATURES, SHEAR_RATES),
                             expected.viscosity(TEMPERATURES, SHEAR_RATES))


def test_every_kind_of_law_pickles_to_the_same_law(every_law):
    assert {law.name for law in every_law.values()} == {
        "sutterby", "cross-wlf", "carreau-yasuda", "power-law"}
    for name, law in every_law.items():
        for protocol in range(pickle.HIGHEST_PROTOCOL + 1):
            assert_same_law(pickle.loads(pickle.dumps(law, protocol)), law)
        assert_same_law(copy.deepcopy(law), law)


def test_results_files_and_materials_pickle_with_every_protocol(tmp_path):
    # Protocols 0 and 1 once aborted the interpreter for every class of the module.
    result = vellmar.run(layers=2, length_divisions=2)
    result.write(tmp_path / "result.txt")
    read = vellmar.read_result(tmp_path / "result.txt")
    material = vellmar.read_material(MATERIALS / "melt-carreau-yasuda.toml")
    for protocol in range(pickle.HIGHEST_PROTOCOL + 1):
        copied = pickle.loads(pickle.dumps(result, protocol))
        assert numpy.array_equal(copied.temperature, result.temperature)
        assert pickle.loads(pickle.dumps(read, protocol)).inputs == read.inputs
        assert pickle.loads(pickle.dumps(material, protocol)).parameters == material.parameters
    # Any other class of the module is pickled, or refused with TypeError, by every protocol
    # as by protocol 2.
    fit = vellmar.fit(REPOSITORY / "examples" / "data" / "pp-viscometer.csv",
                      reference_temperature=230.0)

    def outcome(protocol):
        try:
            return type(pickle.loads(pickle.dumps(fit, protocol)))
        except TypeError as error:
            return str(error)

    assert [outcome(p) for p in range(pickle.HIGHEST_PROTOCOL + 1)] == \
        [outcome(2)] * (pickle.HIGHEST_PROTOCOL + 1)


DAMAGED_LAW_STATES = {
    "unknown version": ((2, "sutterby", ()), "unknown vellmar.Law version"),
    "unknown law": ((1, "bingham", ()), 'law "bingham" is unknown'),
    "missing parameter": ((1, "power-law", (("K", 0.5), ("n", 0.6))),
                          'needs the parameter "shear_rate_cutoff"'),
    "foreign parameter": ((1, "sutterby", (("eta0", 1.0), ("A", 0.2), ("B", 0.01), ("AA", 1.0),
                                           ("BB", 0.0), ("n", 0.3))),
                          '"n" is no parameter of the sutterby law'),
}


@pytest.mark.parametrize("state, message", DAMAGED_LAW_STATES.values(),
                         ids=DAMAGED_LAW_STATES.keys())
def test_a_damaged_law_pickle_is_refused(state, message):
    with pytest.raises(ValueError, match=message):
        vellmar.Law.__new__(vellmar.Law).__setstate__(state)


# Runs of a material's own law: the polypropylene at 230 degC, the melt at 220 degC.
MATERIAL_RUNS = {
    "cross-wlf": ("hdpe-cross-wlf.toml", {"wall_temperature": 230.0, "initial_temperature": 235.0,
                                        "flow_rate": 0.1}),
    "carreau-yasuda": ("melt-carreau-yasuda.toml", {"wall_temperature": 220.0,
                                                    "initial_temperature": 215.0,
                                                    "flow_rate": 0.2}),
}


def material_run(file, inputs, **options):
    return vellmar.run(**SMALL, **inputs, material=vellmar.read_material(MATERIALS / file),
                       accurate=True, tolerance=1e-3, **options)


def assert_same_design(got, expected):
    assert got.keys() == expected.keys()
    for key, value in expected.items():
        if isinstance(value, dict):
            assert_same_design(got[key], value)
        elif isinstance(value, tuple):
            assert all(numpy.array_equal(a, b) for a, b in zip(got[key], value)), key
        elif isinstance(value, numpy.ndarray):
            assert numpy.array_equal(got[key], value), key
        else:
            assert got[key] == value, key


def assert_same_result(got, expected, directory):
    for name in ("z", "r", "temperature", "velocity", "pressure_drop", "bulk_temperature",
                 "pressure_drop_error", "bulk_temperature_error", "exit_temperature_error",
                 "exit_velocity_error"):
        assert numpy.array_equal(getattr(got, name), getattr(expected, name)), name
    assert (got.inputs, got.solution, got.tolerance) == (
        expected.inputs, expected.solution, expected.tolerance)
    assert_same_law(got.law, expected.law)
    assert got.summary() == expected.summary()
    assert_same_design(got.design(), expected.design())
    got.write(directory / "got.txt")
    expected.write(directory / "expected.txt")
    assert (directory / "got.txt").read_bytes() == (directory / "expected.txt").read_bytes()


@pytest.mark.parametrize("file, inputs", MATERIAL_RUNS.values(), ids=MATERIAL_RUNS.keys())
def test_a_result_of_a_materials_law_pickles_with_its_law(file, inputs, tmp_path):
    result = material_run(file, inputs)
    material = vellmar.read_material(MATERIALS / file)
    assert_same_law(result.law, material.viscosity_law)
    assert result.summary()["law"]["name"] == material.law
    copy_ = pickle.loads(pickle.dumps(result))
    assert_same_result(copy_, result, tmp_path)


def test_the_design_quantities_use_the_materials_law():
    # The viscosity of the dimensionless numbers is the law's at the inlet temperature and
    # the nominal shear rate 4Q/(pi R^3): Cross-WLF written out here, in SI.
    file, inputs = MATERIAL_RUNS["cross-wlf"]
    design = pickle.loads(pickle.dumps(material_run(file, inputs))).design()
    n, tau_star, d1, d2, a1, a2 = 0.3935, 64569.0, 3.76e15, 153.15, 33.21, 51.6
    t = inputs["initial_temperature"] + 273.15
    eta0 = d1 * numpy.exp(-a1 * (t - d2) / (a2 + t - d2))
    rate = 4 * inputs["flow_rate"] / (numpy.pi * 0.2 ** 3)
    eta = eta0 / (1 + (eta0 * rate / tau_star) ** (1 - n)) / 98.0665  # [gf.s/cm2]
    assert design["numbers"]["nominal_shear_rate"] == pytest.approx(rate, rel=1e-12)
    assert design["numbers"]["viscosity"] == pytest.approx(eta, rel=1e-12)


def test_a_result_pickled_without_its_law_says_what_is_missing():
    # The state an older vellmar wrote for a run of a material's law: no "law".
    file, inputs = MATERIAL_RUNS["cross-wlf"]
    state = material_run(file, inputs).__getstate__()
    del state["law"]
    old = vellmar.Result.__new__(vellmar.Result)
    old.__setstate__(state)
    assert old.law is None
    with pytest.raises(RuntimeError, match="older vellmar"):
        old.summary()
    with pytest.raises(ValueError, match="older vellmar"):
        old.design()
    # A law beside the five fields' own is a damaged state.
    bad = vellmar.run(**SMALL).__getstate__()
    bad["law"] = vellmar.Law.sutterby(1.0, 0.2, 0.01, 1.0, 0.0).__getstate__()
    with pytest.raises(ValueError, match="law"):
        vellmar.Result.__new__(vellmar.Result).__setstate__(bad)


def test_a_law_is_a_material_and_the_fields_law_is_the_results_law(tmp_path):
    material = vellmar.read_material(MATERIALS / "hdpe-cross-wlf.toml")
    file, inputs = MATERIAL_RUNS["cross-wlf"]
    by_law = vellmar.run(**SMALL, **inputs, material=material.viscosity_law, accurate=True,
                         tolerance=1e-3)
    assert_same_result(by_law, material_run(file, inputs), tmp_path)
    with pytest.raises(ValueError, match="^the material law follows the cross-wlf law.*"
                                         "accurate=True"):
        vellmar.run(material=material.viscosity_law)
    # A Sutterby law fills the five fields; a run of the fields has their law.
    fields = {"eta0": 2.1, "sutterby_a": 0.3, "sutterby_b": 0.02, "shift_aa": 13000.0,
              "shift_bb": -23.5}
    law = vellmar.Law.sutterby(2.1, 0.3, 0.02, 13000.0, -23.5)
    standard = vellmar.run(**SMALL, material=law)
    assert standard.inputs == vellmar.run(**SMALL, **fields).inputs
    assert_same_law(vellmar.run(**SMALL, **fields).law, law)


def run_and_summarise(file, inputs):
    """In a worker process: a run of a material's law, returned with its summary there."""
    result = material_run(file, inputs)
    return result, result.summary()


def test_a_process_pool_carries_material_laws_and_their_results(tmp_path):
    file, inputs = MATERIAL_RUNS["carreau-yasuda"]
    here = material_run(file, inputs)
    material = vellmar.read_material(MATERIALS / file)
    with concurrent.futures.ProcessPoolExecutor(2) as pool:
        # The material and its law travel to the workers; results come back; a result sent
        # to a worker is summarised there.
        there = pool.submit(vellmar.run, **SMALL, **inputs, material=material, accurate=True,
                            tolerance=1e-3).result()
        by_law = pool.submit(vellmar.run, **SMALL, **inputs, material=material.viscosity_law,
                             accurate=True, tolerance=1e-3).result()
        back, summary_there = pool.submit(run_and_summarise, file, inputs).result()
        summary_of_sent = pool.submit(operator.methodcaller("summary"), here).result()
        law_there = pool.submit(operator.attrgetter("law"), here).result()
    for result in (there, by_law, back):
        assert_same_result(result, here, tmp_path)
    assert summary_there == here.summary() == summary_of_sent
    assert_same_law(law_there, material.viscosity_law)


def test_dask_carries_material_laws_and_their_results(tmp_path):
    distributed = pytest.importorskip("distributed")
    file, inputs = MATERIAL_RUNS["cross-wlf"]
    here = material_run(file, inputs)
    law = vellmar.read_material(MATERIALS / file).viscosity_law
    with distributed.LocalCluster(n_workers=2, threads_per_worker=1, processes=True,
                                  host="127.0.0.1", dashboard_address=None,
                                  silence_logs=40) as cluster, \
            distributed.Client(cluster) as client:
        future = client.submit(vellmar.run, pure=False, **SMALL, **inputs, material=law,
                               accurate=True, tolerance=1e-3)
        summary = client.submit(operator.methodcaller("summary"), future).result()
        design_heat = client.submit(lambda r: r.design()["wall_heat"], future).result()
        result = future.result()
    assert_same_result(result, here, tmp_path)
    assert summary == here.summary()
    assert design_heat == here.design()["wall_heat"]
