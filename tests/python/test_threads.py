"""Runs on several threads at once: each gives what it gives alone, and a run lets other
Python threads go on meanwhile."""

import concurrent.futures
import pickle
import threading

import numpy
import pytest

import vellmar
from conftest import counts_while

CASE_A = {"layers": 30, "length_divisions": 120, "flow_rate": 1.5, "wall_temperature": 320.0}
CASE_B = {"layers": 11, "length_divisions": 300, "tube_diameter": 0.6, "initial_temperature": 250.0}
FAULT = {"shift_bb": 709, "layers": 30, "length_divisions": 120}  # overflow at station 1


def arrays(result):
    return [result.z, result.r, result.temperature, result.velocity, result.pressure_drop,
            result.bulk_temperature]


def assert_same(result, reference):
    for got, expected in zip(arrays(result), arrays(reference)):
        assert numpy.array_equal(got, expected)


def run_together(*jobs, repeats=4):
    """Runs each job `repeats` times on a thread of its own, all threads starting at once;
    returns every job's outcomes (a result or the exception it raised)."""
    start = threading.Barrier(len(jobs))

    def repeat(job):
        start.wait()
        outcomes = []
        for _ in range(repeats):
            try:
                outcomes.append(job())
            except Exception as error:  # noqa: BLE001 - the test looks at what it got
                outcomes.append(error)
        return outcomes

    with concurrent.futures.ThreadPoolExecutor(len(jobs)) as pool:
        return [f.result() for f in [pool.submit(repeat, job) for job in jobs]]


def test_two_threads_with_different_inputs_get_their_single_threaded_results():
    reference_a, reference_b = vellmar.run(**CASE_A), vellmar.run(**CASE_B)
    outcomes_a, outcomes_b = run_together(lambda: vellmar.run(**CASE_A),
                                          lambda: vellmar.run(**CASE_B))
    for result in outcomes_a:
        assert_same(result, reference_a)
    for result in outcomes_b:
        assert_same(result, reference_b)


def test_a_fault_on_one_thread_leaves_the_other_threads_run_alone():
    # The floating-point fault flags belong to each thread: a fault on one never ends the
    # other's run, and the other's clean arithmetic never hides the fault.
    with pytest.raises(vellmar.ComputationError) as alone:
        vellmar.run(**FAULT)
    reference = vellmar.run(**CASE_A)
    faults, results = run_together(lambda: vellmar.run(**FAULT), lambda: vellmar.run(**CASE_A),
                                   repeats=6)
    for error in faults:
        assert isinstance(error, vellmar.ComputationError)
        assert str(error) == str(alone.value)
    for result in results:
        assert_same(result, reference)


def test_two_threads_write_the_files_they_write_alone(tmp_path):
    result_a, result_b = vellmar.run(**CASE_A), vellmar.run(**CASE_B)
    result_a.write(tmp_path / "a.txt")
    result_b.write(tmp_path / "b.txt")
    expected = [(tmp_path / "a.txt").read_bytes(), (tmp_path / "b.txt").read_bytes()]

    def writer(result, name):
        def write():
            result.write(tmp_path / name)
            return (tmp_path / name).read_bytes()
        return write

    written_a, written_b = run_together(writer(result_a, "a2.txt"), writer(result_b, "b2.txt"))
    assert all(data == expected[0] for data in written_a)
    assert all(data == expected[1] for data in written_b)


def test_a_run_lets_other_python_threads_go_on():
    assert counts_while(lambda: vellmar.run(layers=100, length_divisions=1000)) > 0


def _viscosity_call():
    law = vellmar.run(layers=4, length_divisions=4).law
    temperature = numpy.linspace(200.0, 320.0, 200_000)
    shear_rate = numpy.logspace(-2.0, 4.0, 200_000)
    return lambda: vellmar.viscosity(law, temperature, shear_rate)


def _unpickle_call(accurate):
    # A result computes its design quantities in the run; one unpickled computes them again
    # from its numbers, and that is the core's work.
    result = vellmar.run(layers=100, length_divisions=1000, accurate=accurate,
                         **({"tolerance": 1e-6} if accurate else {}))
    state = pickle.dumps(result)
    return lambda: pickle.loads(state)


# Calls that do a few milliseconds of work in the core, each made once before it is counted
# so that what only the first call does (importing numpy's pieces, filling caches) cannot
# stand in for the call's own release of the lock. numpy lets the lock go for a moment while
# it copies a large array into a result, which lets the other thread count once or twice;
# the core's work without the lock lets it count dozens of times.
@pytest.mark.parametrize("make_call", [
    _viscosity_call,
    lambda: _unpickle_call(accurate=False),
    lambda: _unpickle_call(accurate=True),
], ids=["viscosity", "unpickling a standard result", "unpickling an accurate result"])
def test_work_in_the_core_lets_other_python_threads_go_on(make_call):
    call = make_call()
    call()
    # On a loaded machine the counting thread may find no core free for the few
    # milliseconds of one call; a call that keeps the lock never lets it count, however
    # often it is tried, so the best of three attempts tells the two apart.
    assert max(counts_while(call) for _ in range(3)) > 5
