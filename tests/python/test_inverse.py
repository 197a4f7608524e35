"""Inverse questions from Python: solve_for, optimize and sensitivities, their answers'
numbers against closed forms and against vellmar-run, their messages, and how results show
themselves in a notebook (_repr_html_) and plot.

The Newtonian tube: the Sutterby law with A = 0 is eta = eta0 at every shear rate, and
with AA = BB = 0 its shift factor is 1 at every temperature, so that its flow is
Hagen-Poiseuille's exactly:
    dP = 8 eta0 L Q / (pi R^4),  tau_w = 4 eta0 Q / (pi R^3),  rate_w = 4 Q / (pi R^3),
    t_min = L / u(0) = pi R^2 L / (2 Q).
Stress and viscosity are both in gram-force (gf/cm2, gf.s/cm2): no g enters."""

import _thread
import html.parser
import math
import re
import subprocess
import sys
import threading
import time

import pytest

import vellmar

ETA0 = 1.47  # [gf.s/cm2]
R = 0.2  # [cm]
LENGTH = 10.0  # [cm]
FLOW = 2.5  # [cm3/s]
NEWTONIAN = {"eta0": ETA0, "sutterby_a": 0, "shift_aa": 0, "shift_bb": 0,
             "tube_diameter": 2 * R, "tube_length": LENGTH, "flow_rate": FLOW}

# 1 gf/cm2 = 98.0665 Pa, so 1e5 gf/cm2 = 9.80665e6 Pa = 98.0665 bar.
DP = 1e5  # [gf/cm2]


class Cells(html.parser.HTMLParser):
    """The caption, the head's cells and every body row's cells of an HTML table."""

    def __init__(self, text):
        super().__init__()
        self.caption = ""
        self.head = []
        self.rows = []
        self.paragraphs = []
        self._where = None
        self._text = ""
        self.feed(text)

    def handle_starttag(self, tag, attrs):
        if tag == "tr":
            self.rows.append([])
        if tag in ("caption", "th", "td", "p"):
            self._where, self._text = tag, ""

    def handle_endtag(self, tag):
        if tag != self._where:
            return
        if tag == "caption":
            self.caption = self._text
        elif tag == "th":
            self.head.append(self._text)
        elif tag == "td":
            self.rows[-1].append(self._text)
        elif tag == "p":
            self.paragraphs.append(self._text)
        self._where = None

    def handle_data(self, data):
        if self._where:
            self._text += data

    def body(self):
        return [row for row in self.rows if row]


# ---- closed forms ---------------------------------------------------------------------

# input, target, expected value of the input [its unit]
CLOSED_FORMS = [
    # Q = pi dP R^4 / (8 eta0 L) = 4.27435 cm3/s, the target as a number in gf/cm2
    ("flow_rate", {"pressure_drop": DP}, math.pi * DP * R**4 / (8 * ETA0 * LENGTH)),
    # the same target as a text with its unit, and as vellmar-run's OUTPUT=VALUE
    ("flow_rate", {"pressure_drop": "98.0665 bar"}, math.pi * DP * R**4 / (8 * ETA0 * LENGTH)),
    ("flow_rate", "pressure_drop=98.0665 bar", math.pi * DP * R**4 / (8 * ETA0 * LENGTH)),
    # L = pi dP R^4 / (8 eta0 Q) = 17.0974 cm
    ("tube_length", {"pressure_drop": DP}, math.pi * DP * R**4 / (8 * ETA0 * FLOW)),
    # D = 2 (4 Q / (pi rate_w))^(1/3) = 0.29420 cm for 1000 1/s
    ("tube_diameter", {"outlet_wall_shear_rate": 1000.0},
     2 * (4 * FLOW / (math.pi * 1000.0)) ** (1 / 3)),
]


