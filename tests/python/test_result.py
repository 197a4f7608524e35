"""The result object: its arrays against the numbers of its own file, their shapes and
their physics, the inputs, the summary, pickling and read_result."""

import math
import pickle

import numpy
import pytest

import vellmar
from conftest import FIELD_KEYWORDS

GRIDS = {"default grid": (20, 50), "smallest grid": (2, 2), "odd layers": (7, 13),
         "largest grid": (100, 1000)}


def number(text):
    return float(text.replace(",", "."))


def half_unit(text):
    """Half a unit of the last digit that a table's number text holds: the tables print at
    most five significant digits and pad with zeros to their decimals, so "281.9" holds
    tenths, "26592.0" and "29447" units and "4.808E5" hundreds."""
    mantissa, _, exponent = text.replace(",", ".").upper().partition("E")
    decimals = len(mantissa.partition(".")[2])
    last_place = (int(exponent) if exponent else 0) - decimals
    value = abs(number(text))
    if value >= 1:
        integer_digits = math.floor(math.log10(value)) + 1
        last_place = max(last_place, integer_digits - 5)
    return 0.5 * 10.0 ** last_place


def printed_tables(data):
    """The station table and exit profile of a result file's bytes as (value, half unit)
    pairs, read by splitting on blanks (a wide number pushes its neighbours to the right)."""
    lines = data.decode("latin-1").split("\r\n")

    def rows(start):
        found = []
        while lines[start + len(found)]:
            texts = lines[start + len(found)].split()
            found.append([(number(t), half_unit(t)) for t in texts])
        return numpy.array(found)

    stations = rows(19)  # after 15 input lines, two empty lines and the two heading lines
    exit_rows = rows(19 + len(stations) + 5)  # two empty lines, title, heading, units
    average_text = lines[19 + len(stations) + 5 + len(exit_rows) + 2].split("=")[1].strip()
    return stations, exit_rows, (number(average_text), half_unit(average_text))


