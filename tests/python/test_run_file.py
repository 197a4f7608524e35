"""write() against vellmar-run: the same inputs give the same file, byte for byte, and the
same refusals and failures give the same messages."""

import json
import subprocess
import sys
import textwrap

import pytest

import vellmar
from conftest import python_env

# Inputs given to both vellmar.run and vellmar-run; a value the Python side gets as a
# number reaches vellmar-run as its repr(), a text as it stands.
SAME_FILE_CASES = {
    "defaults": {},
    "smallest grid": {"layers": 2, "length_divisions": 2},
    "largest grid": {"layers": 100, "length_divisions": 1000},
    # Seven layers do not divide by four: the table reports the nodes just inside.
    "other numbers": {"tube_diameter": 0.25, "tube_length": 4.5, "flow_rate": 0.7,
                      "layers": 7, "length_divisions": 13, "eta0": 2, "sutterby_a": "0.3",
                      "thermal_conductivity": 1e-3, "wall_temperature": 320.5,
                      "initial_temperature": 250},
    # Texts as a user types them: blanks around a number, no leading digit, a hexadecimal
    # count, an exponent.
    "texts as typed": {"tube_diameter": " 0.4 ", "thermal_conductivity": ".00052",
                       "layers": "$E", "length_divisions": "0x1e", "shift_aa": "1.374E4"},
    # A result with numbers wider than their columns (a pressure drop of millions).
    "wide numbers": {"flow_rate": 40.0, "tube_length": 200.0, "length_divisions": 20},
}


COMPLETION = "Calculation is successfully finished !\n"


@pytest.mark.parametrize("inputs", SAME_FILE_CASES.values(), ids=SAME_FILE_CASES.keys())
def test_write_gives_the_file_of_vellmar_run(inputs, run_cli, tmp_path):
    cli = run_cli(inputs)
    assert cli.status == 0, cli.err
    assert cli.out.startswith(COMPLETION)

    result = vellmar.run(**inputs)
    assert result.headline() == cli.out[len(COMPLETION):]
    path = tmp_path / "python.txt"
    result.write(path)
    assert path.read_bytes() == cli.bytes


@pytest.mark.parametrize("inputs", [{}, SAME_FILE_CASES["other numbers"]],
                         ids=["defaults", "other numbers"])
def test_summary_is_the_json_summary_of_vellmar_run(inputs, run_cli):
    cli = run_cli(inputs, extra=["--summary", "summary.json"])
    assert cli.status == 0, cli.err
    expected = json.loads((cli.file.parent / "summary.json").read_text())
    assert expected["inputs"].pop("output") == "result.txt"
    summary = vellmar.run(**inputs).summary()
    assert summary["inputs"].pop("output") is None
    assert summary == expected


def test_write_with_a_relative_path_writes_into_the_current_directory(run_cli, tmp_path,
                                                                     monkeypatch):
    monkeypatch.chdir(tmp_path)
    vellmar.run(layers=3, length_divisions=4).write("relative.txt")
    assert (tmp_path / "relative.txt").read_bytes() == run_cli(
        {"layers": 3, "length_divisions": 4}).bytes


def test_write_replaces_an_existing_file(run_cli, tmp_path):
    path = tmp_path / "result.txt"
    path.write_bytes(b"x" * 100000)
    vellmar.run(layers=2, length_divisions=2).write(str(path))
    assert path.read_bytes() == run_cli({"layers": 2, "length_divisions": 2}).bytes


REFUSED_CASES = {
    "zero flow rate": ({"flow_rate": 0}, "Value of Flow Rate is not correct"),
    "too many layers": ({"layers": 101}, "Number of Layers is to large"),
    # Every conversion comes before any check.
    "letters and a zero diameter": ({"density": "abc", "tube_diameter": 0},
                                    "Input value is not correct!"),
    "a count with a fraction": ({"layers": 20.0}, "Input value is not correct!"),
    "too large for a double": ({"eta0": "1e400"}, "Input value is not correct!"),
    "not a number": ({"wall_temperature": float("nan")}, "Input value is not correct!"),
}


@pytest.mark.parametrize("inputs, message", REFUSED_CASES.values(), ids=REFUSED_CASES.keys())
def test_a_refused_input_raises_the_message_vellmar_run_prints(inputs, message, run_cli):
    cli = run_cli(inputs)
    assert cli.status == 1
    # A text that does not convert is named on a following line of vellmar-run's.
    assert cli.err.startswith(message + "\n")
    assert cli.err.count("\n") == (2 if message == "Input value is not correct!" else 1)
    assert cli.bytes is None

    with pytest.raises(ValueError) as raised:
        vellmar.run(**inputs)
    assert str(raised.value) == message
    assert type(raised.value) is ValueError


def test_a_fault_raises_the_computation_error_vellmar_run_prints(run_cli):
    # exp(BB) near the largest double overflows in the first viscosity of the march.
    inputs = {"shift_bb": 709}
    cli = run_cli(inputs)
    assert cli.status == 3
    with pytest.raises(vellmar.ComputationError) as raised:
        vellmar.run(**inputs)
    assert str(raised.value) + "\n" == cli.err
    assert "at station 1" in str(raised.value)
    assert isinstance(raised.value, RuntimeError)


