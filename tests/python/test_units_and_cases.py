"""Keywords written with their units, and case files: vellmar.run(case=...) and
Result.save_case."""

import os
import pathlib
import subprocess

import pytest

import vellmar
from conftest import REPOSITORY

SMALL = dict(layers=4, length_divisions=4)

# Factors written out from their definitions: 1 gf = 980.665 dyn, 1 Pa = 10 dyn/cm2, so
# 1 Pa.s = 10 / 980.665 gf.s/cm2; 1 kg/h = 1000 g / 3600 s; 0 degC = 273.15 K.
PA_S = 10.0 / 980.665
UNITS_CASES = [
    # keyword, text with its unit, the same value in the field's unit
    ("tube_diameter", "4 mm", 0.4),
    ("tube_length", "0.12 m", 12.0),
    ("wall_temperature", "573.15 K", 300.0),
    ("eta0", "1.44e4 Pa.s", 1.44e4 * PA_S),
]


def result_bytes(result, path):
    result.write(path)
    return pathlib.Path(path).read_bytes()


@pytest.mark.filterwarnings("ignore::vellmar.RunWarning")
@pytest.mark.parametrize("keyword, text, cgs", UNITS_CASES, ids=[c[0] for c in UNITS_CASES])
def test_a_value_with_its_unit_runs_as_the_same_value_in_the_fields_unit(tmp_path, keyword,
                                                                          text, cgs):
    typed = vellmar.run(**{keyword: text}, **SMALL)
    assert typed.inputs[keyword] == pytest.approx(cgs, rel=1e-15)
    plain = vellmar.run(**{keyword: typed.inputs[keyword]}, **SMALL)
    assert result_bytes(typed, tmp_path / "a.txt") == result_bytes(plain, tmp_path / "b.txt")


@pytest.mark.filterwarnings("ignore::vellmar.RunWarning")
def test_a_whole_case_in_plant_units_equals_the_cgs_case_byte_for_byte(tmp_path):
    typed = vellmar.run(tube_diameter="4 mm", flow_rate="20 kg/h", density=1.2,
                        wall_temperature="573.15 K", eta0="1.44e4 Pa.s", **SMALL)
    # 20 kg/h of a melt of 1.2 g/cm3: 20000 g / 3600 s / 1.2 g/cm3.
    flow = 20000 / 3600 / 1.2
    assert typed.inputs["flow_rate"] == pytest.approx(flow, rel=1e-15)
    cgs = vellmar.run(tube_diameter=0.4, flow_rate=flow, density=1.2, wall_temperature=300.0,
                      eta0=1.44e4 * PA_S, **SMALL)
    assert result_bytes(typed, tmp_path / "a.txt") == result_bytes(cgs, tmp_path / "b.txt")
    assert typed.pressure_drop[-1] == pytest.approx(cgs.pressure_drop[-1], rel=1e-12)


@pytest.mark.filterwarnings("ignore::vellmar.RunWarning")
def test_a_sweep_reads_values_with_their_units_as_run_does():
    swept = vellmar.sweep(tube_diameter=["4 mm", "5 mm"], flow_rate="20 kg/h", density=1.2,
                          as_frame=False, **SMALL)
    for row, diameter in zip(swept, (0.4, 0.5)):
        single = vellmar.run(tube_diameter=diameter, flow_rate=20000 / 3600 / 1.2, **SMALL)
        assert row["pressure_drop"] == pytest.approx(single.pressure_drop[-1], rel=1e-12)


REFUSALS = [
    (dict(tube_diameter="4 bar"),
     r'^tube_diameter: "4 bar": "bar" is a unit of pressure \(M L\^-1 T\^-2\), not of length '
     r'\(L\)$'),
    (dict(wall_temperature="3 mm"), r"^wall_temperature: \"3 mm\": .*length.*temperature"),
    (dict(eta0="2 furlong"), r'^eta0: "2 furlong": unknown unit "furlong"'),
    (dict(flow_rate="20 kg/h"), r"^flow_rate: \"20 kg/h\": .*density.*pass density=$"),
    (dict(flow_rate="20 kg/h", density="1 mm"), r"^density: \"1 mm\": .*length.*density"),
]


@pytest.mark.parametrize("keywords, message", REFUSALS, ids=[r[1][1:12] for r in REFUSALS])
def test_a_unit_of_another_quantity_or_an_unknown_one_is_refused_naming_the_keyword(
        keywords, message):
    with pytest.raises(ValueError, match=message):
        vellmar.run(**keywords, **SMALL)
    with pytest.raises(ValueError, match=message):
        vellmar.sweep(**keywords, errors="raise", **SMALL)


def write_case(path, text):
    path.write_text(text, encoding="utf-8")
    return path


@pytest.mark.filterwarnings("ignore::vellmar.RunWarning")
def test_keywords_given_override_the_case_and_those_left_out_keep_it(tmp_path):
    case = write_case(tmp_path / "c.toml",
                      'tube_diameter = "5 mm"\nlayers = 4\nlength_divisions = 4\n'
                      "wall_temperature = 290.0\n")
    from_case = vellmar.run(case=case)
    assert (from_case.inputs["tube_diameter"], from_case.inputs["layers"],
            from_case.inputs["wall_temperature"]) == (0.5, 4, 290.0)
    # 20 is the default number of layers: given, it still overrides the case's 4.
    over = vellmar.run(case=case, layers=20, tube_diameter="6 mm")
    assert (over.inputs["layers"], over.inputs["tube_diameter"],
            over.inputs["wall_temperature"]) == (20, 0.6, 290.0)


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


@pytest.mark.filterwarnings("ignore::vellmar.RunWarning")
@pytest.mark.parametrize("material", [None, "file", "object"],
                         ids=["five fields", "material file", "material object"])
