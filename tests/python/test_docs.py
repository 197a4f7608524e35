"""What an editor and help() show: docstrings with units, and type stubs that match the
module."""

import ast
import inspect
import pathlib
import re

import pytest

import vellmar
from conftest import FIELD_KEYWORDS

UNIT = re.compile(r"\[[^\]]+\]")


def stub_tree():
    path = pathlib.Path(vellmar.__file__).with_name("vellmar.pyi")
    assert path.exists(), "the stubs lie beside the module"
    return ast.parse(path.read_text())


def test_help_of_run_gives_every_keyword_with_its_unit_and_default():
    doc = vellmar.run.__doc__
    parameters = inspect.signature(vellmar.run).parameters
    for name in FIELD_KEYWORDS:
        entry = re.search(rf"^{name} : .*, default (\S+)\n    (.*)$", doc, re.MULTILINE)
        assert entry, name
        assert UNIT.search(entry.group(2)), name
        assert float(entry.group(1)) == parameters[name].default
    for name in ("material", "accurate", "tolerance", "case", "sections"):
        assert re.search(rf"^{name} : ", doc, re.MULTILINE)
    assert "[cm]" in doc and "[gf.s/cm2]" in doc and "[cal/(cm.s.degC)]" in doc


def test_run_takes_exactly_its_keywords_with_the_windows_defaults():
    parameters = inspect.signature(vellmar.run).parameters
    assert list(parameters) == list(FIELD_KEYWORDS) + ["material", "accurate", "tolerance",
                                                       "case", "sections"]
    assert all(p.kind is inspect.Parameter.KEYWORD_ONLY for p in parameters.values())
    defaults = {name: p.default for name, p in parameters.items()}
    assert defaults == {
        "tube_diameter": 0.4, "tube_length": 10.0, "flow_rate": 2.5, "layers": 20,
        "length_divisions": 50, "eta0": 1.47, "sutterby_a": 0.24, "sutterby_b": 0.0156,
        "shift_aa": 13740.0, "shift_bb": -24.86, "density": 1.2, "specific_heat": 0.48,
        "thermal_conductivity": 0.00052, "wall_temperature": 300.0,
        "initial_temperature": 280.0, "material": None, "accurate": False, "tolerance": 1e-5,
        "case": None, "sections": None}
    assert type(defaults["layers"]) is int and type(defaults["tube_length"]) is float


@pytest.mark.parametrize("cls, names", [
    (vellmar.Result, ["z", "r", "temperature", "velocity", "pressure_drop", "bulk_temperature"]),
    (vellmar.ResultFile, ["z", "temperature", "velocity", "pressure_drop", "exit_temperature",
                          "exit_velocity", "exit_mean_temperature"]),
])
def test_every_array_says_its_unit(cls, names):
    for name in names:
        assert UNIT.search(getattr(cls, name).__doc__), f"{cls.__name__}.{name}"
        assert re.search(rf"^{name} : .*\n?.*\[", cls.__doc__, re.MULTILINE), name


def test_sweep_and_read_result_say_their_units_and_errors():
    assert "[gf/cm2]" in vellmar.sweep.__doc__ and "[degC]" in vellmar.sweep.__doc__
    assert "ResultFileError" in vellmar.read_result.__doc__
    assert "OSError" in vellmar.read_result.__doc__


def test_fit_says_its_units_and_errors():
    doc = vellmar.fit.__doc__
    for keyword in inspect.signature(vellmar.fit).parameters:
        assert re.search(rf"^{keyword} : ", doc, re.MULTILINE), keyword
    for unit in ("[degC]", "[1/s]", "[gf.s/cm2]"):
        assert unit in doc
    for error in ("FitError", "ValueError", "MaterialError", "ComputationError", "OSError"):
        assert error in doc
    for name in ("parameters", "intervals", "rms_deviation", "worst_points", "points"):
        assert getattr(vellmar.FitResult, name).__doc__, name
    assert "[gf.s/cm2]" in vellmar.FitResult.__doc__


def public_names(namespace):
    return {n for n in dir(namespace) if not n.startswith("_")}


def test_the_stubs_name_what_the_module_holds():
    tree = stub_tree()
    top = {}
    for node in tree.body:
        if isinstance(node, (ast.FunctionDef, ast.ClassDef)):
            top[node.name] = node
        elif isinstance(node, ast.AnnAssign):
            top[node.target.id] = node
    assert public_names(vellmar) == {n for n in top if not n.startswith("_")}

    for cls in (vellmar.Result, vellmar.ResultFile, vellmar.Material, vellmar.Law,
                vellmar.FitResult, vellmar.Root, vellmar.InverseResult, vellmar.Optimum,
                vellmar.Sensitivities):
        stubbed = {n.name for n in top[cls.__name__].body if isinstance(n, ast.FunctionDef)}
        assert public_names(cls) == {n for n in stubbed if not n.startswith("_")}


@pytest.mark.parametrize("function", ["run", "sweep", "read_result", "read_material", "fit",
                                      "solve_for", "optimize", "sensitivities"])
def test_the_stubs_signatures_are_the_modules(function):
    stub = next(n for n in stub_tree().body
                if isinstance(n, ast.FunctionDef) and n.name == function)
    actual = inspect.signature(getattr(vellmar, function)).parameters
    arguments = stub.args
    names = [a.arg for a in arguments.posonlyargs + arguments.args + arguments.kwonlyargs]
    if arguments.vararg:
        names.append(arguments.vararg.arg)
    if arguments.kwarg:
        names.append(arguments.kwarg.arg)
    assert names == list(actual)
    stub_defaults = [ast.literal_eval(d) for d in arguments.defaults] + [
        ast.literal_eval(d) for d in arguments.kw_defaults if d is not None]
    actual_defaults = [p.default for p in actual.values()
                       if p.default is not inspect.Parameter.empty]
    assert stub_defaults == actual_defaults
