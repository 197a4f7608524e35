"""Material fields outside their physical range are refused; runs whose numbers leave the
model's assumptions carry warnings, in the result, its summary and one RunWarning."""

import math
import sys
import warnings

import pytest

import vellmar

SMALL = {"layers": 4, "length_divisions": 5}

# Each field with a value just outside its range, and the message naming the keyword, the
# value and the range. exp(BB) is a normal double for ln(2^-1022) <= BB <= ln(DBL_MAX).
LOG_SMALLEST = -1022 * math.log(2.0)
LOG_LARGEST = math.log(sys.float_info.max)
RANGE_BB = f"{LOG_SMALLEST!r} <= BB <= {LOG_LARGEST!r}"
REFUSED = {
    "eta0 -1": ({"eta0": -1.0}, "eta0 -1 is out of its physical range 0 < eta0"),
    "eta0 0": ({"eta0": 0}, "eta0 0 is out of its physical range 0 < eta0"),
    "A 1": ({"sutterby_a": 1}, "sutterby_a 1 is out of its physical range 0 <= A < 1"),
    "A -0.2": ({"sutterby_a": -0.2}, "sutterby_a -0.2 is out of its physical range 0 <= A < 1"),
    "B 0": ({"sutterby_b": 0}, "sutterby_b 0 is out of its physical range 0 < B"),
    "AA -1": ({"shift_aa": -1}, "shift_aa -1 is out of its physical range 0 <= AA"),
    "BB 710": ({"shift_bb": 710}, f"shift_bb 710 is out of its physical range {RANGE_BB}"),
    "BB -709": ({"shift_bb": -709}, f"shift_bb -709 is out of its physical range {RANGE_BB}"),
}


@pytest.mark.parametrize("inputs, message", REFUSED.values(), ids=REFUSED.keys())
def test_a_material_field_out_of_its_range_is_refused_as_vellmar_run_refuses_it(
        inputs, message, run_cli):
    with pytest.raises(ValueError) as raised:
        vellmar.run(**inputs, **SMALL)
    assert str(raised.value) == message
    cli = run_cli(inputs | SMALL)
    assert cli.status == 1
    assert cli.err == "--" + message.replace("_", "-", 1) + "\n"


def test_the_window_checks_come_before_the_material_ranges():
    with pytest.raises(ValueError, match="^Value of Flow Rate is not correct$"):
        vellmar.run(flow_rate=0, eta0=-1)


def run_quietly(**inputs):
    with warnings.catch_warnings(record=True) as caught:
        warnings.simplefilter("always")
        result = vellmar.run(**inputs)
    return result, [w for w in caught if issubclass(w.category, vellmar.RunWarning)]


def test_the_default_accurate_run_warns_of_nothing():
    result, caught = run_quietly(accurate=True, tolerance=1e-3)
    assert result.warnings == [] and caught == []
    assert result.summary()["warnings"] == []


# Inputs built to cross one limit each (hand figures in the comments), on the accurate
# solution, whose energy balance closes, so that each case warns of its own limit alone.
WARNED = {
    # Re = rho u D / (980.665 eta): eta0 = 1e-5 gf.s/cm2 with u = 2.5 / (pi 0.2^2) =
    # 19.9 cm/s and D = 0.4 cm gives 1.2 * 19.9 * 0.4 / 9.8e-3 = 974 (shear thinning only
    # raises it).
    "reynolds": ({"eta0": 1e-5, "sutterby_a": 0, "shift_aa": 0, "shift_bb": 0,
                  "wall_temperature": 280}, "the Reynolds number is "),
    # Pe = u D rho c / k = 19.9 * 0.4 * 1.2 * 0.48 / 0.1 = 45.8.
    "peclet": ({"thermal_conductivity": 0.1}, "the Peclet number is 45.8, below 100"),
}


@pytest.mark.parametrize("inputs, start", WARNED.values(), ids=WARNED.keys())
def test_a_run_beyond_the_models_assumptions_warns_once(inputs, start):
    result, caught = run_quietly(**inputs, **SMALL, accurate=True, tolerance=1e-3)
    assert len(result.warnings) == 1, result.warnings
    assert result.warnings[0].startswith(start), result.warnings[0]
    assert len(caught) == 1 and str(caught[0].message) == result.warnings[0]
    assert result.summary()["warnings"] == result.warnings


def test_a_coarse_standard_run_suggests_the_accurate_solution():
    result, caught = run_quietly(**SMALL)
    assert len(result.warnings) == 1
    assert result.warnings[0].startswith("the standard solution's energy balance closes only")
    assert "accurate=True" in result.warnings[0]
    assert len(caught) == 1


def test_a_materials_ranges_are_checked_and_the_warnings_pickle(tmp_path):
    import pickle
    path = tmp_path / "narrow.toml"
    # The window's law, valid only from 200 to 290 degC and 1 to 400 1/s: the wall at
    # 300 degC is beyond the range, and so is the wall shear rate, 4Q/(pi R^3) = 398 1/s
    # for a Newtonian fluid and higher for a thinning one.
    path.write_text('law = "sutterby"\nunits = "cgs"\neta0 = 1.47\nA = 0.24\nB = 0.0156\n'
                    'AA = 13740.0\nBB = -24.86\n[range]\ntemperature = [473.15, 563.15]\n'
                    'shear_rate = [1.0, 400.0]\n')
    result, caught = run_quietly(material=path, accurate=True, tolerance=1e-3, **SMALL)
    assert len(result.warnings) == 2, result.warnings
    assert "above 290 degC, the top of the range 200 to 290 degC" in result.warnings[0]
    assert "above 400 1/s, the top of the range 1 to 400 1/s" in result.warnings[1]
    assert len(caught) == 1 and str(caught[0].message) == "\n".join(result.warnings)
    assert pickle.loads(pickle.dumps(result)).warnings == result.warnings
