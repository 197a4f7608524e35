"""Material files through vellmar: read_material mirrors the file, a Sutterby material runs
as its five fields do, another law needs the accurate solution, and vellmar.viscosity
evaluates the laws over numpy arrays. Expected viscosities come from the laws' published
formulas written out here, in SI, and converted with 1 Pa = 1/98.0665 gf/cm2."""

import math
import pickle

import numpy
import pytest

import vellmar
from conftest import REPOSITORY

MATERIALS = REPOSITORY / "examples" / "materials"
PA = 1 / 98.0665  # gf/cm2 per Pa
SMALL = {"layers": 4, "length_divisions": 5}

# A Sutterby material whose five values differ from the window's defaults.
OTHER_SUTTERBY = """name = "Other Sutterby"
law = "sutterby"
units = "cgs"
eta0 = 2.1
A = 0.3
B = 0.02
AA = 13000.0
BB = -23.5
"""
OTHER_FIELDS = {"eta0": "2.1", "sutterby_a": "0.3", "sutterby_b": "0.02",
                "shift_aa": "13000.0", "shift_bb": "-23.5"}


@pytest.fixture
def other_sutterby(tmp_path):
    path = tmp_path / "other.toml"
    path.write_text(OTHER_SUTTERBY)
    return path


def test_read_material_mirrors_the_file_in_cgs_units():
    material = vellmar.read_material(MATERIALS / "hdpe-cross-wlf.toml")
    assert material.name == "HDPE (Cross-WLF example)"
    assert material.law == "cross-wlf" and material.units == "SI"
    assert material.file.endswith("hdpe-cross-wlf.toml")
    parameters = material.parameters
    assert parameters["n"] == 0.3935
    assert parameters["tau_star"] == pytest.approx(64569.0 * PA, rel=1e-14)
    assert parameters["D1"] == pytest.approx(3.76e15 * PA, rel=1e-14)
    assert material.parameter_units["tau_star"] == "gf/cm2"
    assert material.parameter_units["D1"] == "gf.s/cm2"
    assert material.temperature_range == pytest.approx((200.0, 280.0))
    assert material.shear_rate_range == (1.0, 1.0e4)
    assert vellmar.Material.from_file(str(MATERIALS / "window-sutterby.toml")).temperature_range \
        is None


def test_materials_pickle_to_the_same_law():
    material = vellmar.read_material(MATERIALS / "melt-carreau-yasuda.toml")
    copy = pickle.loads(pickle.dumps(material))
    assert (copy.name, copy.law, copy.file) == (material.name, material.law, material.file)
    assert copy.parameters == material.parameters
    assert copy.temperature_range == material.temperature_range
    t, g = numpy.linspace(190, 250, 7), numpy.logspace(-1, 4, 7)
    assert numpy.array_equal(vellmar.viscosity(copy, t, g), vellmar.viscosity(material, t, g))


def test_a_materials_range_in_celsius_pickles_exactly():
    # A range given in degrees Celsius (here that of a fit's points) that a trip through
    # kelvin would move by a rounding: 190.1 + 273.15 - 273.15 != 190.1.
    assert (190.1 + 273.15) - 273.15 != 190.1
    t = numpy.repeat([190.1, 220.3, 250.7], 6)
    g = numpy.tile(numpy.logspace(0, 4, 6), 3)
    shift = numpy.exp(13740.0 / (t + 273.0) - 24.86)
    x = 0.0156 * shift * g
    eta = shift * 1.47 * (numpy.arcsinh(x) / x) ** 0.24
    material = vellmar.fit((t, g, eta)).material()
    assert material.temperature_range == (190.1, 250.7)
    copy = pickle.loads(pickle.dumps(material))
    assert copy.temperature_range == (190.1, 250.7)
    assert copy.shear_rate_range == material.shear_rate_range
    # A state of the earlier layout, the file's text alone, still reads.
    version, file, text = material.__getstate__()[:3]
    older = vellmar.Material.__new__(vellmar.Material)
    older.__setstate__((version, file, text))
    assert older.temperature_range == pytest.approx((190.1, 250.7), abs=1e-12)


BAD_FILES = {
    "a number as a text": ('law = "sutterby"\nunits = "cgs"\neta0 = "abc"\nA = 0.24\n'
                           'B = 0.0156\nAA = 13740.0\nBB = -24.86\n', 3, "eta0"),
    "an unknown law": ('law = "bingham"\nunits = "cgs"\n', 1, "law"),
}


@pytest.mark.parametrize("text, line, key", BAD_FILES.values(), ids=BAD_FILES.keys())
def test_a_bad_material_file_raises_material_error_naming_file_line_and_key(text, line, key,
                                                                              tmp_path):
    path = tmp_path / "bad.toml"
    path.write_text(text)
    for call in (vellmar.read_material, lambda p: vellmar.run(material=p)):
        with pytest.raises(vellmar.MaterialError) as raised:
            call(str(path))
        assert isinstance(raised.value, ValueError)
        assert str(raised.value).startswith(f'{path}:{line}: key "{key}": ')
        assert (raised.value.file, raised.value.line, raised.value.key) == (str(path), line, key)


