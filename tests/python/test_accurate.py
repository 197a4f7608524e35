"""vellmar.run(accurate=True) against vellmar-run --accurate: the same file byte for byte,
the same JSON summary, the same refusals; the error estimates beside the arrays."""

import json
import pickle

import numpy
import pytest

import vellmar

SMALL = {"layers": 4, "length_divisions": 5}

# Inputs and tolerances given to both vellmar.run and vellmar-run --accurate.
ACCURATE_CASES = {
    "small grid, default tolerance": (SMALL, None),
    "odd layers, rough tolerance": ({"layers": 7, "length_divisions": 13, "flow_rate": 0.7,
                                     "wall_temperature": 320.5}, 1e-3),
    "tolerance as a text": (SMALL, "2e-4"),
}


def cli_tolerance(tolerance):
    return [] if tolerance is None else ["--tolerance", str(tolerance)]


def python_tolerance(tolerance):
    return {} if tolerance is None else {"tolerance": tolerance}


@pytest.mark.parametrize("inputs, tolerance", ACCURATE_CASES.values(),
                         ids=ACCURATE_CASES.keys())
def test_accurate_write_and_summary_are_vellmar_run_accurate(inputs, tolerance, run_cli,
                                                              tmp_path):
    cli = run_cli(inputs, extra=["--accurate", *cli_tolerance(tolerance),
                                 "--summary", "summary.json"])
    assert cli.status == 0, cli.err
    expected = json.loads((cli.file.parent / "summary.json").read_text())
    assert expected["inputs"].pop("output") == "result.txt"

    result = vellmar.run(**inputs, accurate=True, **python_tolerance(tolerance))
    assert result.solution == "accurate"
    path = tmp_path / "python.txt"
    result.write(path)
    assert path.read_bytes() == cli.bytes
    summary = result.summary()
    assert summary["inputs"].pop("output") is None
    assert summary == expected


def test_accurate_and_standard_files_differ(tmp_path):
    # The accurate file is not the standard one relabelled: the march's own error shows.
    vellmar.run(**SMALL).write(tmp_path / "standard.txt")
    vellmar.run(**SMALL, accurate=True).write(tmp_path / "accurate.txt")
    assert (tmp_path / "standard.txt").read_bytes() != (tmp_path / "accurate.txt").read_bytes()


def test_error_estimates_have_the_grid_shapes_and_meet_the_tolerance():
    tolerance = 1e-4
    result = vellmar.run(**SMALL, accurate=True, tolerance=tolerance)
    stations, nodes = result.temperature.shape
    assert result.tolerance == tolerance
    for name, shape in (("pressure_drop_error", (stations,)),
                        ("bulk_temperature_error", (stations,)),
                        ("exit_temperature_error", (nodes,)),
                        ("exit_velocity_error", (nodes,))):
        array = getattr(result, name)
        assert array.shape == shape, name
        assert numpy.all(array >= 0) and numpy.all(numpy.isfinite(array)), name
    # At the outlet the estimates lie within the tolerance of their scales.
    inputs = result.inputs
    temperature_scale = max(abs(inputs["wall_temperature"]), abs(inputs["initial_temperature"]),
                            abs(inputs["wall_temperature"] - inputs["initial_temperature"]))
    assert result.pressure_drop_error[-1] <= tolerance * result.pressure_drop[-1]
    assert result.bulk_temperature_error[-1] <= tolerance * temperature_scale
    assert numpy.all(result.exit_temperature_error <= tolerance * temperature_scale)
    assert numpy.all(result.exit_velocity_error <= tolerance * result.velocity[-1].max())
    # The summary carries the same outlet estimates.
    exit = result.summary()["exit"]
    assert exit["pressure_drop_error"] == result.pressure_drop_error[-1]
    assert exit["bulk_temperature_error"] == result.bulk_temperature_error[-1]
    assert [node["temperature_error"] for node in exit["profile"]] == list(
        result.exit_temperature_error)
    assert [node["velocity_error"] for node in exit["profile"]] == list(
        result.exit_velocity_error)


def test_accurate_agrees_with_the_standard_march_to_its_own_error():
    # The standard march on a fine grid and the accurate solution solve the same model.
    fine = vellmar.run(layers=40, length_divisions=400)
    accurate = vellmar.run(layers=40, length_divisions=400, accurate=True, tolerance=1e-6)
    assert accurate.pressure_drop[-1] == pytest.approx(fine.pressure_drop[-1], rel=2e-2)
    assert accurate.bulk_temperature[-1] == pytest.approx(fine.bulk_temperature[-1], abs=0.5)


def test_the_standard_solution_has_no_estimates():
    result = vellmar.run(**SMALL)
    assert result.tolerance is None
    for name in ("pressure_drop_error", "bulk_temperature_error", "exit_temperature_error",
                 "exit_velocity_error"):
        assert getattr(result, name) is None, name


def test_accurate_results_pickle_with_their_estimates(tmp_path):
    result = vellmar.run(**SMALL, accurate=True, tolerance=1e-3)
    copy = pickle.loads(pickle.dumps(result))
    assert copy.solution == "accurate" and copy.tolerance == 1e-3
    for name in ("temperature", "pressure_drop", "pressure_drop_error",
                 "bulk_temperature_error", "exit_temperature_error", "exit_velocity_error"):
        assert numpy.array_equal(getattr(copy, name), getattr(result, name)), name
    assert copy.summary() == result.summary()
    result.write(tmp_path / "a.txt")
    copy.write(tmp_path / "b.txt")
    assert (tmp_path / "a.txt").read_bytes() == (tmp_path / "b.txt").read_bytes()


# Tolerances vellmar-run --accurate refuses, before the fields are read.
REFUSED_TOLERANCES = {"below": 1e-12, "above": 0.5, "zero": 0.0, "negative": -1e-5,
                      "not a number": "abc"}


@pytest.mark.parametrize("tolerance", REFUSED_TOLERANCES.values(),
                         ids=REFUSED_TOLERANCES.keys())
def test_refused_tolerances_give_vellmar_runs_message(tolerance, run_cli):
    cli = run_cli({"flow_rate": 0}, extra=["--accurate", "--tolerance", str(tolerance)])
    assert cli.status == 1
    message = cli.err.strip()
    assert message.startswith("Tolerance ")
    with pytest.raises(ValueError) as raised:
        vellmar.run(flow_rate=0, accurate=True, tolerance=tolerance)
    assert str(raised.value) == message


def test_accurate_runs_the_windows_checks():
    with pytest.raises(ValueError, match="^Value of Flow Rate is not correct$"):
        vellmar.run(flow_rate=0, accurate=True)


def test_a_tolerance_needs_accurate():
    with pytest.raises(ValueError, match="accurate=True"):
        vellmar.run(tolerance=1e-6)
    with pytest.raises(ValueError, match="accurate=True"):
        vellmar.run(tolerance="1e-5")
