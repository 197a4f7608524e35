"""Result.design(): the design quantities against hand calculations from the inputs and
the result's own arrays."""

import math
import pickle

import numpy
import pytest

import vellmar
from conftest import REPOSITORY

CASE = {"layers": 20, "length_divisions": 50, "flow_rate": 1.5, "wall_temperature": 310.0}


@pytest.mark.parametrize("accurate", [False, True], ids=["standard", "accurate"])
def test_design_quantities_agree_with_hand_calculations(accurate):
    result = vellmar.run(**CASE, accurate=accurate, **({"tolerance": 1e-4} if accurate else {}))
    design = result.design()
    inputs = result.inputs
    q, d, length = inputs["flow_rate"], inputs["tube_diameter"], inputs["tube_length"]
    rho, c, k = inputs["density"], inputs["specific_heat"], inputs["thermal_conductivity"]
    radius = d / 2

    stations = design["stations"]
    assert numpy.array_equal(stations["z"], result.z)
    if accurate:
        # From the accurate solution's finer grid, as the summary has them; its pressure
        # drop is the finer grid's own, within the tolerance of the extrapolated one.
        numpy.testing.assert_allclose(stations["pressure_drop"], result.pressure_drop,
                                      rtol=1e-4, atol=1e-4 * result.pressure_drop[-1])
        summary = result.summary()
        for key in ("model_energy_balance_error", "max_temperature_z", "mean_residence_time"):
            assert design[key] == summary["design"][key]
        assert [s["wall_heat"] for s in summary["stations"]] == list(stations["wall_heat"])
        # Within a few times the tolerance 1e-4 (on the 21 output nodes it would be 1e-2).
        assert abs(design["model_energy_balance_error"]) < 1e-3
    else:
        assert numpy.array_equal(stations["pressure_drop"], result.pressure_drop)
    # The quadrature of each velocity profile gives back the flow rate.
    numpy.testing.assert_allclose(stations["flow_rate"], q, rtol=1e-2)
    # Q P / 42723: the mechanical work dissipated, in cal/s.
    numpy.testing.assert_allclose(stations["dissipation_check"],
                                  q * stations["pressure_drop"] / 42723, rtol=1e-12)
    assert design["max_temperature"] == pytest.approx(result.temperature.max(), abs=1e-9)

    numbers = design["numbers"]
    mean_velocity = q / (math.pi * radius ** 2)
    assert numbers["mean_velocity"] == pytest.approx(mean_velocity, rel=1e-12)
    assert numbers["nominal_shear_rate"] == pytest.approx(4 * q / (math.pi * radius ** 3),
                                                          rel=1e-12)
    assert numbers["peclet"] == pytest.approx(mean_velocity * d * rho * c / k, rel=1e-12)
    assert numbers["graetz"] == pytest.approx(numbers["peclet"] * d / length, rel=1e-12)
    # rho c Q (T_bulk,out - T_in) with the design's own bulk temperature at the outlet.
    assert design["convected_heat"] == pytest.approx(
        rho * c * q * (stations["bulk_temperature"][-1] - inputs["initial_temperature"]),
        rel=1e-9)
    # The shortest residence time is on the axis, L over the axis velocity at most.
    assert design["min_residence_time"] <= length / result.velocity[:, 0].min() * (1 + 1e-9)
    t, f = design["residence_time_distribution"]
    assert numpy.all(numpy.diff(t) > 0) and numpy.all((f >= 0) & (f <= 1 + 1e-12))


def test_design_survives_pickling_also_of_a_materials_own_law():
    result = vellmar.run(layers=6, length_divisions=8)
    copy = pickle.loads(pickle.dumps(result))
    assert copy.design()["wall_heat"] == result.design()["wall_heat"]
    other = vellmar.run(layers=6, length_divisions=8, accurate=True, tolerance=1e-3,
                        wall_temperature=230.0, initial_temperature=230.0, flow_rate=0.1,
                        material=REPOSITORY / "examples" / "materials" / "hdpe-cross-wlf.toml")
    # The design quantities are the material's: at 230 degC the polypropylene is about half
    # as viscous as the window's fluid of the five fields would be.
    fields = vellmar.run(layers=6, length_divisions=8, accurate=True, tolerance=1e-3,
                         wall_temperature=230.0, initial_temperature=230.0, flow_rate=0.1)
    viscosity = other.design()["numbers"]["viscosity"]
    assert viscosity < 0.7 * fields.design()["numbers"]["viscosity"]
    assert pickle.loads(pickle.dumps(other)).design()["numbers"]["viscosity"] == viscosity
