"""vellmar.sweep, and results on process pools and Dask."""

import _thread
import concurrent.futures
import importlib.util
import pickle
import sys
import threading

import numpy
import pytest

import vellmar
from conftest import FIELD_KEYWORDS, REPOSITORY

SMALL = {"layers": 6, "length_divisions": 8}


def outlet(result):
    return result.pressure_drop[-1], result.bulk_temperature[-1]


def test_a_sweep_runs_every_combination_the_last_range_fastest():
    rows = vellmar.sweep(SMALL, flow_rate=[1.0, 2.5], wall_temperature=(290, 300, 310),
                         as_frame=False)
    assert [(row["flow_rate"], row["wall_temperature"]) for row in rows] == [
        (1.0, 290.0), (1.0, 300.0), (1.0, 310.0), (2.5, 290.0), (2.5, 300.0), (2.5, 310.0)]
    for row in rows:
        assert list(row) == list(FIELD_KEYWORDS) + ["pressure_drop", "bulk_temperature"]
        alone = vellmar.run(**SMALL, flow_rate=row["flow_rate"],
                            wall_temperature=row["wall_temperature"])
        assert (row["pressure_drop"], row["bulk_temperature"]) == outlet(alone)
        assert {k: row[k] for k in FIELD_KEYWORDS} == alone.inputs


def test_one_thread_and_many_give_the_same_table():
    ranges = {"flow_rate": numpy.linspace(0.5, 3.0, 6), "tube_length": [5, 10]}
    one = vellmar.sweep(SMALL, threads=1, as_frame=False, **ranges)
    many = vellmar.sweep(SMALL, threads=4, as_frame=False, **ranges)
    assert one == many and len(one) == 12


def test_the_base_is_a_dict_or_a_result_and_a_single_value_is_a_range_of_one():
    base = vellmar.run(**SMALL, density=1.1)
    rows = vellmar.sweep(base, eta0=2.0, as_frame=False)
    assert len(rows) == 1
    assert rows[0]["density"] == 1.1 and rows[0]["eta0"] == 2.0
    assert (rows[0]["pressure_drop"], rows[0]["bulk_temperature"]) == outlet(
        vellmar.run(**SMALL, density=1.1, eta0=2.0))
    assert vellmar.sweep(SMALL, flow_rate=[], as_frame=False) == []
    # Without ranges, the base alone.
    assert len(vellmar.sweep(as_frame=False, threads=1)) == 1


def test_a_failing_case_raises_its_error_with_a_note_naming_the_case():
    with pytest.raises(ValueError, match="^Value of Flow Rate is not correct$") as raised:
        vellmar.sweep(SMALL, wall_temperature=[300], flow_rate=[1.0, 0.0], as_frame=False)
    assert raised.value.__notes__ == [
        "in case 2 of 2 of the sweep: wall_temperature=300, flow_rate=0.0"]
    with pytest.raises(vellmar.ComputationError, match="at station 1") as raised:
        vellmar.sweep(SMALL, shift_bb=[-24.86, 709.0], threads=1, as_frame=False)
    assert raised.value.__notes__ == ["in case 2 of 2 of the sweep: shift_bb=709.0"]


def test_errors_record_keeps_every_case_and_its_message():
    rows = vellmar.sweep(SMALL, flow_rate=[0.0, 1.0], shift_bb=[709.0, -24.86],
                         errors="record", as_frame=False)
    assert [row["error"] for row in rows] == [
        "Value of Flow Rate is not correct", "Value of Flow Rate is not correct",
        "Floating-point overflow at station 1", None]
    assert rows[0]["pressure_drop"] is None and rows[2]["bulk_temperature"] is None
    assert rows[3]["pressure_drop"] == vellmar.run(**SMALL, flow_rate=1.0).pressure_drop[-1]


def test_bad_sweep_arguments_are_refused():
    with pytest.raises(TypeError, match="flow_rates"):
        vellmar.sweep(flow_rates=[1, 2])
    with pytest.raises(TypeError, match="'colour'"):
        vellmar.sweep({"colour": 1})
    with pytest.raises(ValueError, match="errors"):
        vellmar.sweep(errors="ignore")
    with pytest.raises(ValueError, match="threads"):
        vellmar.sweep(threads=0)
    with pytest.raises(TypeError, match="accurate must be True or False, not 'yes'"):
        vellmar.sweep(accurate=[True, "yes"])


# An accurate sweep: a loose tolerance on a small grid keeps each case quick.
ACCURATE = dict(SMALL, accurate=True, tolerance=1e-3)
ACCURATE_COLUMNS = list(FIELD_KEYWORDS) + [
    "solution", "tolerance", "pressure_drop", "bulk_temperature", "pressure_drop_error",
    "bulk_temperature_error"]


