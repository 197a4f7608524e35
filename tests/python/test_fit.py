"""vellmar.fit against vellmar-fit: the same report and material file for the same data
and options, the same refusals, parameters recovered from exact data, arrays read as a
file is, and a fitted material that runs."""

import os
import pathlib
import re
import subprocess

import numpy
import pytest

import vellmar
from conftest import REPOSITORY, counts_while

DATA = str(REPOSITORY / "examples" / "data" / "pp-viscometer.csv")
CROSS_WLF = str(REPOSITORY / "examples" / "materials" / "hdpe-cross-wlf.toml")

PA_S = 10.0 / 980.665  # gf.s/cm2 in 1 Pa.s: 1 gf = 980.665 dyn, 1 Pa.s = 10 dyn.s/cm2


def sutterby(t, rate, eta0, a, b, aa, bb):
    """The Sutterby law with its shift factor, written out from its definition:
    aT = exp(AA / (T + 273) + BB), x = B aT rate, eta = aT eta0 (asinh(x) / x)^A."""
    shift = numpy.exp(aa / (t + 273.0) + bb)
    x = b * shift * rate
    return shift * eta0 * (numpy.arcsinh(x) / x) ** a


def grid(temperatures, rates):
    t, g = numpy.meshgrid(numpy.asarray(temperatures, float), numpy.asarray(rates, float),
                          indexing="ij")
    return t.ravel(), g.ravel()


@pytest.fixture(scope="session")
def vellmar_fit():
    explicit = os.environ.get("VELLMAR_FIT")
    path = pathlib.Path(explicit) if explicit else (
        pathlib.Path(vellmar.__file__).resolve().parent.parent / "src" / "fitcli" / "vellmar-fit")
    if not path.exists():
        pytest.fail(f"vellmar-fit not found at {path}; build it or set VELLMAR_FIT")
    return path


@pytest.fixture
def run_fit(vellmar_fit):
    def run(*arguments):
        return subprocess.run([str(vellmar_fit), *map(str, arguments)], capture_output=True,
                              text=True, timeout=120)
    return run


# --- The report and the material file are vellmar-fit's ---------------------------------

REPORT_CASES = {
    "data": ([DATA], dict(data=DATA)),
    "data at a chosen reference": (
        [DATA, "--reference-temperature", "250"], dict(data=DATA, reference_temperature=250)),
    "a law over a window": (
        ["--from", CROSS_WLF, "--temperature-range", "200:280", "--shear-rate-range", "1:10000"],
        dict(from_=CROSS_WLF, temperature_range=(200, 280), shear_rate_range=(1, 10000))),
    "a law over its file's range": (
        ["--from", CROSS_WLF, "--shear-rate-range", "10:1000", "--reference-temperature", "230.5"],
        dict(from_=CROSS_WLF, shear_rate_range=(10.0, 1000.0), reference_temperature=230.5)),
    "a Material object over a window": (
        ["--from", CROSS_WLF, "--temperature-range", "210:250", "--shear-rate-range", "1:100"],
        dict(from_="material", temperature_range=(210, 250), shear_rate_range=(1, 100))),
}


@pytest.mark.parametrize("case", REPORT_CASES)
def test_report_and_material_file_are_vellmar_fits(case, run_fit, tmp_path):
    cli_arguments, keywords = REPORT_CASES[case]
    if keywords.get("from_") == "material":
        keywords = dict(keywords, from_=vellmar.read_material(CROSS_WLF))
    cli_file, python_file = tmp_path / "cli.toml", tmp_path / "python.toml"
    completed = run_fit(*cli_arguments, "--output", cli_file)
    assert completed.returncode == 0, completed.stderr

    result = vellmar.fit(**keywords, output=python_file)

    assert completed.stdout == result.report() + f"Wrote {cli_file}\n"
    assert python_file.read_bytes() == cli_file.read_bytes()