def reported_nodes(layers):
    # The axis, the nodes at or just inside a quarter, half and three quarters of the
    # radius, and the wall.
    return [0, layers // 4, layers // 2, (3 * layers) // 4, layers]


def assert_printed(values, printed):
    # A printed number is the value rounded to its last significant digit: at most half a
    # unit of that place away, and a hair for the binary value of the text.
    printed = numpy.asarray(printed)
    distance = numpy.abs(numpy.asarray(values) - printed[..., 0])
    assert numpy.all(distance <= printed[..., 1] * (1 + 1e-9)), numpy.max(distance)


@pytest.mark.parametrize("layers, divisions", GRIDS.values(), ids=GRIDS.keys())
def test_arrays_equal_the_numbers_of_the_written_file(layers, divisions, tmp_path):
    result = vellmar.run(layers=layers, length_divisions=divisions, wall_temperature=310.0)
    path = tmp_path / "result.txt"
    result.write(path)
    stations, exit_rows, average = printed_tables(path.read_bytes())
    nodes = reported_nodes(layers)

    assert stations.shape == (divisions + 1, 12, 2)
    assert_printed(result.z, stations[:, 0])
    assert_printed(result.temperature[:, nodes], stations[:, 1:6])
    assert_printed(result.velocity[:, nodes], stations[:, 6:11])
    assert_printed(result.pressure_drop, stations[:, 11])

    assert exit_rows.shape == (layers + 1, 3, 2)
    assert list(exit_rows[:, 0, 0]) == list(range(1, layers + 2))
    assert_printed(result.temperature[-1], exit_rows[:, 1])
    assert_printed(result.velocity[-1], exit_rows[:, 2])
    assert_printed(result.bulk_temperature[-1], average)


def test_arrays_have_the_grid_and_the_physics_of_the_inputs():
    diameter, length, flow = 0.3, 6.0, 1.2
    result = vellmar.run(tube_diameter=diameter, tube_length=length, flow_rate=flow, layers=40,
                         length_divisions=30, wall_temperature=295.0, initial_temperature=270.0)
    r, z = result.r, result.z
    assert r.shape == (41,) and z.shape == (31,)
    for name in ("temperature", "velocity"):
        assert getattr(result, name).shape == (31, 41)
    for name in ("pressure_drop", "bulk_temperature"):
        assert getattr(result, name).shape == (31,)
    assert numpy.allclose(r, numpy.linspace(0.0, diameter / 2, 41), rtol=0, atol=1e-15)
    assert r[-1] == diameter / 2
    assert numpy.allclose(z, numpy.linspace(0.0, length, 31), rtol=1e-12, atol=0)

    # Every station carries the flow rate: the integral of 2 pi r u over the radius
    # (trapezoids, first order against the march's rings) is Q within the march's 0.3 %
    # and the difference of the two quadratures.
    carried = numpy.trapz(2 * math.pi * r * result.velocity, r, axis=1)
    assert numpy.allclose(carried, flow, rtol=0.01)
    assert numpy.all(result.velocity[:, -1] == 0.0)
    # The fluid enters at its inlet temperature; downstream the wall node holds the wall's.
    assert numpy.all(result.temperature[0, :-1] == 270.0)
    assert numpy.all(result.temperature[1:, -1] == 295.0)
    # The pressure falls along the tube from nothing at the inlet; the fluid warms.
    assert result.pressure_drop[0] == 0.0
    assert numpy.all(numpy.diff(result.pressure_drop) > 0)
    assert 270.0 < result.bulk_temperature[-1] < 295.0


def test_arrays_are_read_only_views_that_keep_the_result_alive():
    result = vellmar.run(layers=4, length_divisions=5)
    temperature = result.temperature
    expected = temperature.copy()
    with pytest.raises(ValueError):
        temperature[0, 0] = 1.0
    assert temperature.base is not None
    del result
    assert numpy.array_equal(temperature, expected)  # still valid: it holds its result


def test_inputs_are_the_converted_values_and_run_again_to_the_same_result():
    result = vellmar.run(flow_rate="1.5", layers=numpy.int64(12), eta0=numpy.float32(1.5),
                         density=2)
    inputs = result.inputs
    assert list(inputs) == list(FIELD_KEYWORDS)
    assert inputs["flow_rate"] == 1.5 and inputs["layers"] == 12 and inputs["density"] == 2.0
    assert isinstance(inputs["layers"], int) and isinstance(inputs["density"], float)
    assert inputs["eta0"] == 1.5 and inputs["thermal_conductivity"] == 0.00052
    again = vellmar.run(**inputs)
    assert numpy.array_equal(again.temperature, result.temperature)
    assert numpy.array_equal(again.pressure_drop, result.pressure_drop)


def test_summary_holds_the_outlet_numbers_at_full_precision():
    result = vellmar.run(layers=5, length_divisions=6)
    summary = result.summary()
    assert list(summary) == ["solution", "units", "inputs", "exit", "law", "stations", "design",
                             "warnings"]
    assert summary["warnings"] == result.warnings
    assert summary["solution"] == "standard"
    assert summary["inputs"] == result.inputs | {"output": None}
    exit = summary["exit"]
    assert exit["pressure_drop"] == result.pressure_drop[-1]
    assert exit["bulk_temperature"] == result.bulk_temperature[-1]
    assert [node["r"] for node in exit["profile"]] == list(result.r)
    assert [node["temperature"] for node in exit["profile"]] == list(result.temperature[-1])
    assert [node["velocity"] for node in exit["profile"]] == list(result.velocity[-1])
    # Every quantity's unit, a pure number's "-"; the counts have none. Later sections add
    # their own units beside these.
    assert summary["units"].items() >= {
        "tube_diameter": "cm", "tube_length": "cm", "flow_rate": "cm3/s", "eta0": "gf.s/cm2",
        "sutterby_a": "-", "sutterby_b": "s", "shift_aa": "K", "shift_bb": "-",
        "density": "g/cm3", "specific_heat": "cal/(g.degC)",
        "thermal_conductivity": "cal/(cm.s.degC)", "wall_temperature": "degC",
        "initial_temperature": "degC", "r": "cm", "pressure_drop": "gf/cm2",
        "bulk_temperature": "degC", "temperature": "degC", "velocity": "cm/s"}.items()


def assert_same_result(a, b):
    for name in ("z", "r", "temperature", "velocity", "pressure_drop", "bulk_temperature"):
        assert numpy.array_equal(getattr(a, name), getattr(b, name)), name
    assert a.inputs == b.inputs and a.summary() == b.summary()


def test_results_pickle_to_the_same_numbers_and_file(tmp_path):
    result = vellmar.run(layers=6, length_divisions=9, flow_rate=0.9)
    copy = pickle.loads(pickle.dumps(result))
    assert_same_result(copy, result)
    result.write(tmp_path / "a.txt")
    copy.write(tmp_path / "b.txt")
    assert (tmp_path / "a.txt").read_bytes() == (tmp_path / "b.txt").read_bytes()


def test_a_damaged_pickle_is_refused():
    state = vellmar.run(layers=2, length_divisions=2).__getstate__()
    state["temperature"] = state["temperature"][:-8]
    with pytest.raises(ValueError, match="temperature"):
        vellmar.Result.__new__(vellmar.Result).__setstate__(state)
    with pytest.raises(ValueError, match="version"):
        vellmar.Result.__new__(vellmar.Result).__setstate__(state | {"version": 99})


def test_read_result_gives_the_printed_numbers(tmp_path):
    result = vellmar.run(layers=9, length_divisions=4, wall_temperature=305.0)
    path = tmp_path / "result.txt"
    result.write(path)
    stations, exit_rows, average = printed_tables(path.read_bytes())
    read = vellmar.read_result(path)
    assert read.path == str(path)
    assert read.reported_nodes == tuple(reported_nodes(9))
    assert numpy.array_equal(read.z, stations[:, 0, 0])
    assert numpy.array_equal(read.temperature, stations[:, 1:6, 0])
    assert numpy.array_equal(read.velocity, stations[:, 6:11, 0])
    assert numpy.array_equal(read.pressure_drop, stations[:, 11, 0])
    assert numpy.array_equal(read.exit_temperature, exit_rows[:, 1, 0])
    assert numpy.array_equal(read.exit_velocity, exit_rows[:, 2, 0])
    assert read.exit_mean_temperature == average[0]
    assert read.inputs["layers"] == 9 and read.inputs["wall_temperature"] == 305.0
    assert read.inputs["tube_diameter"] == 0.4

    copy = pickle.loads(pickle.dumps(read))
    assert numpy.array_equal(copy.temperature, read.temperature)
    assert copy.inputs == read.inputs and copy.exit_mean_temperature == average[0]