def test_a_sutterby_material_runs_as_its_five_fields(other_sutterby, run_cli, tmp_path):
    cli = run_cli(SMALL | OTHER_FIELDS)
    assert cli.status == 0, cli.err
    for material in (other_sutterby, vellmar.read_material(other_sutterby)):
        result = vellmar.run(**SMALL, material=material)
        path = tmp_path / "python.txt"
        result.write(path)
        assert path.read_bytes() == cli.bytes


def test_a_sutterby_material_runs_accurate_as_its_five_fields(other_sutterby, run_cli,
                                                              tmp_path):
    cli = run_cli(SMALL | OTHER_FIELDS, extra=["--accurate", "--tolerance", "1e-3"])
    assert cli.status == 0, cli.err
    result = vellmar.run(**SMALL, material=other_sutterby, accurate=True, tolerance=1e-3)
    result.write(tmp_path / "python.txt")
    assert (tmp_path / "python.txt").read_bytes() == cli.bytes


def test_another_law_needs_the_accurate_solution():
    path = MATERIALS / "hdpe-cross-wlf.toml"
    with pytest.raises(ValueError, match="cross-wlf.*accurate=True"):
        vellmar.run(material=path)
    # A polypropylene melt at 230 degC in the default tube.
    result = vellmar.run(**SMALL, material=path, accurate=True, tolerance=1e-3,
                         wall_temperature=230.0, initial_temperature=230.0, flow_rate=0.1)
    assert result.solution == "accurate"
    # An isothermal Newtonian-like estimate bounds the pressure drop from below and above:
    # between Hagen-Poiseuille with the viscosity at the wall's shear rate and at zero.
    material = vellmar.read_material(path)
    radius, length, flow = 0.2, 10.0, 0.1
    wall_rate = 4 * flow / (math.pi * radius ** 3)
    low = 8 * vellmar.viscosity(material, 230.0, 4 * wall_rate) * length * flow / (
        math.pi * radius ** 4)
    high = 8 * vellmar.viscosity(material, 230.0, 0.0) * length * flow / (math.pi * radius ** 4)
    assert low < result.pressure_drop[-1] < high


def cross_wlf_si(temperature_c, shear_rate):
    """Cross-WLF at p = 0 [Pa.s] with the example file's values, T in degC."""
    n, tau_star, d1, d2, a1, a2 = 0.3935, 64569.0, 3.76e15, 153.15, 33.21, 51.6
    t = temperature_c + 273.15
    eta0 = d1 * numpy.exp(-a1 * (t - d2) / (a2 + t - d2))
    return eta0 / (1 + (eta0 * shear_rate / tau_star) ** (1 - n))


def carreau_yasuda_si(temperature_c, shear_rate):
    """Carreau-Yasuda with an Arrhenius shift [Pa.s] with the example file's values."""
    eta0, eta_inf, lam, a, n, e_over_r, t_ref = 5000.0, 10.0, 0.5, 0.7, 0.35, 5000.0, 493.15
    shift = numpy.exp(e_over_r * (1 / (temperature_c + 273.15) - 1 / t_ref))
    g = shift * shear_rate
    return shift * (eta_inf + (eta0 - eta_inf) * (1 + (lam * g) ** a) ** ((n - 1) / a))


@pytest.mark.parametrize("file, formula", [("hdpe-cross-wlf.toml", cross_wlf_si),
                                           ("melt-carreau-yasuda.toml", carreau_yasuda_si)])
def test_viscosity_is_the_laws_formula_broadcast_over_arrays(file, formula):
    material = vellmar.read_material(MATERIALS / file)
    temperature = numpy.array([[200.0], [230.0], [250.0]])  # (3, 1)
    shear_rate = numpy.array([0.5, 10.0, 300.0, 5000.0])     # (4,)
    values = vellmar.viscosity(material, temperature, shear_rate)
    assert values.shape == (3, 4) and values.dtype == numpy.float64
    expected = formula(temperature, shear_rate) * PA
    numpy.testing.assert_allclose(values, expected, rtol=1e-12)
    # Scalars give a float; the law object and the method give the same numbers; the sign
    # of the shear rate does not count.
    single = vellmar.viscosity(material, 230.0, 10.0)
    assert isinstance(single, float) and single == values[1, 1]
    assert vellmar.viscosity(material.viscosity_law, 230.0, -10.0) == single
    assert material.viscosity(230.0, 10.0) == single


def test_the_sutterby_law_of_the_fields_is_the_material_of_the_same_values(other_sutterby):
    material = vellmar.read_material(other_sutterby)
    law = vellmar.Law.sutterby(2.1, 0.3, 0.02, 13000.0, -23.5)
    assert law.name == "sutterby" and law.parameters == material.parameters
    t, g = numpy.array([250.0, 300.0]), numpy.array([[0.0], [1.0], [1e3]])
    assert numpy.array_equal(law.viscosity(t, g), vellmar.viscosity(material, t, g))
    # At zero shear rate the Sutterby law is eta0 times its shift factor, which is 1 where
    # AA / (T + 273) + BB = 0 on the window's absolute scale.
    neutral = 13000.0 / 23.5 - 273.0
    assert vellmar.viscosity(law, neutral, 0.0) == pytest.approx(2.1, rel=1e-12)


def test_viscosity_refuses_what_is_not_a_law():
    with pytest.raises(TypeError, match="Law or a vellmar.Material"):
        vellmar.viscosity("pp.toml", 200.0, 1.0)
