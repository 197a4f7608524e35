"""Fixtures of the Python module's tests.

The tests run against the module of a build tree: PYTHONPATH=<build>/python, with
vellmar-run taken from the same tree (<build>/src/cli/vellmar-run) unless VELLMAR_RUN names
another. scripts/test.sh runs them with Debian's /usr/bin/python3.
"""

import os
import pathlib
import shutil
import subprocess
import sys
import tempfile
import threading
import time

import pytest

import vellmar

REPOSITORY = pathlib.Path(__file__).resolve().parents[2]

# The keywords of vellmar.run that are fields of the window, in the window's order, with the
# command-line option of each.
FIELD_KEYWORDS = (
    "tube_diameter", "tube_length", "flow_rate", "layers", "length_divisions", "eta0",
    "sutterby_a", "sutterby_b", "shift_aa", "shift_bb", "density", "specific_heat",
    "thermal_conductivity", "wall_temperature", "initial_temperature",
)


def counts_while(call):
    """How often another Python thread counts while `call()` runs.

    With a switch interval far longer than the test, the interpreter never takes the lock
    from a running thread by itself: the other thread can count only while the call has
    released the lock. It hands the lock back at every sleep(0)."""
    counter = [0]
    stop = threading.Event()

    def count():
        while not stop.is_set():
            counter[0] += 1
            time.sleep(0)

    interval = sys.getswitchinterval()
    sys.setswitchinterval(1000.0)
    counting = threading.Thread(target=count)
    try:
        counting.start()
        time.sleep(0.01)  # the counter runs
        before = counter[0]
        call()
        return counter[0] - before
    finally:
        stop.set()
        counting.join()
        sys.setswitchinterval(interval)


def vellmar_run_path():
    explicit = os.environ.get("VELLMAR_RUN")
    if explicit:
        return pathlib.Path(explicit)
    built = pathlib.Path(vellmar.__file__).resolve().parent.parent / "src" / "cli" / "vellmar-run"
    if built.exists():
        return built
    found = shutil.which("vellmar-run")
    return pathlib.Path(found) if found else built


@pytest.fixture(scope="session")
def vellmar_run():
    path = vellmar_run_path()
    if not path.exists():
        pytest.fail(f"vellmar-run not found at {path}; build it or set VELLMAR_RUN")
    return path


def field_text(value, separator):
    """The text vellmar.run makes of a value: a text as it stands, an int in decimal, a
    float as repr() with the decimal separator."""
    if isinstance(value, str):
        return value
    if isinstance(value, int):
        return str(value)
    return repr(float(value)).replace(".", separator)


def cli_arguments(inputs, separator):
    args = []
    for name, value in inputs.items():
        args += ["--" + name.replace("_", "-"), field_text(value, separator)]
    return args


class CliOutcome:
    def __init__(self, completed, file):
        self.status = completed.returncode
        self.out = completed.stdout
        self.err = completed.stderr
        self.file = file

    @property
    def bytes(self):
        return self.file.read_bytes() if self.file.exists() else None


@pytest.fixture
def run_cli(vellmar_run, tmp_path):
    """Runs vellmar-run with `inputs` (keyword -> value) in a directory of its own and
    returns its status, its output and the result file."""
    counter = [0]

    def run(inputs, env=None, separator=None, extra=()):
        counter[0] += 1
        directory = tmp_path / f"cli-{counter[0]}"
        directory.mkdir()
        sep = separator if separator is not None else vellmar.decimal_separator
        args = [str(vellmar_run)] + cli_arguments(inputs, sep) + ["--output", "result.txt"]
        args += list(extra)
        completed = subprocess.run(args, cwd=directory, env=env, capture_output=True, text=True,
                                   timeout=300)
        return CliOutcome(completed, directory / "result.txt")

    return run


def _has_comma(name, locpath=None):
    env = dict(os.environ, LC_ALL=name)
    if locpath:
        env["LOCPATH"] = locpath
    probe = subprocess.run(
        [sys.executable, "-c",
         "import locale; locale.setlocale(locale.LC_NUMERIC, ''); "
         "print(locale.localeconv()['decimal_point'])"],
        env=env, capture_output=True, text=True)
    return probe.returncode == 0 and probe.stdout.strip() == ","


@pytest.fixture(scope="session")
def comma_locale():
    """Environment variables naming a locale whose decimal separator is a comma: an
    installed German or French one, or de_DE compiled once into a cache directory (the
    C++ tests share it)."""
    for name in ("de_DE.UTF-8", "de_DE.utf8", "fr_FR.UTF-8", "fr_FR.utf8"):
        if _has_comma(name):
            return {"LC_ALL": name}
    cache = pathlib.Path(tempfile.gettempdir()) / "vellmar-test-locale"
    name = "de_DE.UTF-8"
    target = cache / name
    if not (target / "LC_NUMERIC").exists():
        cache.mkdir(parents=True, exist_ok=True)
        building = cache / f"{name}.building.{os.getpid()}"
        made = subprocess.run(["localedef", "-i", "de_DE", "-f", "UTF-8", str(building)],
                              capture_output=True)
        if not (building / "LC_NUMERIC").exists():
            shutil.rmtree(building, ignore_errors=True)
            pytest.skip("no locale with a comma separator can be had on this machine")
        try:
            building.rename(target)
        except OSError:
            shutil.rmtree(building, ignore_errors=True)  # another process was quicker
    if not _has_comma(name, str(cache)):
        pytest.skip("the compiled de_DE locale has no comma separator")
    return {"LC_ALL": name, "LOCPATH": str(cache)}


def python_env(extra=None):
    """The environment of this process with `extra` on top, for a Python subprocess that
    imports the same module from any directory."""
    env = dict(os.environ)
    module_dir = str(pathlib.Path(vellmar.__file__).resolve().parent)
    env["PYTHONPATH"] = os.pathsep.join([module_dir] + [p for p in [env.get("PYTHONPATH")] if p])
    env.update(extra or {})
    return env