def test_a_fault_later_in_the_march_names_its_station(run_cli):
    # A shift factor of exp(AA/(T + 273)) overflows once the fluid warms towards the wall:
    # not at the inlet, somewhere down the tube.
    inputs = {"shift_aa": 400000.0, "shift_bb": -700.0, "layers": 4, "length_divisions": 10}
    cli = run_cli(inputs)
    with pytest.raises(vellmar.ComputationError) as raised:
        vellmar.run(**inputs)
    assert cli.status == 3
    assert str(raised.value) + "\n" == cli.err


# The same comparison in a process whose environment names a locale: the module reads the
# separator from the environment at import, as vellmar-run does at start.
LOCALE_SCRIPT = textwrap.dedent("""
    import sys, vellmar
    inputs = eval(sys.argv[2])
    print(vellmar.decimal_separator)
    try:
        vellmar.run(**inputs).write(sys.argv[1])
    except ValueError as error:
        print(error)
""")


def run_in_locale(env, inputs, path):
    completed = subprocess.run([sys.executable, "-c", LOCALE_SCRIPT, str(path), repr(inputs)],
                               env=python_env(env), capture_output=True, text=True, timeout=300)
    assert completed.returncode == 0, completed.stderr
    return completed.stdout.splitlines()


LOCALE_CASES = {
    "defaults": {},
    "numbers and texts": {"flow_rate": 1.75, "thermal_conductivity": 6.5e-4, "layers": 9,
                          "length_divisions": 11, "wall_temperature": "310,5"},
}


@pytest.mark.parametrize("inputs", LOCALE_CASES.values(), ids=LOCALE_CASES.keys())
def test_in_a_comma_locale_write_gives_the_file_of_vellmar_run(inputs, comma_locale, run_cli,
                                                               tmp_path):
    path = tmp_path / "python.txt"
    assert run_in_locale(comma_locale, inputs, path) == [","]
    cli = run_cli(inputs, env=python_env(comma_locale), separator=",")
    assert cli.status == 0, cli.err
    assert path.read_bytes() == cli.bytes
    assert b"Tube Diameter                     (cm) =  0,40\r\n" in cli.bytes


def test_in_a_comma_locale_a_text_with_a_point_is_refused(comma_locale, run_cli, tmp_path):
    path = tmp_path / "python.txt"
    assert run_in_locale(comma_locale, {"tube_diameter": "0.4"}, path) == [
        ",", "Input value is not correct!"]
    assert not path.exists()
    cli = run_cli({"tube_diameter": "0.4"}, env=python_env(comma_locale), separator=",")
    assert cli.err == ("Input value is not correct!\n"
                       "--tube-diameter \"0.4\" is not a number (the decimal separator is ',')\n")


def test_in_a_point_locale_write_gives_the_file_of_vellmar_run(run_cli, tmp_path):
    inputs = LOCALE_CASES["numbers and texts"] | {"wall_temperature": "310.5"}
    path = tmp_path / "python.txt"
    assert run_in_locale({"LC_ALL": "C"}, inputs, path) == ["."]
    cli = run_cli(inputs, env=python_env({"LC_ALL": "C"}), separator=".")
    assert path.read_bytes() == cli.bytes
    assert b"Tube Diameter                     (cm) =  0.40\r\n" in cli.bytes


def test_an_accurate_headline_is_that_of_vellmar_run(run_cli):
    inputs = {"layers": 4, "length_divisions": 5}
    cli = run_cli(inputs, extra=["--accurate", "--tolerance", "1e-3"])
    assert cli.status == 0, cli.err
    result = vellmar.run(**inputs, accurate=True, tolerance=1e-3)
    assert result.headline() == cli.out[len(COMPLETION):]
    assert " ± " in result.headline().splitlines()[0]


# The headline in each unit system is vellmar-run's with --units; in plant units the 2x2
# march's 44251.38 gf/cm² is 44251.38 × 98.0665 Pa = 43.396 bar and 10 cm is 100 mm.
@pytest.mark.parametrize("units", ["cgs", "si", "plant"])
def test_a_headline_in_each_unit_system_is_that_of_vellmar_run(run_cli, units):
    inputs = {"layers": 2, "length_divisions": 2}
    cli = run_cli(inputs, extra=["--units", units])
    assert cli.status == 0, cli.err
    result = vellmar.run(**inputs)
    assert result.headline(units=units) == cli.out[len(COMPLETION):]
    if units == "plant":
        lines = result.headline(units).splitlines()
        assert lines[0] == "Pressure drop              43.396 bar"
        assert lines[2] == "Largest melt temperature   283.49 ℃ at the wall, z = 100 mm"
    assert result.headline() == result.headline(units="cgs")


@pytest.mark.parametrize("units", ["mks", "SI", ""])
def test_a_headline_in_an_unknown_unit_system_is_refused(units):
    result = vellmar.run(layers=2, length_divisions=2)
    with pytest.raises(ValueError, match='units must be "cgs", "si" or "plant"'):
        result.headline(units=units)


# The repr names the solution, the grid and the outlet's two numbers with their units, the
# accurate solution's with its error bars; these are the numbers of run_check.py's 2x2 march
# (44251.38 gf/cm², 287.345059 degC).
def test_repr_reads_the_outlet_at_a_glance():
    standard = vellmar.run(layers=2, length_divisions=2)
    assert repr(standard) == ("<vellmar.Result standard 2x2: pressure drop 44251 gf/cm², "
                              "exit bulk 287.35 ℃>")
    accurate = repr(vellmar.run(layers=2, length_divisions=2, accurate=True, tolerance=1e-3))
    assert accurate.startswith("<vellmar.Result accurate 2x2: pressure drop ")
    assert accurate.count(" ± ") == 2 and accurate.endswith(" ℃>")