def test_the_results_numbers_are_those_of_the_report():
    result = vellmar.fit(DATA)
    report = result.report()
    for name, value in result.parameters.items():
        low, high = result.intervals[name]
        line = f"{name:<9}  {value:<13.6g}  {f'[{low:.6g}, {high:.6g}]':<27}  "
        assert line + result.parameter_units[name] in report
    assert result.parameters["BB"] == pytest.approx(
        -result.parameters["AA"] / (result.reference_temperature + 273.0), rel=1e-15)
    assert result.point_count == 27 and result.temperature_count == 3
    assert result.reference_temperature == 230.0 and result.reference_from_data
    assert result.degrees_of_freedom == 23
    assert f"RMS {100 * result.rms_deviation:.3g} %, largest " \
           f"{100 * result.max_deviation:.3g} %" in report

    names = result.correlation_names
    assert names == ("eta0", "A", "B", "AA")
    numpy.testing.assert_array_equal(result.correlation, result.correlation.T)
    for j, name in enumerate(names):
        row = "".join(f" {r:8.3f}" for r in result.correlation[j])
        assert f"{name:<6} {row}\n" in report
    # Below the bend of the flow curve (rates up to 30 1/s) A and B trade off strongly.
    bend = vellmar.fit(from_=CROSS_WLF, shear_rate_range=(1, 30))
    for fit, pairs in ((result, []), (bend, [("A", "B")])):
        strong = ", ".join(f"{a} and {b} ({r:.3f})" for a, b, r in fit.strong_correlations)
        assert f"Strongly correlated (|r| >= 0.9): {strong or 'none'}\n" in fit.report()
        assert [(a, b) for a, b, _ in fit.strong_correlations] == pairs
        for a, b, r in fit.strong_correlations:
            assert r == fit.correlation[names.index(a), names.index(b)] and abs(r) >= 0.9

    worst = result.worst_points
    assert len(worst) == 5
    table = report.split("The 5 points that deviate most:\n")[1].splitlines()[1:]
    for point, line in zip(worst, table):
        assert line.split()[:5] == [str(point["line"]), f"{point['temperature']:.6g}",
                                    f"{point['shear_rate']:.6g}", f"{point['viscosity']:.6g}",
                                    f"{point['fitted']:.6g}"]
    deviations = numpy.abs(result.points["deviation"])
    assert abs(worst[0]["deviation"]) == deviations.max() == result.max_deviation
    assert numpy.sqrt(numpy.mean(deviations ** 2)) == pytest.approx(result.rms_deviation,
                                                                    rel=1e-12)
    # The file's lines: a header and two comment lines above the 27 rows.
    numpy.testing.assert_array_equal(result.points["line"], numpy.arange(4, 31))
    assert "pp-viscometer.csv" in repr(result) and "27 points" in repr(result)


# --- Parameters recovered from exact data ---------------------------------------------------

WINDOW_LAW = dict(eta0=1.47, a=0.24, b=0.0156, aa=13740.0, bb=-24.86)
MELT_LAW = dict(eta0=8.0, a=0.6, b=0.08, aa=2600.0, bb=-2600.0 / (240.0 + 273.0))


@pytest.mark.parametrize("law, temperatures, reference, expected_reference", [
    # aT = 1 at 240 degC already: the middle of the data gives back the law's own numbers.
    (MELT_LAW, [200, 240, 280], None, 240.0),
    # The window's law, with aT = 1 at a chosen 280 degC: eta0 and B become the values at
    # 280 degC, eta0 aT(280) and B aT(280), and BB = -AA / (280 + 273).
    (WINDOW_LAW, [270, 280, 290, 300], 280.0, 280.0),
    (WINDOW_LAW, [270, 280, 290, 300], None, 285.0),
])
def test_exact_data_give_back_the_law(law, temperatures, reference, expected_reference):
    t, g = grid(temperatures, numpy.logspace(0, 4, 13))
    eta = sutterby(t, g, **law)
    result = vellmar.fit((t, g, eta), reference_temperature=reference)

    shift = numpy.exp(law["aa"] / (expected_reference + 273.0) + law["bb"])
    expected = {"eta0": law["eta0"] * shift, "A": law["a"], "B": law["b"] * shift,
                "AA": law["aa"], "BB": -law["aa"] / (expected_reference + 273.0)}
    assert result.reference_temperature == expected_reference
    assert result.reference_from_data == (reference is None)
    for name, value in expected.items():
        assert result.parameters[name] == pytest.approx(value, rel=1e-7), name
        low, high = result.intervals[name]
        assert low <= result.parameters[name] <= high
        assert high - low < 1e-6 * abs(value), name
    assert result.rms_deviation < 1e-9
    assert result.parameter_units == {"eta0": "gf.s/cm2", "A": "-", "B": "s", "AA": "K",
                                      "BB": "-"}
    # The fitted law, evaluated by the module, is the formula with the fitted numbers.
    p = result.parameters
    numpy.testing.assert_allclose(
        vellmar.viscosity(result.law, t, g),
        sutterby(t, g, p["eta0"], p["A"], p["B"], p["AA"], p["BB"]), rtol=1e-12)
    numpy.testing.assert_allclose(result.points["fitted"], eta, rtol=1e-8)


