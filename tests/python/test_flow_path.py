"""Flow paths in Python: sections=[...] runs as the same [[section]] tables of a case file
run through vellmar-run, losses given at the entries add up along the path as summed by
hand, refusals name the section and key, and Result.plot() marks the joints."""

import json
import pathlib
import pickle
import subprocess

import numpy
import pytest

import vellmar

MELT = dict(flow_rate=2.5, layers=6, length_divisions=12, initial_temperature=230)

MELT_TOML = """\
flow_rate = 2.5
layers = 6
length_divisions = 12
initial_temperature = 230
solution = "accurate"
output = "r.txt"
summary = "r.json"
"""

# Each path as Python's dicts and as the case file's tables, with the same values and units.
PATHS = [
    ("heated, cooled and tapered, with units",
     [{"length": "30 mm", "diameter": "4 mm", "wall_temperature": "523.15 K"},
      {"length": 2, "diameter": 0.4, "wall": "heat_transfer",
       "heat_transfer_coefficient": "20 W/(m2.K)", "ambient_temperature": "25 degC"},
      {"length": 1, "diameter_in": 0.4, "diameter_out": "3 mm", "wall": "adiabatic"}],
     """
[[section]]
length = "30 mm"
diameter = "4 mm"
wall_temperature = "523.15 K"
[[section]]
length = 2
diameter = 0.4
wall = "heat_transfer"
heat_transfer_coefficient = "20 W/(m2.K)"
ambient_temperature = "25 degC"
[[section]]
length = 1
diameter_in = 0.4
diameter_out = "3 mm"
wall = "adiabatic"
"""),
    ("a flux and losses",
     [{"length": 3, "diameter": 0.4, "wall": "temperature", "wall_temperature": 250,
       "entry_loss": "0.5 bar"},
      {"length": 3, "diameter": "0.35 cm", "wall": "heat_flux", "heat_flux": "-200 W/m2",
       "entry_loss": 100}],
     """
[[section]]
length = 3
diameter = 0.4
wall = "temperature"
wall_temperature = 250
entry_loss = "0.5 bar"
[[section]]
length = 3
diameter = "0.35 cm"
wall = "heat_flux"
heat_flux = "-200 W/m2"
entry_loss = 100
"""),
]


@pytest.mark.parametrize("name, sections, tables", PATHS, ids=[p[0] for p in PATHS])
def test_sections_run_as_the_same_case_file_through_vellmar_run(tmp_path, vellmar_run, name,
                                                                 sections, tables):
    case = tmp_path / "path.toml"
    case.write_text(MELT_TOML + tables)
    subprocess.run([str(vellmar_run), "--case", str(case)], cwd=tmp_path, check=True,
                   capture_output=True)
    cli = json.loads((tmp_path / "r.json").read_text())
    result = vellmar.run(sections=sections, accurate=True, **MELT)
    summary = result.summary()
    for key in ("exit", "stations", "sections", "units"):
        assert summary[key] == cli[key], key
    assert result.sections() == cli["sections"]
    result.write(tmp_path / "py.txt")
    assert (tmp_path / "py.txt").read_bytes() == (tmp_path / "r.txt").read_bytes()
    # The keyword replaces a case file's own path.
    other = tmp_path / "other.toml"
    other.write_text(MELT_TOML + "[[section]]\nlength = 1\ndiameter = 1\nwall = \"adiabatic\"\n")
    assert vellmar.run(case=other, sections=sections).summary()["stations"] == cli["stations"]


# By hand: 0.5 bar = 5e4 Pa / (98.0665 Pa per gf/cm2).
HALF_BAR = 509.8581064889641


@pytest.mark.filterwarnings("ignore::vellmar.RunWarning")
def test_entry_losses_add_up_from_each_entry_on():
    # Joints at z = 2 and z = 3 of a 4 cm path: stations every 1/3 cm; the station on a
    # joint is the melt entering the next section.
    base = [{"length": 2, "diameter": 0.4, "wall_temperature": 250},
            {"length": 1, "diameter": 0.3, "wall": "adiabatic"},
            {"length": 1, "diameter_in": 0.3, "diameter_out": 0.25, "wall_temperature": 240}]
    losses = [HALF_BAR, 0.0, 40.0]
    lossy = [dict(s, entry_loss=loss) if loss else s for s, loss in zip(base, losses)]
    plain = vellmar.run(sections=base, accurate=True, **MELT)
    with_losses = vellmar.run(sections=lossy, accurate=True, **MELT)
    z = plain.z
    added = numpy.where(z >= 3.0 - 1e-12, HALF_BAR + 40.0, HALF_BAR)
    assert with_losses.z.tolist() == z.tolist()
    numpy.testing.assert_allclose(with_losses.pressure_drop - plain.pressure_drop, added,
                                  rtol=0, atol=1e-9 * plain.pressure_drop[-1])
    # No heating from a loss, and no error of its own.
    assert with_losses.bulk_temperature.tolist() == plain.bulk_temperature.tolist()
    assert with_losses.pressure_drop_error.tolist() == plain.pressure_drop_error.tolist()
    assert with_losses.temperature.tolist() == plain.temperature.tolist()
    sections = with_losses.sections()
    assert [s.get("entry_loss") for s in sections] == [HALF_BAR, None, 40.0]
    assert [s.get("entry_loss_error") for s in sections] == [0.0, None, 0.0]
    assert [s["pressure_drop"] for s in sections] == [
        s["pressure_drop"] for s in plain.sections()]
    assert with_losses.summary()["units"]["entry_loss"] == "gf/cm2"
    assert "entry_loss" not in plain.summary()["units"]