def accurate_outlet(result):
    return (result.pressure_drop[-1], result.bulk_temperature[-1],
            result.pressure_drop_error[-1], result.bulk_temperature_error[-1])


def row_outlet(row):
    return (row["pressure_drop"], row["bulk_temperature"], row["pressure_drop_error"],
            row["bulk_temperature_error"])


def test_an_accurate_sweep_gives_each_cases_accurate_run_and_its_estimates():
    rows = vellmar.sweep(ACCURATE, flow_rate=[0.7, 2.5], wall_temperature=[290.0, 320.5],
                         threads=2, as_frame=False)
    assert len(rows) == 4
    for row in rows:
        assert list(row) == ACCURATE_COLUMNS
        alone = vellmar.run(**ACCURATE, flow_rate=row["flow_rate"],
                            wall_temperature=row["wall_temperature"])
        assert row_outlet(row) == accurate_outlet(alone)
        assert (row["solution"], row["tolerance"]) == ("accurate", 1e-3)
        assert {k: row[k] for k in FIELD_KEYWORDS} == alone.inputs
    # Solution and tolerance as ranges: the standard rows have no estimates.
    mixed = vellmar.sweep(SMALL, accurate=[False, True], tolerance=[1e-5, 1e-3],
                          errors="record", as_frame=False)
    assert [(r["solution"], r["tolerance"], r["error"]) for r in mixed] == [
        ("standard", None, None),
        ("standard", None, "tolerance needs accurate=True: the standard solution has no "
                           "tolerance"),
        ("accurate", 1e-5, None), ("accurate", 1e-3, None)]
    assert row_outlet(mixed[0]) == outlet(vellmar.run(**SMALL)) + (None, None)
    assert row_outlet(mixed[3]) == accurate_outlet(vellmar.run(**ACCURATE))


def test_a_sweep_from_an_accurate_result_is_accurate_at_its_tolerance():
    base = vellmar.run(**SMALL, accurate=True, tolerance=2e-4, density=1.1)
    rows = vellmar.sweep(base, flow_rate=[1.0], as_frame=False)
    assert row_outlet(rows[0]) == accurate_outlet(
        vellmar.run(**SMALL, accurate=True, tolerance=2e-4, density=1.1, flow_rate=1.0))


MATERIALS = REPOSITORY / "examples" / "materials"
PP = MATERIALS / "hdpe-cross-wlf.toml"
PP_CASE = {"wall_temperature": 230.0, "initial_temperature": 235.0, "flow_rate": 0.1}
# A shift factor exp(AA / (T + 273) + BB) beyond the doubles: the accurate solution stops
# with a ComputationError at the inlet.
OVERFLOW = 1e6


def test_a_failure_inside_an_accurate_sweep_raises_or_is_recorded():
    with pytest.raises(vellmar.ComputationError) as alone:
        vellmar.run(**ACCURATE, shift_aa=OVERFLOW)
    alone_message = str(alone.value)
    assert "overflow" in alone_message

    with pytest.raises(vellmar.ComputationError) as raised:
        vellmar.sweep(ACCURATE, shift_aa=[13740.0, OVERFLOW], threads=1, as_frame=False)
    assert str(raised.value) == alone_message
    assert raised.value.__notes__ == ["in case 2 of 2 of the sweep: shift_aa=1000000.0"]

    rows = vellmar.sweep(ACCURATE, shift_aa=[OVERFLOW, 13740.0, OVERFLOW], threads=2,
                         errors="record", as_frame=False)
    assert [row["error"] for row in rows] == [alone_message, None, alone_message]
    assert row_outlet(rows[0]) == row_outlet(rows[2]) == (None,) * 4
    assert row_outlet(rows[1]) == accurate_outlet(vellmar.run(**ACCURATE))
    assert rows[0]["solution"] == "accurate" and rows[0]["tolerance"] == 1e-3