# --- Arrays are read as a file is ---------------------------------------------------------

def test_arrays_fit_as_the_same_numbers_in_a_file(tmp_path):
    t, g = grid([200, 230, 260], numpy.logspace(0, 4, 7))
    rng = numpy.random.default_rng(7)
    eta = sutterby(t, g, **MELT_LAW) * numpy.exp(rng.normal(0.0, 0.03, t.size))  # [gf.s/cm2]
    kelvin, pascal_seconds = t + 273.15, eta / PA_S
    path = tmp_path / "data.csv"
    path.write_text("viscosity [Pa.s],temperature [K],shear rate [1/s]\n" + "".join(
        f"{e!r},{k!r},{r!r}\n" for e, k, r in zip(pascal_seconds, kelvin, g)))

    from_file = vellmar.fit(path)
    from_mapping = vellmar.fit({"viscosity [Pa.s]": pascal_seconds, "temperature [K]": kelvin,
                                "shear rate [1/s]": list(g)})
    from_arrays = vellmar.fit((t, g, eta))

    # The same doubles, converted alike: the same fit to the last bit.
    assert from_mapping.parameters == from_file.parameters
    assert from_mapping.intervals == from_file.intervals
    numpy.testing.assert_array_equal(from_mapping.correlation, from_file.correlation)
    numpy.testing.assert_array_equal(from_mapping.points["line"] + 1, from_file.points["line"])
    # The same report but for the name and the numbering: rows of the arrays, lines of the
    # file (its header is line 1).
    renamed = from_file.report().replace(str(path), "the given arrays")
    renamed = re.sub(r"at line (\d+):", lambda m: f"at line {int(m[1]) - 1}:", renamed)
    renamed = re.sub(r"^  ( {0,3}\d{1,4})  ", lambda m: f"  {int(m[1]) - 1:4d}  ", renamed,
                     flags=re.MULTILINE)
    assert from_mapping.report() == renamed
    for name, value in from_file.parameters.items():
        assert from_arrays.parameters[name] == pytest.approx(value, rel=1e-9), name
    assert from_arrays.source == "the given arrays" and from_file.source == str(path)


# --- Refusals ---------------------------------------------------------------------------------

HEADER = "temperature [degC],shear rate [1/s],viscosity [Pa.s]\n"


def rows(*points):
    return "".join(f"{t},{g},{e}\n" for t, g, e in points)


THINNING = [(200, 1, 1000), (200, 10, 700), (200, 100, 300), (240, 1, 500), (240, 10, 350),
            (240, 100, 150)]
DATA_REFUSALS = {
    "one temperature": rows(*[(230, g, 1000 / g ** 0.3) for g in (1, 3, 10, 30, 100, 300)]),
    "five points": rows(*THINNING[:5]),
    "two shear rates": rows(*[(t, g, 900 / g ** 0.4 / (t - 150))
                              for t in (200, 220, 240) for g in (1, 10)]),
    "newtonian": rows(*[(t, g, 50000 / t) for t in (200, 220, 240) for g in (1, 10, 100)]),
    "thickening": rows(*[(t, g, 5 * g ** 0.3 * 240 / t) for t in (200, 240) for g in
                         (1, 10, 100, 1000)]),
    "rising with temperature": rows(*[(t, g, 1000 / g ** 0.5 * 2.0 ** ((t - 200) / 30))
                                      for t in (200, 230, 260) for g in (1, 10, 100, 1000)]),
    # A thinning of 1 % over two decades: clearly there, but far from the bend.
    "on the plateau": rows(*[(t, g, 5000 / t * g ** -0.002) for t in (200, 230, 260)
                             for g in (0.01, 0.03, 0.1, 0.3, 1)]),
    "a non-positive viscosity": rows(THINNING[0], (200, 10, -3), *THINNING[2:]),
    "a negative shear rate": rows(*THINNING[:3], (240, -1, 500), *THINNING[4:]),
}