@pytest.mark.parametrize("input_name,target,expected", CLOSED_FORMS)
def test_the_newtonian_tube_gives_the_closed_form_answer(input_name, target, expected):
    answer = vellmar.solve_for(input=input_name, target=target, **NEWTONIAN)
    assert len(answer.roots) == 1, answer.message
    root = answer.roots[0]
    assert abs(root.value - expected) <= root.uncertainty
    assert 0 < root.uncertainty < 1e-4 * expected
    assert answer.values.tolist() == [root.value]
    assert answer.uncertainties.tolist() == [root.uncertainty]
    assert abs(root.output - answer.target) <= 2 * root.output_error
    assert root.branch in ("rising", "falling")
    assert root.input == input_name and answer.input == input_name
    assert root.unit == answer.unit == {"flow_rate": "cm3/s"}.get(input_name, "cm")
    assert answer.forward_solves == answer.scan_solves + answer.accurate_solves > 0


def test_the_target_in_gram_force_and_in_bar_is_the_same_number():
    by_number = vellmar.solve_for(input="flow_rate", target={"pressure_drop": DP}, **NEWTONIAN)
    assert by_number.target == DP
    assert by_number.output == "pressure_drop" and by_number.output_unit == "gf/cm2"
    by_text = vellmar.solve_for(input="flow_rate", target={"pressure_drop": "98.0665 bar"},
                                **NEWTONIAN)
    assert by_text.target == pytest.approx(DP, rel=1e-12)


def test_a_result_stands_for_its_case():
    result = vellmar.run(accurate=True, **NEWTONIAN)
    answer = vellmar.solve_for(result, input="tube_length", target={"pressure_drop": DP})
    assert answer.values[0] == pytest.approx(math.pi * DP * R**4 / (8 * ETA0 * FLOW), rel=1e-4)


def test_a_folded_curve_gives_both_roots_with_their_branches():
    # A melt a hundred times as viscous with the wall at the inlet temperature: the viscous
    # heating thins it so much that the pressure drop falls again at fast flows.
    folded = dict(eta0=147.0, wall_temperature=280, initial_temperature=280, tolerance=1e-4)
    target = 1.25e6  # [gf/cm2], below the fold's top
    answer = vellmar.solve_for(input="flow_rate", target={"pressure_drop": target},
                               range=(1, 40), **folded)
    rising, falling = answer.roots
    assert (rising.branch, falling.branch) == ("rising", "falling")
    assert rising.slope > 0 > falling.slope
    assert rising.value < falling.value
    # Each root's own forward run meets the target within the error bars.
    for root in answer.roots:
        run = vellmar.run(accurate=True, flow_rate=root.value, **folded)
        reached = run.pressure_drop[-1]
        assert abs(reached - target) <= run.pressure_drop_error[-1] + root.output_error
    middle = math.sqrt(rising.value * falling.value)
    assert vellmar.run(accurate=True, flow_rate=middle, **folded).pressure_drop[-1] > 1.01 * target
    if pytest.importorskip("pandas"):
        frame = answer.to_dataframe()
        assert frame["branch"].tolist() == ["rising", "falling"]
        assert frame["flow_rate"].tolist() == answer.values.tolist()


@pytest.mark.parametrize("name", ["initial_temperature", "inlet_temperature"])
def test_the_inverse_of_a_forward_run_gives_back_its_inlet_temperature(name):
    # vellmar.run names the inlet temperature initial_temperature; either name is the input.
    forward = vellmar.run(accurate=True, **dict(NEWTONIAN, initial_temperature=265.0))
    answer = vellmar.solve_for(input=name,
                               target={"exit_bulk_temperature": forward.bulk_temperature[-1]},
                               **NEWTONIAN)
    (root,) = answer.roots
    assert answer.input == "inlet_temperature" and root.unit == "degC"
    assert abs(root.value - 265.0) <= root.uncertainty


# ---- the same question through vellmar-run --------------------------------------------

NUMBER = r"([0-9.e+-]+)"