def test_a_material_sweep_runs_each_material_as_vellmar_run_does(tmp_path):
    melt = vellmar.read_material(MATERIALS / "melt-carreau-yasuda.toml")
    rows = vellmar.sweep(dict(ACCURATE, **PP_CASE), material=[PP, melt, melt.viscosity_law],
                         flow_rate=[0.1, 0.3], as_frame=False)
    assert [(row["material"], row["flow_rate"]) for row in rows] == [
        (PP, 0.1), (PP, 0.3), (melt, 0.1), (melt, 0.3),
        (rows[4]["material"], 0.1), (rows[5]["material"], 0.3)]
    assert list(rows[0]) == ACCURATE_COLUMNS[:15] + ["material"] + ACCURATE_COLUMNS[15:]
    for row in rows:
        alone = vellmar.run(**ACCURATE, **dict(PP_CASE, flow_rate=row["flow_rate"]),
                            material=row["material"])
        assert row_outlet(row) == accurate_outlet(alone)
    # The two laws of the melt give the same numbers.
    assert row_outlet(rows[2]) == row_outlet(rows[4])
    # A result of a material's law stands for its law in a sweep, too.
    base = vellmar.run(**ACCURATE, **PP_CASE, material=PP)
    from_base = vellmar.sweep(pickle.loads(pickle.dumps(base)), flow_rate=[0.3], as_frame=False)
    assert row_outlet(from_base[0]) == row_outlet(rows[1])

    # A Sutterby material runs as its five fields, standard or accurate.
    sutterby = tmp_path / "other.toml"
    sutterby.write_text('law = "sutterby"\nunits = "cgs"\neta0 = 2.1\nA = 0.3\nB = 0.02\n'
                        'AA = 13000.0\nBB = -23.5\n')
    fields = {"eta0": 2.1, "sutterby_a": 0.3, "sutterby_b": 0.02, "shift_aa": 13000.0,
              "shift_bb": -23.5}
    standard = vellmar.sweep(SMALL, material=[str(sutterby)], as_frame=False)
    assert standard[0]["eta0"] == 2.1
    assert (standard[0]["pressure_drop"], standard[0]["bulk_temperature"]) == outlet(
        vellmar.run(**SMALL, **fields))


def test_a_material_that_needs_the_accurate_solution_fails_its_case():
    with pytest.raises(ValueError, match="cross-wlf law.*accurate=True") as raised:
        vellmar.sweep(SMALL, flow_rate=[1.0, 2.0], material=[None, PP], as_frame=False)
    assert raised.value.__notes__ == [f"in case 2 of 4 of the sweep: flow_rate=1.0, "
                                      f"material={PP!r}"]
    rows = vellmar.sweep(SMALL, material=[PP, None], errors="record", as_frame=False)
    assert "cross-wlf law" in rows[0]["error"] and rows[0]["pressure_drop"] is None
    assert rows[1]["error"] is None
    # A material file that cannot be read is its case's MaterialError.
    with pytest.raises(vellmar.MaterialError) as raised:
        vellmar.sweep(SMALL, material=["no-such-file.toml"], as_frame=False)
    assert raised.value.__notes__ == [
        "in case 1 of 1 of the sweep: material='no-such-file.toml'"]


@pytest.mark.skipif(importlib.util.find_spec("pandas") is None, reason="pandas is not installed")
def test_with_pandas_a_sweep_is_a_data_frame():
    frame = vellmar.sweep(SMALL, flow_rate=[1.0, 2.0])
    assert list(frame.columns) == list(FIELD_KEYWORDS) + ["pressure_drop", "bulk_temperature"]
    assert list(frame["flow_rate"]) == [1.0, 2.0]
    assert frame.to_dict("records") == vellmar.sweep(SMALL, flow_rate=[1.0, 2.0],
                                                     as_frame=False)
    # The standard rows of a mixed sweep have no estimates: missing numbers in the frame.
    mixed = vellmar.sweep(SMALL, accurate=[False, True], tolerance=1e-3, errors="record")
    assert list(mixed.columns) == ACCURATE_COLUMNS + ["error"]
    assert mixed["pressure_drop_error"].isna().tolist() == [True, False]
    assert mixed["error"].tolist()[1] is None and "accurate=True" in mixed["error"][0]
    assert mixed["pressure_drop_error"][1] == vellmar.run(**ACCURATE).pressure_drop_error[-1]


def test_without_pandas_a_sweep_is_a_list_and_a_frame_cannot_be_had(monkeypatch):
    # None in sys.modules makes `import pandas` fail as if it were not installed.
    monkeypatch.setitem(sys.modules, "pandas", None)
    assert isinstance(vellmar.sweep(SMALL, flow_rate=[1.0]), list)
    with pytest.raises(ImportError):
        vellmar.sweep(SMALL, flow_rate=[1.0], as_frame=True)


CASES = [dict(SMALL, flow_rate=q, wall_temperature=t) for q in (1.0, 2.0) for t in (290.0, 310.0)]


def assert_same_results(results):
    for case, result in zip(CASES, results):
        alone = vellmar.run(**case)
        assert isinstance(result, vellmar.Result)
        for name in ("temperature", "velocity", "pressure_drop", "bulk_temperature"):
            assert numpy.array_equal(getattr(result, name), getattr(alone, name))