def test_a_single_tube_is_one_section():
    tube = vellmar.run(tube_diameter=0.4, tube_length=3, wall_temperature=250, accurate=True,
                       **MELT)
    path = vellmar.run(sections=[{"length": 3, "diameter": 0.4, "wall_temperature": 250}],
                       accurate=True, **MELT)
    assert tube.sections() == path.sections()
    assert len(tube.sections()) == 1 and tube.sections()[0]["length"] == 3.0
    with pytest.raises(ValueError, match=r"sections\(\) needs an accurate run"):
        vellmar.run(**MELT).sections()


OK = {"length": 1, "diameter": 0.4, "wall_temperature": 250}

REFUSALS = [
    ("not a list", 3, TypeError, r"^sections must be a list of dicts, one per section, not int"),
    ("empty", [], ValueError, r"^sections: needs at least one section"),
    ("not a dict", [OK, "pipe"], TypeError, r"^sections\[1\] must be a dict .* not str"),
    ("a key not a str", [{1: 2}], TypeError, r"^sections\[0\]: the keys must be str"),
    ("an unknown key", [dict(OK, colour=1)], ValueError,
     r"^sections\[0\]\.colour: is not a key of a section; its keys are length, .*entry_loss"),
    ("no length", [{"diameter": 1, "wall_temperature": 250}], ValueError,
     r"^sections\[0\]\.length: is missing"),
    ("a length of 0", [OK, dict(OK, length=0)], ValueError,
     r"^sections\[1\]\.length: must be greater than 0"),
    ("a bool", [dict(OK, length=True)], TypeError,
     r"^sections\[0\]\.length: must be a number in cm or a text with its unit .*, not bool"),
    ("a list", [dict(OK, diameter=[1])], TypeError, r"^sections\[0\]\.diameter: .*, not list"),
    ("a unit of another quantity", [dict(OK, diameter="4 bar")], ValueError,
     r'^sections\[0\]\.diameter: "4 bar": "bar" is a unit of pressure'),
    ("not finite", [dict(OK, length=float("inf"))], ValueError,
     r"^sections\[0\]\.length: must be a finite number"),
    ("one diameter and a taper's", [dict(OK, diameter_in=0.3)], ValueError,
     r"^sections\[0\]\.diameter_in: cannot be given with diameter"),
    ("an unknown wall", [dict(OK, wall="warm")], ValueError,
     r'^sections\[0\]\.wall: "warm" is not a wall'),
    ("a wall not a text", [dict(OK, wall=1)], TypeError, r"^sections\[0\]\.wall: must be"),
    ("a wall without its value", [{"length": 1, "diameter": 1, "wall": "heat_flux"}], ValueError,
     r'^sections\[0\]\.heat_flux: is missing: wall = "heat_flux" needs it'),
    ("a value the wall does not use", [dict(OK, heat_flux=1)], ValueError,
     r'^sections\[0\]\.heat_flux: is not used by wall = "temperature"'),
    ("a negative loss", [dict(OK, entry_loss=-1)], ValueError,
     r"^sections\[0\]\.entry_loss: must be 0 or more"),
    ("a loss not a pressure", [dict(OK, entry_loss="1 mm")], ValueError,
     r'^sections\[0\]\.entry_loss: "1 mm": "mm" is a unit of length'),
]


@pytest.mark.parametrize("name, sections, error, message", REFUSALS, ids=[r[0] for r in REFUSALS])
def test_a_refused_section_is_named_with_its_key(name, sections, error, message):
    with pytest.raises(error, match=message):
        vellmar.run(sections=sections, accurate=True, **MELT)


@pytest.mark.parametrize("keyword", ["tube_diameter", "tube_length", "wall_temperature"])
def test_the_tubes_keywords_do_not_go_with_sections(keyword):
    with pytest.raises(ValueError, match=rf"^{keyword} cannot be given with sections="):
        vellmar.run(sections=[OK, OK], accurate=True, **{keyword: 1}, **MELT)