def cli(vellmar_run, *arguments):
    completed = subprocess.run([str(vellmar_run), *arguments], capture_output=True, text=True,
                               env={"LC_ALL": "C", "PATH": "/usr/bin:/bin"})
    assert completed.returncode == 0, completed.stderr
    return completed.stdout


def test_solve_for_gives_the_numbers_vellmar_run_prints(vellmar_run):
    printed = cli(vellmar_run, "--solve-for", "flow-rate", "--target", "pressure-drop=200 bar")
    value, uncertainty = map(float, re.search(
        r"^Flow rate +" + NUMBER + " ± " + NUMBER + " cm³/s$", printed, re.M).groups())
    reached, error = map(float, re.search(
        r"^Pressure drop reached +" + NUMBER + " ± " + NUMBER + " gf/cm²$", printed, re.M).groups())
    scan, accurate = map(int, re.search(r"Forward solves: (\d+) at .* (\d+) at", printed).groups())

    answer = vellmar.solve_for(input="flow_rate", target={"pressure_drop": "200 bar"})
    (root,) = answer.roots
    # vellmar-run prints the uncertainty rounded up to two digits, the value to its place.
    place = 10.0 ** math.floor(math.log10(uncertainty) - 1)
    assert abs(root.value - value) <= place / 2
    assert uncertainty - place < root.uncertainty <= uncertainty
    assert abs(root.output - reached) <= 0.005 and 0 < root.output_error <= error
    assert (answer.scan_solves, answer.accurate_solves) == (scan, accurate)


def test_optimize_gives_the_numbers_vellmar_run_prints(vellmar_run):
    printed = cli(vellmar_run, "--maximize", "flow-rate", "--constraint",
                  "pressure-drop<=200 bar")
    value, uncertainty = map(float, re.search(
        r"^Flow rate +" + NUMBER + " ± " + NUMBER + " cm³/s$", printed, re.M).groups())
    answer = vellmar.optimize(input="flow_rate", limits="pressure_drop<=200 bar")
    place = 10.0 ** math.floor(math.log10(uncertainty) - 1)
    assert abs(answer.value - value) <= place / 2
    assert uncertainty - place < answer.uncertainty <= uncertainty
    assert answer.active == 0 and answer.extreme == "largest"
    assert answer.outputs[0]["output"] == "pressure_drop"
    assert answer.outputs[0]["value"] == pytest.approx(203943.25, abs=3 * answer.outputs[0]["error"])


# ---- sensitivities --------------------------------------------------------------------

@pytest.fixture(scope="module")
def newtonian_sensitivities():
    return vellmar.sensitivities(**NEWTONIAN)


# input, output, the closed form's exponent
EXPONENTS = [
    ("tube_diameter", "pressure_drop", -4), ("tube_length", "pressure_drop", 1),
    ("flow_rate", "pressure_drop", 1), ("eta0", "pressure_drop", 1),
    ("tube_diameter", "outlet_wall_shear_stress", -3), ("flow_rate", "outlet_wall_shear_stress", 1),
    ("eta0", "outlet_wall_shear_stress", 1), ("tube_length", "outlet_wall_shear_stress", 0),
    ("tube_diameter", "outlet_wall_shear_rate", -3), ("eta0", "outlet_wall_shear_rate", 0),
    ("tube_diameter", "shortest_residence_time", 2), ("tube_length", "shortest_residence_time", 1),
    ("flow_rate", "shortest_residence_time", -1), ("density", "pressure_drop", 0),
]


@pytest.mark.parametrize("input_name,output,exponent", EXPONENTS)
def test_the_newtonian_elasticities_are_the_closed_form_exponents(
        newtonian_sensitivities, input_name, output, exponent):
    s = newtonian_sensitivities
    i, k = s.inputs.index(input_name), s.outputs.index(output)
    assert s.elasticity[i, k] == pytest.approx(exponent, abs=1e-3)
    assert s.elasticity.shape == s.elasticity_error.shape == (len(s.inputs), len(s.outputs))


