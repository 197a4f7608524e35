"""Result.uncertainty(): the material's covariance carried to the answer gives what
vellmar-run --uncertainty writes under "material_uncertainty" for the same case, and runs
that cannot carry it are refused with the reason."""

import json
import subprocess

import pytest

import vellmar
from conftest import REPOSITORY

MATERIAL = REPOSITORY / "tests" / "data" / "cross-wlf-uncertainty.toml"
NO_COVARIANCE = REPOSITORY / "examples" / "materials" / "hdpe-cross-wlf.toml"
SHORT = {"tube_length": 2, "wall_temperature": 260, "initial_temperature": 240,
         "layers": 4, "length_divisions": 5}


def test_the_uncertainty_is_what_vellmar_run_writes_in_its_summary(vellmar_run, tmp_path):
    result = vellmar.run(material=str(MATERIAL), accurate=True, **SHORT)
    got = result.uncertainty()
    args = [str(vellmar_run), "--accurate", "--material", str(MATERIAL), "--uncertainty",
            "--summary", "s.json", "--output", "r.txt"]
    for key, value in SHORT.items():
        args += ["--" + key.replace("_", "-"), str(value)]
    completed = subprocess.run(args, cwd=tmp_path, capture_output=True, text=True, timeout=300)
    assert completed.returncode == 0, completed.stderr
    expected = json.loads((tmp_path / "s.json").read_text())["material_uncertainty"]
    assert got == expected
    pressure = got["outputs"]["pressure_drop"]
    low, high = pressure["interval95"]
    assert low < pressure["value"] < high
    assert pressure["std"] > 0


@pytest.mark.parametrize("keywords, message", [
    ({}, "needs an accurate run"),
    ({"material": str(NO_COVARIANCE), "accurate": True}, "gives no \\[uncertainty\\]"),
    ({"accurate": True}, "the five Sutterby fields carry none"),
])
def test_runs_that_cannot_carry_it_say_why(keywords, message):
    result = vellmar.run(**SHORT, **keywords)
    with pytest.raises(ValueError, match=message):
        result.uncertainty()
