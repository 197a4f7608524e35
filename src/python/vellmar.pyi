"""Type stubs of the compiled module vellmar. Units throughout: cm, s, gf, cal, degC."""

import os
from collections.abc import Iterable, Mapping
from typing import Any, Literal

import numpy
import numpy.typing

__version__: str
#: The decimal separator of texts and result files, from the environment's locale at import.
decimal_separator: str

_Path = str | bytes | os.PathLike[str] | os.PathLike[bytes]
_Array = numpy.typing.NDArray[numpy.float64]

class ComputationError(RuntimeError):
    """A floating-point fault or an iteration that did not converge; names the station."""

class ResultFileError(ValueError):
    """Not a result file, or one cut short; names the file and the line."""

    #: The line at fault, counted from 1; 0 when the fault lies in no one line.
    line: int

class Result:
    """The result of one run: every radial node at every axial station."""

    @property
    def z(self) -> _Array:
        """Axial position of each station, inlet first [cm]; shape (stations,)."""
    @property
    def r(self) -> _Array:
        """Radius of each node, axis first, wall last [cm]; shape (nodes,)."""
    @property
    def temperature(self) -> _Array:
        """Temperature [degC]; shape (stations, nodes)."""
    @property
    def velocity(self) -> _Array:
        """Axial velocity [cm/s]; shape (stations, nodes)."""
    @property
    def pressure_drop(self) -> _Array:
        """Pressure drop from the inlet [gf/cm2]; shape (stations,)."""
    @property
    def bulk_temperature(self) -> _Array:
        """Flow-weighted (mixing-cup) mean temperature [degC]; shape (stations,)."""
    @property
    def inputs(self) -> dict[str, float | int]:
        """The fifteen inputs as converted, keyed as run()'s keywords."""
    @property
    def solution(self) -> str:
        """Which solution produced the result: 'standard'."""
    @property
    def decimal_separator(self) -> str:
        """The decimal separator the inputs were read with and write() writes with."""
    def write(self, path: _Path) -> None:
        """Writes the result file, byte for byte vellmar-run's for the same inputs."""
    def summary(self) -> dict[str, Any]:
        """The JSON summary of vellmar-run --summary as a dict ("output" None)."""
    def __getstate__(self) -> dict[str, Any]: ...
    def __setstate__(self, state: dict[str, Any]) -> None: ...

class ResultFile:
    """A result file read back: the numbers as the file prints them."""

    @property
    def path(self) -> str: ...
    @property
    def inputs(self) -> dict[str, float | int]:
        """The fifteen inputs as the file's summary prints them."""
    @property
    def z(self) -> _Array:
        """Axial position of each station [cm]; shape (stations,)."""
    @property
    def temperature(self) -> _Array:
        """Temperature at the five reported nodes [degC]; shape (stations, 5)."""
    @property
    def velocity(self) -> _Array:
        """Axial velocity at the five reported nodes [cm/s]; shape (stations, 5)."""
    @property
    def pressure_drop(self) -> _Array:
        """Pressure drop from the inlet [gf/cm2]; shape (stations,)."""
    @property
    def exit_temperature(self) -> _Array:
        """Outlet temperature at every node, axis first [degC]; shape (nodes,)."""
    @property
    def exit_velocity(self) -> _Array:
        """Outlet axial velocity at every node, axis first [cm/s]; shape (nodes,)."""
    @property
    def exit_mean_temperature(self) -> float:
        """Flow-weighted mean temperature at the outlet [degC]."""
    @property
    def reported_nodes(self) -> tuple[int, int, int, int, int]:
        """Indices (from 0, the axis) of the station table's five profile columns."""
    def __getstate__(self) -> dict[str, Any]: ...
    def __setstate__(self, state: dict[str, Any]) -> None: ...

def run(
    *,
    tube_diameter: float | str = 0.4,
    tube_length: float | str = 10.0,
    flow_rate: float | str = 2.5,
    layers: int | str = 20,
    length_divisions: int | str = 50,
    eta0: float | str = 1.47,
    sutterby_a: float | str = 0.24,
    sutterby_b: float | str = 0.0156,
    shift_aa: float | str = 13740.0,
    shift_bb: float | str = -24.86,
    density: float | str = 1.2,
    specific_heat: float | str = 0.48,
    thermal_conductivity: float | str = 0.00052,
    wall_temperature: float | str = 300.0,
    initial_temperature: float | str = 280.0,
    material: None = None,
    accurate: bool = False,
    tolerance: float = 1e-05,
) -> Result:
    """Runs one calculation.

    tube_diameter [cm], tube_length [cm], flow_rate (volumetric) [cm3/s], layers (radial,
    2 to 100), length_divisions (axial steps, 2 to 1000), eta0 (zero-shear viscosity)
    [gf.s/cm2], sutterby_a [-], sutterby_b [s], shift_aa [K], shift_bb [-], density
    [g/cm3], specific_heat [cal/(g.degC)], thermal_conductivity [cal/(cm.s.degC)],
    wall_temperature [degC], initial_temperature (inlet) [degC]. material, accurate=True and
    another tolerance [-] are not available in this version (NotImplementedError).

    Raises ValueError with the window's message for an input the window refuses, and
    ComputationError naming the station when the calculation fails.
    """

def read_result(path: _Path) -> ResultFile:
    """Reads a result file; ResultFileError names the line at fault, OSError the path."""

def sweep(
    base: Mapping[str, Any] | Result | None = None,
    *,
    threads: int | None = None,
    errors: Literal["raise", "record"] = "raise",
    as_frame: bool | None = None,
    **ranges: Iterable[float | int | str] | float | int | str,
) -> Any:
    """Runs every combination of the ranges in parallel; one row (dict) per case.

    Rows hold the fifteen inputs, pressure_drop [gf/cm2] and bulk_temperature [degC] at the
    outlet (and error with errors='record'); a pandas DataFrame when as_frame is True, or
    when it is None and pandas can be imported, else a list of dicts.
    """
