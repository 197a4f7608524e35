"""vellmar.sweep, and results on process pools and Dask."""

import _thread
import concurrent.futures
import importlib.util
import pickle
import threading

import numpy
import pytest

import vellmar
from conftest import FIELD_KEYWORDS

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
        vellmar.sweep(SMALL, sutterby_b=[0.0156, 0.0], threads=1, as_frame=False)
    assert raised.value.__notes__ == ["in case 2 of 2 of the sweep: sutterby_b=0.0"]


def test_errors_record_keeps_every_case_and_its_message():
    rows = vellmar.sweep(SMALL, flow_rate=[0.0, 1.0], sutterby_b=[0.0, 0.0156],
                         errors="record", as_frame=False)
    assert [row["error"] for row in rows] == [
        "Value of Flow Rate is not correct", "Value of Flow Rate is not correct",
        "Invalid floating-point operation at station 1", None]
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
    with pytest.raises(NotImplementedError):
        vellmar.sweep(accurate=[False, True])


@pytest.mark.skipif(importlib.util.find_spec("pandas") is None, reason="pandas is not installed")
def test_with_pandas_a_sweep_is_a_data_frame():
    frame = vellmar.sweep(SMALL, flow_rate=[1.0, 2.0])
    assert list(frame.columns) == list(FIELD_KEYWORDS) + ["pressure_drop", "bulk_temperature"]
    assert list(frame["flow_rate"]) == [1.0, 2.0]


@pytest.mark.skipif(importlib.util.find_spec("pandas") is not None, reason="pandas is installed")
def test_without_pandas_a_sweep_is_a_list_and_a_frame_cannot_be_had():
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