def test_the_sensitivities_are_ranked_and_named_as_vellmar_run_names_them(newtonian_sensitivities):
    s = newtonian_sensitivities
    assert s.inputs[0] == "tube_diameter"  # |-4| is the largest of all
    assert s.table[0]["input"] == "tube_diameter" and s.table[0]["output"] == "pressure_drop"
    sizes = [abs(row["elasticity"]) for row in s.table]
    assert sizes == sorted(sizes, reverse=True)
    # The five material fields by vellmar.run's keywords; the units of the values.
    assert {"eta0", "sutterby_a", "sutterby_b", "shift_aa", "shift_bb"} <= set(s.inputs)
    units = dict(zip(s.inputs, s.units))
    assert units["tube_diameter"] == "cm" and units["flow_rate"] == "cm3/s"
    values = dict(zip(s.inputs, s.values.tolist()))
    assert values["tube_diameter"] == 2 * R and values["eta0"] == ETA0
    # A = 0 cannot change by a percent.
    assert "sutterby_a" in s.skipped
    assert math.isnan(s.elasticity[s.inputs.index("sutterby_a"), 0])
    # The pressure drop of the case itself: Hagen-Poiseuille's.
    value, error = s.baseline["pressure_drop"]
    assert abs(value - 8 * ETA0 * LENGTH * FLOW / (math.pi * R**4)) <= error


def test_the_sensitivities_are_vellmar_runs(vellmar_run, newtonian_sensitivities):
    printed = cli(vellmar_run, "--sensitivities", "--eta0", str(ETA0), "--sutterby-a", "0",
                  "--shift-aa", "0", "--shift-bb", "0", "--tube-diameter", str(2 * R),
                  "--tube-length", str(LENGTH), "--flow-rate", str(FLOW))
    s = newtonian_sensitivities
    rows = re.findall(r"^(tube-diameter|tube-length|flow-rate|eta0) .*?((?: +-?\d+\.\d{4}){6})$",
                      printed, re.M)
    assert len(rows) == 4, printed
    for name, numbers in rows:
        i = s.inputs.index(name.replace("-", "_"))
        printed_row = [float(x) for x in numbers.split()]
        assert [round(e, 4) + 0.0 for e in s.elasticity[i]] == printed_row


def test_the_sensitivities_make_a_dataframe(newtonian_sensitivities):
    pytest.importorskip("pandas")
    frame = newtonian_sensitivities.to_dataframe()
    assert list(frame.index) == newtonian_sensitivities.inputs
    assert frame.loc["tube_diameter", "pressure_drop"] == pytest.approx(-4, abs=1e-3)
    assert frame.loc["eta0", "pressure_drop"] == pytest.approx(1, abs=1e-3)


# ---- errors ---------------------------------------------------------------------------

ERRORS = [
    ("unknown input", dict(input="flux", target={"pressure_drop": "1 bar"}),
     ValueError, ["'flux'", "flow_rate", "inlet_temperature"]),
    ("unknown output", dict(input="flow_rate", target={"pressur": "1 bar"}),
     ValueError, ["solve_for(): target", "'pressur'", "pressure-drop"]),
    ("target of another quantity", dict(input="flow_rate", target={"pressure_drop": "2 cm"}),
     ValueError, ["solve_for(): target", "pressure"]),
    ("target neither dict nor str", dict(input="flow_rate", target=3.0),
     TypeError, ["solve_for(): target must be"]),
    ("range of another quantity", dict(input="flow_rate", target={"pressure_drop": DP},
                                       range=("1 bar", "2 bar")),
     ValueError, ["solve_for(): range"]),
    ("range the wrong way round", dict(input="flow_rate", target={"pressure_drop": DP},
                                       range=(10, 1)),
     ValueError, ["range"]),
    ("an input the window refuses", dict(input="flow_rate", target={"pressure_drop": DP},
                                         flow_rate=-1),
     ValueError, ["Flow Rate"]),
    ("the standard solution", dict(input="flow_rate", target={"pressure_drop": DP},
                                   accurate=False),
     ValueError, ["accurate solution", "accurate=False"]),
    ("unknown keyword", dict(input="flow_rate", target={"pressure_drop": DP}, flowrate=1),
     TypeError, ["solve_for()", "'flowrate'"]),
]