@pytest.mark.parametrize("case", DATA_REFUSALS)
def test_data_are_refused_with_vellmar_fits_message(case, run_fit, tmp_path):
    path = tmp_path / "data.csv"
    path.write_text(HEADER + DATA_REFUSALS[case])
    completed = run_fit(path)
    assert completed.returncode == 1 and completed.stdout == ""
    assert completed.stderr.startswith("vellmar-fit: ") and completed.stderr.count("\n") == 1
    message = completed.stderr[len("vellmar-fit: "):-1]

    with pytest.raises(vellmar.FitError) as raised:
        vellmar.fit(path)
    assert str(raised.value) == message

    # The same numbers as arrays: the same message, naming the arrays and the row where the
    # file's names the file and the line (the header is line 1).
    columns = numpy.loadtxt(path, delimiter=",", skiprows=1, ndmin=2).T
    with pytest.raises(vellmar.FitError) as raised:
        vellmar.fit(dict(zip(HEADER.strip().split(","), columns)))
    expected = re.sub(r"^(.*?):(\d+):", lambda m: f"the given arrays, row {int(m[2]) - 1}:",
                      message.replace(f"{path}: ", "the given arrays: "))
    assert str(raised.value) == expected


def test_the_messages_say_what_is_wrong(tmp_path):
    # Two of the texts written out, so that the comparison above is not one of two equally
    # wrong programs.
    path = tmp_path / "d.csv"
    path.write_text(HEADER + DATA_REFUSALS["one temperature"])
    with pytest.raises(ValueError, match=re.escape(
            f"{path}: all 6 points are at one temperature, 230 degC: the Sutterby law's "
            "temperature shift needs data at two temperatures at least")):
        vellmar.fit(path)
    with pytest.raises(ValueError, match=re.escape(
            "the given arrays, row 2: viscosity -3 gf.s/cm2 is not positive")):
        vellmar.fit(([200, 200, 200], [1, 10, 100], [1.0, -3.0, 0.5]))
    assert issubclass(vellmar.FitError, ValueError)


@pytest.mark.parametrize("keywords, error, message", [
    (dict(data=DATA, law="cross"), ValueError,
     "law 'cross': the laws are 'sutterby', 'cross-wlf', 'cross-arrhenius', "
     "'carreau-yasuda-arrhenius', 'carreau-yasuda-wlf', 'power-law-exponential', "
     "'power-law-arrhenius', or 'auto'"),
    (dict(data=DATA, reference_temperature=-300), ValueError,
     "reference_temperature -300 is not a temperature in degC"),
    (dict(data=DATA, reference_temperature="230"), ValueError,
     "reference_temperature '230' is not a temperature in degC"),
    (dict(from_=CROSS_WLF, temperature_range=(280, 200)), ValueError,
     "temperature_range (280, 200): the high end must be above the low end"),
    (dict(from_=CROSS_WLF, temperature_range=(-300, 200)), ValueError,
     "temperature_range (-300, 200): below absolute zero"),
    (dict(from_=CROSS_WLF, temperature_range=200), ValueError,
     "temperature_range 200 is not (low, high), e.g. temperature_range=(200, 280)"),
    (dict(from_=CROSS_WLF, shear_rate_range=(0, 100)), ValueError,
     "shear_rate_range (0, 100): shear rates must be positive"),
    (dict(data=DATA, from_=CROSS_WLF), ValueError, "give data or from_ (a material), not both"),
    (dict(), ValueError, "no data: give data or from_ (a material)"),
    (dict(data=DATA, temperature_range=(200, 280)), ValueError,
     "temperature_range and shear_rate_range go with from_"),
    (dict(data=3.5), TypeError, "data is a data file's path, a mapping"),
    (dict(data=([1, 2], [1, 2])), TypeError, "data is a data file's path, a mapping"),
    (dict(data=([[1, 2]], [1, 2], [1, 2])), ValueError,
     'data: column "temperature [degC]" is not a one-dimensional array of numbers'),
    (dict(data={"temperature [degC]": [1, 2], "viscosity [Pa.s]": [1, 2]}), vellmar.FitError,
     'the given arrays: the header has no "shear rate" column; it needs temperature, shear '
     "rate and viscosity"),
])
def test_options_are_refused_as_vellmar_fit_refuses_them(keywords, error, message):
    with pytest.raises(error) as raised:
        vellmar.fit(**keywords)
    assert str(raised.value).startswith(message)