def test_a_saved_case_runs_again_to_the_same_bytes(tmp_path, material):
    other = write_case(tmp_path / "other.toml", OTHER_SUTTERBY)
    fluid = {None: None, "file": str(other), "object": vellmar.read_material(other)}[material]
    first = vellmar.run(tube_diameter="4.5 mm", flow_rate="20 kg/h", density=0.75,
                        specific_heat="2000 J/(kg.K)", thermal_conductivity="0.18 W/(m.K)",
                        initial_temperature=281.25, material=fluid, **SMALL)
    (tmp_path / "sub").mkdir()
    saved = tmp_path / "sub" / "case.toml"
    first.save_case(saved)
    text = saved.read_text()
    # The file named by its absolute path, found from anywhere; an object written into it.
    assert (f'material = "{other}"' in text) == (material == "file")
    assert ("[material]" in text) == (material == "object")
    again = vellmar.run(case=saved)
    assert again.inputs == first.inputs
    assert again.inputs["eta0"] == (1.47 if material is None else 2.1)
    assert result_bytes(again, tmp_path / "b.txt") == result_bytes(first, tmp_path / "a.txt")
    assert again.warnings == first.warnings


@pytest.mark.filterwarnings("ignore::vellmar.RunWarning")
def test_a_case_names_its_material_relative_to_its_own_directory(tmp_path, monkeypatch):
    write_case(tmp_path / "other.toml", OTHER_SUTTERBY)
    case = write_case(tmp_path / "c.toml", 'material = "other.toml"\nlayers = 4\n'
                      "length_divisions = 4\n")
    monkeypatch.chdir(REPOSITORY)
    result = vellmar.run(case=case)
    assert (result.inputs["eta0"], result.inputs["sutterby_a"]) == (2.1, 0.3)


def test_an_accurate_case_saves_its_solution_and_tolerance(tmp_path):
    first = vellmar.run(accurate=True, tolerance=1e-3, **SMALL)
    first.save_case(tmp_path / "case.toml")
    again = vellmar.run(case=tmp_path / "case.toml")
    assert (again.solution, again.tolerance) == ("accurate", 1e-3)
    assert result_bytes(again, tmp_path / "b.txt") == result_bytes(first, tmp_path / "a.txt")
    assert vellmar.run(case=tmp_path / "case.toml", accurate=False).solution == "standard"


CASE_FAULTS = [
    ('layers = 4\ntube_diameter = "4 bar"\n', 2, "tube_diameter"),
    ("layers = 4\ncolour = 3\n", 2, "colour"),
    ("layers = [4\n", 1, ""),
]


@pytest.mark.parametrize("text, line, key", CASE_FAULTS, ids=["dimension", "key", "toml"])
def test_a_bad_case_file_raises_case_error_naming_file_line_and_key(tmp_path, text, line, key):
    case = write_case(tmp_path / "bad.toml", text)
    with pytest.raises(vellmar.CaseError) as raised:
        vellmar.run(case=case)
    assert isinstance(raised.value, ValueError)
    assert (raised.value.file, raised.value.line) == (str(case), line)
    assert raised.value.key == key
    assert str(raised.value).startswith(f"{case}:{line}:")


def test_case_refusals_beside_the_file(tmp_path):
    with pytest.raises(vellmar.CaseError, match=":0: .*No such file"):
        vellmar.run(case=tmp_path / "missing.toml")
    material = REPOSITORY / "examples" / "materials" / "window-sutterby.toml"
    case = write_case(tmp_path / "m.toml", f"material = {str(material)!r}\n".replace("'", '"'))
    with pytest.raises(ValueError, match="^eta0 cannot be combined with the material of case"):
        vellmar.run(case=case, eta0=2.0)
    with pytest.raises(ValueError, match="^tolerance needs accurate=True"):
        vellmar.run(case=write_case(tmp_path / "s.toml", "layers = 4\n"), tolerance=1e-3)


def test_the_example_die_runs_as_vellmar_run_runs_it(tmp_path, monkeypatch):
    die = REPOSITORY / "examples" / "cases" / "die.toml"
    program = os.environ.get("VELLMAR_RUN")
    if not program:
        pytest.skip("VELLMAR_RUN names no vellmar-run")
    (tmp_path / "cli").mkdir()
    subprocess.run([program, "--case", str(die), "--quiet"], cwd=tmp_path / "cli", check=True,
                   capture_output=True)
    result = vellmar.run(case=die)
    assert result.solution == "accurate" and result.tolerance == 1e-6
    assert result_bytes(result, tmp_path / "die.txt") == (tmp_path / "cli" / "die.txt").read_bytes()


PATH_CASE = """\
flow_rate = 2.5
layers = 6
length_divisions = 12
initial_temperature = 230
solution = "accurate"
output = "r.txt"
[[section]]
length = 3
diameter = 0.4
wall_temperature = 250
[[section]]
length = 1
diameter_in = 0.4
diameter_out = 0.3
wall = "adiabatic"
"""


def test_a_case_of_a_flow_path_runs_as_vellmar_run_runs_it(tmp_path, vellmar_run):
    case = tmp_path / "path.toml"
    case.write_text(PATH_CASE)
    result = vellmar.run(case=case)
    summary = result.summary()
    assert [s["wall"] for s in summary["sections"]] == ["temperature", "adiabatic"]
    subprocess.run([str(vellmar_run), "--case", str(case), "--summary", "cli.json"],
                   cwd=tmp_path, check=True, capture_output=True)
    import json
    cli = json.loads((tmp_path / "cli.json").read_text())
    assert summary["exit"]["pressure_drop"] == cli["exit"]["pressure_drop"]
    assert summary["sections"] == cli["sections"]