@pytest.mark.parametrize("what,call,error,pieces", ERRORS, ids=[e[0] for e in ERRORS])
def test_a_bad_question_gets_a_message_naming_what_is_wrong(what, call, error, pieces):
    with pytest.raises(error) as caught:
        vellmar.solve_for(**call)
    for piece in pieces:
        assert piece in str(caught.value)


def test_an_unreachable_target_names_the_interval_reached():
    # Hagen-Poiseuille from 0.1 to 50 cm3/s: at most 8 eta0 L 50 / (pi R^4) = 1.17e6 gf/cm2,
    # far below 1e9. (Faster flows heat the melt beyond what the model takes.)
    with pytest.raises(vellmar.InverseError) as caught:
        vellmar.solve_for(input="flow_rate", target={"pressure_drop": 1e9}, range=(0.1, "50 cm3/s"),
                          **NEWTONIAN)
    assert isinstance(caught.value, ValueError)
    message = str(caught.value)
    assert "No flow rate from 0.1 cm³/s to 50 cm³/s" in message
    answer = caught.value.result
    assert answer.roots == [] and answer.message == message
    low, high = answer.reachable
    hagen = 8 * ETA0 * LENGTH / (math.pi * R**4)
    assert low == pytest.approx(hagen * 0.1, rel=2e-3)
    assert high == pytest.approx(hagen * 50, rel=2e-3)
    assert answer.range == (0.1, 50.0)


def test_limits_no_value_meets_raise_inverse_error():
    with pytest.raises(vellmar.InverseError) as caught:
        vellmar.optimize(input="flow_rate", limits=["pressure_drop<=1 gf/cm2"], **NEWTONIAN)
    assert caught.value.result.value is None
    assert caught.value.result.message == str(caught.value) != ""
    with pytest.raises(ValueError, match=r"optimize\(\): limit takes OUTPUT<=VALUE"):
        vellmar.optimize(input="flow_rate", limits=["pressure_drop=1 bar"])


def test_a_result_takes_no_keywords_beside_it():
    result = vellmar.run()
    with pytest.raises(TypeError, match=r"sensitivities\(\): a Result stands for the case"):
        vellmar.sensitivities(result, flow_rate=3)


# ---- Ctrl-C ---------------------------------------------------------------------------

class Announced:
    """A number whose conversion tells a waiting thread that the question took its inputs."""

    def __init__(self, value, taken):
        self.value, self.taken = value, taken

    def __float__(self):
        self.taken.set()
        return float(self.value)


@pytest.mark.parametrize("function", ["solve_for", "sensitivities"])
def test_ctrl_c_stops_a_question_in_a_forward_solve(function):
    # Solves at 1e-9 with a wall 70 K above the inlet take seconds each; the question
    # has dozens of them.
    taken = threading.Event()

    def send():
        taken.wait()
        time.sleep(0.3)
        _thread.interrupt_main()

    sender = threading.Thread(target=send, daemon=True)
    sender.start()
    keywords = dict(tolerance=1e-9, wall_temperature=350, flow_rate=Announced(2.5, taken))
    if function == "solve_for":
        keywords.update(input="tube_length", target={"pressure_drop": "100 bar"},
                        scan_points=3)
    with pytest.raises(KeyboardInterrupt) as caught:
        getattr(vellmar, function)(**keywords)
    sender.join()
    assert getattr(caught.value, "__notes__", []) == [
        f"vellmar.{function} was interrupted in a forward solve"]


# ---- notebooks: tables and plots --------------------------------------------------------

