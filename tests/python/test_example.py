"""The example script runs a sweep and saves its plot."""

import os
import subprocess
import sys

from conftest import REPOSITORY, python_env


def test_the_sweep_example_saves_its_plot(tmp_path):
    env = python_env()
    env.pop("DISPLAY", None)  # the script must not need one
    env.pop("MPLBACKEND", None)
    env["MPLCONFIGDIR"] = str(tmp_path / "matplotlib")  # no cache in the home directory
    plot = tmp_path / "sweep.png"
    completed = subprocess.run(
        [sys.executable, str(REPOSITORY / "examples" / "sweep.py"), "--output", str(plot),
         "--threads", "2"],
        cwd=tmp_path, env=env, capture_output=True, text=True, timeout=300)
    assert completed.returncode == 0, completed.stderr
    assert completed.stdout == f"24 cases; plot saved to {plot}\n"
    data = plot.read_bytes()
    assert data.startswith(b"\x89PNG\r\n\x1a\n")
    # The IHDR chunk: 13 x 4 inches at 100 dots per inch.
    assert int.from_bytes(data[16:20], "big") == 1300
    assert int.from_bytes(data[20:24], "big") == 400
