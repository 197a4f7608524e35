"""Ctrl-C during a long accurate run or sweep: KeyboardInterrupt between two integrator
steps, not when the run would have ended.

The inputs are a run of about three refinement rounds and several seconds (tolerance 1e-9,
a wall 70 K above the inlet). The interrupt is sent once the run has read its inputs; the
note on the KeyboardInterrupt says how far the solution had got, and that must be within
its first two rounds, which a run stopped only at its end would be long past (the first
round alone takes less than the interrupt's pause on a fast machine)."""

import _thread
import re
import threading
import time

import pytest

import vellmar

LONG = {"accurate": True, "tolerance": 1e-9, "wall_temperature": 350}


class Announced:
    """A number whose conversion tells a waiting thread that the run has taken its inputs."""

    def __init__(self, value, taken):
        self.value = value
        self.taken = taken

    def __float__(self):
        self.taken.set()
        return float(self.value)


def interrupt_after(event, pause=0.2):
    """Interrupts the main thread `pause` seconds after `event`, off the main thread."""

    def send():
        event.wait()
        time.sleep(pause)  # out of the conversion, into the run
        _thread.interrupt_main()

    thread = threading.Thread(target=send, daemon=True)
    thread.start()
    return thread


def test_ctrl_c_stops_an_accurate_run_between_two_steps():
    taken = threading.Event()
    sender = interrupt_after(taken)
    with pytest.raises(KeyboardInterrupt) as caught:
        vellmar.run(flow_rate=Announced(2.5, taken), **LONG)
    sender.join()
    notes = getattr(caught.value, "__notes__", [])
    assert len(notes) == 1, notes
    stopped = re.fullmatch(
        r"vellmar\.run stopped the accurate solution at (\d+) % of its refinement round (\d+)",
        notes[0])
    assert stopped, notes[0]
    assert int(stopped.group(2)) <= 2
    assert int(stopped.group(1)) < 100


def test_the_module_runs_on_after_an_interrupt():
    taken = threading.Event()
    sender = interrupt_after(taken)
    with pytest.raises(KeyboardInterrupt):
        vellmar.run(flow_rate=Announced(2.5, taken), **LONG)
    sender.join()
    result = vellmar.run(accurate=True, tolerance=1e-3, layers=4, length_divisions=5)
    assert result.solution == "accurate"
    assert result.pressure_drop[-1] > 0


def test_ctrl_c_stops_a_sweep_within_its_first_case():
    started = threading.Event()
    sender = interrupt_after(started, pause=0.5)
    started.set()  # the sweep prepares its three cases in far less than the pause
    with pytest.raises(KeyboardInterrupt) as caught:
        vellmar.sweep({"accurate": True, "tolerance": 1e-9}, threads=1,
                      wall_temperature=[350, 351, 352])
    sender.join()
    notes = getattr(caught.value, "__notes__", [])
    assert notes == ["vellmar.sweep was interrupted with 0 of 3 cases run"], notes