def test_the_standard_solution_refuses_a_path_saying_why():
    with pytest.raises(ValueError, match="needs the accurate solution.*a path of 2 sections"):
        vellmar.run(sections=[OK, OK], **MELT)
    with pytest.raises(ValueError, match="needs the accurate solution.*a loss at the entry"):
        vellmar.run(sections=[dict(OK, entry_loss="0.1 bar")], **MELT)


def test_a_path_pickles_and_saves_with_its_sections(tmp_path):
    sections = PATHS[1][1]
    result = vellmar.run(sections=sections, accurate=True, **MELT)
    again = pickle.loads(pickle.dumps(result))
    assert again.sections() == result.sections()
    assert again.summary() == result.summary()
    result.save_case(tmp_path / "saved.toml")
    saved = vellmar.run(case=tmp_path / "saved.toml")
    result.write(tmp_path / "a.txt")
    saved.write(tmp_path / "b.txt")
    assert (tmp_path / "a.txt").read_bytes() == (tmp_path / "b.txt").read_bytes()
    assert saved.sections() == result.sections()


def vertical_lines(ax):
    """The x of every vertical line on ax."""
    xs = []
    for line in ax.get_lines():
        x = numpy.asarray(line.get_xdata(), dtype=float)
        if x.size == 2 and x[0] == x[1]:
            xs.append(float(x[0]))
    return xs


@pytest.mark.parametrize("lengths, joints", [
    ([3.0], []),
    ([3.0, 1.0], [3.0]),
    ([0.5, 2.0, 1.5], [0.5, 2.5]),
])
def test_the_plot_marks_each_joint_at_its_z(lengths, joints):
    matplotlib = pytest.importorskip("matplotlib")
    matplotlib.use("Agg")
    import matplotlib.pyplot as pyplot
    sections = [{"length": length, "diameter": 0.4, "wall_temperature": 250 + 5 * k}
                for k, length in enumerate(lengths)]
    result = vellmar.run(sections=sections, accurate=True, **MELT)
    figure, ax = pyplot.subplots()
    try:
        assert result.plot(ax) is ax
        assert vertical_lines(ax) == pytest.approx(joints, abs=1e-12)
        labels = [line.get_label() for line in ax.get_lines()]
        assert labels.count("joint") == (1 if joints else 0)
    finally:
        pyplot.close(figure)


def test_a_sweep_runs_the_base_path_at_each_flow_rate():
    path = PATHS[1][1]
    rows = vellmar.sweep({"sections": path, "accurate": True, **MELT}, flow_rate=[1.5, 2.5],
                         threads=2, as_frame=False)
    for row in rows:
        single = vellmar.run(sections=path, accurate=True, **dict(MELT, flow_rate=row["flow_rate"]))
        assert row["pressure_drop"] == single.summary()["exit"]["pressure_drop"]
        assert row["bulk_temperature"] == single.summary()["exit"]["bulk_temperature"]
    # A Result of a path stands for its path.
    base = vellmar.run(sections=path, accurate=True, **MELT)
    again = vellmar.sweep(base, flow_rate=[2.5], as_frame=False)
    assert again[0]["pressure_drop"] == base.summary()["exit"]["pressure_drop"]


@pytest.mark.parametrize("ranges, error, message", [
    ({"tube_length": [1, 2]}, ValueError, r"sweep\(\): tube_length: the base is a flow path"),
    ({"wall_temperature": [250, 260]}, ValueError, r"sweep\(\): wall_temperature: the base"),
    ({"sections": [[OK], [OK, OK]]}, TypeError, r"sweep\(\): sections is not a range"),
])
def test_a_sweep_of_a_path_refuses_what_the_sections_give(ranges, error, message):
    with pytest.raises(error, match=message):
        vellmar.sweep({"sections": [OK, OK], "accurate": True, **MELT}, **ranges)


def test_a_question_about_a_path_takes_its_sections_and_their_losses():
    # The flow rate that gives the pressure drop of a run at 2 cm3/s is 2 cm3/s; a question
    # that left out the sections or the loss would find another.
    path = [{"length": 3, "diameter": 0.4, "wall_temperature": 250, "entry_loss": "0.5 bar"},
            {"length": 1, "diameter": 0.3, "wall_temperature": 250}]
    melt = dict(MELT)
    del melt["flow_rate"]
    drop = vellmar.run(sections=path, accurate=True, flow_rate=2.0, **melt).summary()
    answer = vellmar.solve_for(input="flow_rate",
                               target={"pressure_drop": drop["exit"]["pressure_drop"]},
                               range=(1.5, 2.5), sections=path, **melt)
    assert len(answer.roots) == 1
    root = answer.roots[0]
    assert abs(root.value - 2.0) <= root.uncertainty + 1e-9
    with pytest.raises(ValueError, match="flow path of 2 sections"):
        vellmar.solve_for(input="tube_length", target={"pressure_drop": 1e5}, range=(1, 3),
                          sections=path, **melt)