def test_a_material_without_a_range_needs_the_window(tmp_path, run_fit):
    path = tmp_path / "m.toml"
    path.write_text('law = "sutterby"\nunits = "cgs"\neta0 = 1.47\nA = 0.24\nB = 0.0156\n'
                    "AA = 13740.0\nBB = -24.86\n")
    completed = run_fit("--from", path)
    assert completed.returncode == 64
    assert completed.stderr == (f"vellmar-fit: {path} has no [range]: give --temperature-range "
                                "and --shear-rate-range\n")
    with pytest.raises(ValueError) as raised:
        vellmar.fit(from_=path, temperature_range=(270, 300))
    assert str(raised.value) == (f"{path} has no [range]: give temperature_range and "
                                 "shear_rate_range")


def test_files_that_cannot_be_read_or_written_raise_oserror(tmp_path):
    missing = tmp_path / "missing.csv"
    with pytest.raises(FileNotFoundError) as raised:
        vellmar.fit(missing)
    assert raised.value.filename == missing
    assert str(missing) in str(raised.value)
    target = tmp_path / "no-such-directory" / "fit.toml"
    with pytest.raises(FileNotFoundError) as raised:
        vellmar.fit(DATA, output=target)
    assert raised.value.filename == target
    with pytest.raises(vellmar.MaterialError):
        vellmar.fit(from_=tmp_path / "missing.toml", temperature_range=(1, 2),
                    shear_rate_range=(1, 2))


def test_a_data_file_must_be_a_regular_file_of_bounded_size(tmp_path, run_fit):
    # A FIFO without a writer, a device and a file over 4 MiB are refused at once, by the
    # module as by the command, instead of blocking or filling the memory.
    fifo = tmp_path / "fifo.csv"
    os.mkfifo(fifo)
    large = tmp_path / "large.csv"
    large.write_text(HEADER + " " * (4 << 20))
    for path, reason in [(fifo, "is not a regular file"), ("/dev/zero", "is not a regular file"),
                         (large, "is too large: more than 4 MiB")]:
        with pytest.raises(OSError) as raised:
            vellmar.fit(path)
        assert f"{path}: {reason}" in str(raised.value)
        completed = run_fit(path)
        assert completed.returncode == 1
        assert completed.stderr.startswith(f"vellmar-fit: {path}: {reason}")


@pytest.mark.parametrize("suffix, magic", [(".png", b"\x89PNG\r\n\x1a\n"), (".jpg", b"\xff\xd8\xff"),
                                           (".JPEG", b"\xff\xd8\xff"), (".bmp", b"BM"),
                                           (".pdf", b"%PDF-")])
def test_the_plot_is_written_in_the_format_its_suffix_names(suffix, magic, run_fit, tmp_path):
    picture = tmp_path / ("fit" + suffix)
    completed = run_fit(DATA, "--plot", picture)
    assert completed.returncode == 0, completed.stderr
    assert picture.read_bytes().startswith(magic)


def test_a_window_where_the_law_is_undefined_raises_vellmar_fits_computation_error(run_fit):
    # Below the WLF pole D2 - A2 = -171.6 degC the law of the example has no viscosity.
    completed = run_fit("--from", CROSS_WLF, "--temperature-range=-200:100",
                        "--shear-rate-range", "1:100")
    assert completed.returncode == 3
    with pytest.raises(vellmar.ComputationError) as raised:
        vellmar.fit(from_=CROSS_WLF, temperature_range=(-200, 100), shear_rate_range=(1, 100))
    assert str(raised.value).startswith(f"{CROSS_WLF}: ")
    assert completed.stderr == f"vellmar-fit: {raised.value}\n"


# --- The fitted material runs --------------------------------------------------------------