def test_a_process_pool_takes_the_functions_and_carries_results_back():
    # vellmar.run itself travels to the worker processes (pickled by its name).
    assert pickle.loads(pickle.dumps(vellmar.run)) is vellmar.run
    with concurrent.futures.ProcessPoolExecutor(2) as pool:
        assert_same_results([f.result() for f in [pool.submit(vellmar.run, **case)
                                                  for case in CASES]])


def test_a_sweep_on_dasks_local_distributed_scheduler():
    distributed = pytest.importorskip("distributed")
    # Two worker processes on this machine, reached over the loopback interface only; no
    # dashboard. Results travel between the processes pickled.
    with distributed.LocalCluster(n_workers=2, threads_per_worker=1, processes=True,
                                  host="127.0.0.1", dashboard_address=None,
                                  silence_logs=40) as cluster, \
            distributed.Client(cluster) as client:
        futures = [client.submit(vellmar.run, pure=False, **case) for case in CASES]
        results = client.gather(futures)
        # A result sent to a worker and used there.
        outlets = client.gather(client.map(outlet, futures))
    assert_same_results(results)
    assert [tuple(o) for o in outlets] == [outlet(r) for r in results]
    assert pickle.loads(pickle.dumps(results[0])).inputs == results[0].inputs


def test_ctrl_c_stops_a_sweep():
    # interrupt_main() is what a Ctrl-C does to the main thread: the sweep's workers stop
    # after the cases they hold, and the KeyboardInterrupt comes through.
    timer = threading.Timer(0.2, _thread.interrupt_main)
    timer.start()
    try:
        with pytest.raises(KeyboardInterrupt):
            vellmar.sweep(flow_rate=[2.5] * 20000, threads=2, as_frame=False)
    finally:
        timer.cancel()


@pytest.mark.parametrize("text, keyword, values", [
    # Both ends included, evenly spaced: (4 - 1) / 3 = 1 apart.
    ("1:4:4", "flow_rate", [1.0, 2.0, 3.0, 4.0]),
    # Decades.
    ("log:0.1:10:3", "flow_rate", [0.1, 1.0, 10.0]),
    # The ends with units, the points in cm: 2 mm = 0.2 cm, 6 mm = 0.6 cm.
    ("2 mm:6 mm:3", "tube_diameter", [0.2, 0.4, 0.6]),
    # 533.15 K is 260 degC.
    ("533.15 K:573.15 K:3", "wall_temperature", [260.0, 280.0, 300.0]),
    # A count takes whole numbers.
    ("4:8:3", "layers", [4, 6, 8]),
])
def test_a_text_range_gives_the_points_of_vellmar_run_sweep(text, keyword, values):
    rows = vellmar.sweep(SMALL if keyword != "layers" else {"length_divisions": 8},
                         as_frame=False, **{keyword: text})
    assert [row[keyword] for row in rows] == pytest.approx(values, rel=1e-12)
    if keyword == "layers":
        assert all(isinstance(row[keyword], int) for row in rows)


def test_a_mass_flow_range_runs_with_each_cases_density():
    # 7.2 kg/h and 14.4 kg/h are 2 g/s and 4 g/s; at 0.8 g/cm3 that is 2.5 and 5 cm3/s.
    rows = vellmar.sweep(SMALL, as_frame=False, density=[0.8, 1.0],
                         flow_rate="7.2 kg/h:14.4 kg/h:2")
    assert [(row["density"], row["flow_rate"]) for row in rows] == pytest.approx(
        [(0.8, 2.5), (0.8, 5.0), (1.0, 2.0), (1.0, 4.0)], rel=1e-15)


@pytest.mark.parametrize("text, message", [
    ("1:10", "sweep(): flow_rate='1:10': a range is FIRST:LAST:COUNT or log:FIRST:LAST:COUNT"),
    ("1:10:1", "sweep(): flow_rate='1:10:1': the count \"1\" is not a whole number from 2"),
    ("log:0:1:3", "sweep(): flow_rate='log:0:1:3': a logarithmic range needs values above 0"),
    ("1 bar:2 bar:3", "sweep(): flow_rate='1 bar:2 bar:3': \"1 bar\": \"bar\" is a unit of"),
])
def test_a_text_range_that_does_not_read_is_refused_with_its_keyword(text, message):
    with pytest.raises(ValueError) as caught:
        vellmar.sweep(SMALL, flow_rate=text)
    assert str(caught.value).startswith(message)


def test_a_text_without_a_colon_stays_one_value():
    rows = vellmar.sweep(SMALL, as_frame=False, tube_diameter="4 mm")
    assert [row["tube_diameter"] for row in rows] == [0.4]