def test_a_result_shows_its_headline_as_a_table():
    result = vellmar.run(accurate=True)
    cells = Cells(result._repr_html_())
    assert "accurate solution" in cells.caption and "20 layers x 50 length divisions" in cells.caption
    assert cells.head == ["Quantity", "Value"]
    rows = dict(cells.body())
    assert list(rows) == ["Pressure drop", "Exit bulk temperature", "Largest melt temperature",
                          "Wall shear rate, inlet", "Wall shear rate, outlet",
                          "Wall shear stress, inlet", "Wall shear stress, outlet"]
    value, error = map(float, re.fullmatch(NUMBER + " ± " + NUMBER + " gf/cm²",
                                           rows["Pressure drop"]).groups())
    assert abs(value - result.pressure_drop[-1]) <= 0.005
    assert error >= result.pressure_drop_error[-1]
    bulk = float(rows["Exit bulk temperature"].split()[0])
    assert abs(bulk - result.bulk_temperature[-1]) <= 1e-6


def test_an_inverse_answer_shows_its_roots_as_a_table():
    answer = vellmar.solve_for(input="flow_rate", target={"pressure_drop": DP}, **NEWTONIAN)
    cells = Cells(answer._repr_html_())
    assert cells.caption.startswith("Flow rate for a pressure drop of 100000 gf/cm²")
    assert cells.caption.endswith("one root")
    assert cells.head == ["Root", "Flow rate", "Pressure drop reached", "Branch"]
    (row,) = cells.body()
    value = float(row[1].split(" ± ")[0])
    assert abs(value - math.pi * DP * R**4 / (8 * ETA0 * LENGTH)) <= 1e-4
    assert row[3] == "rising"
    assert f"Forward solves: {answer.forward_solves}" in cells.paragraphs[0]


def test_the_sensitivities_show_as_a_ranked_table(newtonian_sensitivities):
    cells = Cells(newtonian_sensitivities._repr_html_())
    assert cells.head[:3] == ["Input", "Value", "pressure_drop"]
    rows = cells.body()
    assert [row[0] for row in rows] == newtonian_sensitivities.inputs
    assert rows[0][:3] == ["tube_diameter", "0.4 cm", "-4.0000"]


def test_the_dataframe_needs_pandas(monkeypatch, newtonian_sensitivities):
    monkeypatch.setitem(sys.modules, "pandas", None)
    with pytest.raises(ImportError, match="python3-pandas"):
        newtonian_sensitivities.to_dataframe()


def test_a_result_plots_its_pressure_drop_and_bulk_temperature():
    matplotlib = pytest.importorskip("matplotlib")
    matplotlib.use("Agg")
    import matplotlib.pyplot as pyplot

    result = vellmar.run(accurate=True)
    ax = result.plot()
    try:
        (pressure,) = ax.lines
        assert pressure.get_xdata().tolist() == result.z.tolist()
        assert pressure.get_ydata().tolist() == result.pressure_drop.tolist()
        assert ax.get_xlabel() == "z [cm]" and ax.get_ylabel() == "pressure drop [gf/cm2]"
        (twin,) = [a for a in ax.figure.axes if a is not ax]
        (bulk,) = twin.lines
        assert bulk.get_ydata().tolist() == result.bulk_temperature.tolist()
        assert twin.get_ylabel() == "bulk temperature [degC]"
        # The error bands of the accurate solution, one on each axis.
        assert len(ax.collections) == len(twin.collections) == 1
    finally:
        pyplot.close(ax.figure)

    figure, given = pyplot.subplots()
    try:
        assert vellmar.run().plot(ax=given) is given
        assert len(given.collections) == 0  # the standard solution has no estimates
    finally:
        pyplot.close(figure)


def test_plot_without_matplotlib_names_the_package(monkeypatch):
    monkeypatch.setitem(sys.modules, "matplotlib.pyplot", None)
    with pytest.raises(ImportError, match="python3-matplotlib"):
        vellmar.run().plot()