def test_the_fitted_material_runs_as_its_five_fields(tmp_path):
    t, g = grid([270, 280, 290, 300], numpy.logspace(0, 4, 13))
    result = vellmar.fit((t, g, sutterby(t, g, **WINDOW_LAW)), reference_temperature=280)
    material = result.material(name="window law, refitted", source="test")
    assert (material.name, material.source, material.law) == (
        "window law, refitted", "test", "sutterby")
    assert material.parameters == result.parameters
    assert material.temperature_range == (270.0, 300.0)
    assert material.shear_rate_range == (1.0, 1.0e4)
    default = result.material()
    assert (default.name, default.source) == ("Sutterby fit to the given arrays", "vellmar-fit")

    p = result.parameters
    fields = dict(eta0=p["eta0"], sutterby_a=p["A"], sutterby_b=p["B"], shift_aa=p["AA"],
                  shift_bb=p["BB"])
    by_material, by_fields = vellmar.run(material=material), vellmar.run(**fields)
    by_material.write(tmp_path / "material.txt")
    by_fields.write(tmp_path / "fields.txt")
    assert (tmp_path / "material.txt").read_bytes() == (tmp_path / "fields.txt").read_bytes()
    # The refitted law is the window's own to the fit's accuracy, and so is the run.
    reference = vellmar.run()
    assert by_material.pressure_drop[-1] == pytest.approx(reference.pressure_drop[-1], rel=1e-6)

    # The file it writes reads back as the same material, and runs the same.
    result.write_material(tmp_path / "fit.toml", name="window law, refitted", source="test")
    read = vellmar.read_material(tmp_path / "fit.toml")
    assert read.parameters == material.parameters and read.name == material.name
    assert numpy.array_equal(vellmar.run(material=read).pressure_drop, by_material.pressure_drop)


def test_a_fit_lets_other_python_threads_go_on():
    # As for runs: the other thread counts only while the fit has released the lock.
    t, g = grid(numpy.linspace(200, 280, 40), numpy.logspace(0, 4, 100))
    data = (t, g, sutterby(t, g, **MELT_LAW))
    assert counts_while(lambda: vellmar.fit(data)) > 0


# --- A fit pickles -------------------------------------------------------------------------

def test_a_pickled_fit_reports_writes_and_runs_as_the_original(tmp_path):
    import pickle
    from concurrent.futures import ProcessPoolExecutor

    original = vellmar.fit(DATA, reference_temperature=230.0)
    copy = pickle.loads(pickle.dumps(original))
    assert copy.report() == original.report()
    assert copy.parameters == original.parameters and copy.intervals == original.intervals
    numpy.testing.assert_array_equal(copy.correlation, original.correlation)
    for key, values in original.points.items():
        numpy.testing.assert_array_equal(copy.points[key], values)
    assert (copy.source, copy.window, copy.reference_temperature) == (
        original.source, original.window, original.reference_temperature)
    original.write_material(tmp_path / "a.toml")
    copy.write_material(tmp_path / "b.toml")
    assert (tmp_path / "a.toml").read_bytes() == (tmp_path / "b.toml").read_bytes()
    small = dict(layers=6, length_divisions=8)
    assert (vellmar.run(**small, material=copy.material()).pressure_drop[-1]
            == vellmar.run(**small, material=original.material()).pressure_drop[-1])
    # A process pool hands the fit back through pickling.
    with ProcessPoolExecutor(max_workers=1) as pool:
        returned = pool.submit(vellmar.fit, DATA).result()
    assert returned.report() == vellmar.fit(DATA).report()


def test_a_pickled_fit_of_another_version_is_refused():
    state = vellmar.fit(DATA).__getstate__()
    state["version"] = 99
    with pytest.raises(ValueError, match="unknown vellmar.FitResult version"):
        vellmar.FitResult.__new__(vellmar.FitResult).__setstate__(state)


def test_write_material_replaces_the_file_whole(tmp_path):
    # A write that the file-size limit stops (a stand-in for a full disk) leaves the
    # earlier material file as it was and no temporary beside it; a FIFO is refused
    # without waiting for a reader.
    import errno
    import resource
    import signal
    import stat

    fit = vellmar.fit(DATA)
    path = tmp_path / "m.toml"
    path.write_bytes(b"# an earlier material\n")
    limits = resource.getrlimit(resource.RLIMIT_FSIZE)
    handler = signal.signal(signal.SIGXFSZ, signal.SIG_IGN)
    resource.setrlimit(resource.RLIMIT_FSIZE, (64, limits[1]))
    try:
        with pytest.raises(OSError) as raised:
            fit.write_material(path)
    finally:
        resource.setrlimit(resource.RLIMIT_FSIZE, limits)
        signal.signal(signal.SIGXFSZ, handler)
    assert raised.value.errno == errno.EFBIG
    assert path.read_bytes() == b"# an earlier material\n"
    assert os.listdir(tmp_path) == ["m.toml"]
    fifo = tmp_path / "pipe.toml"
    os.mkfifo(fifo)
    with pytest.raises(OSError, match="is not a regular file"):
        fit.write_material(fifo)
    assert stat.S_ISFIFO(os.lstat(fifo).st_mode)
