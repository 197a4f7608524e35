"""Type stubs of the compiled module vellmar. Units throughout: cm, s, gf, cal, degC."""

import os
from collections.abc import Iterable, Mapping, Sequence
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

class RunWarning(UserWarning):
    """What vellmar.run warns of: the model's assumptions break down or the answer is rough
    (see Result.warnings)."""

class ResultFileError(ValueError):
    """Not a result file, or one cut short; names the file and the line."""

    #: The line at fault, counted from 1; 0 when the fault lies in no one line.
    line: int

class MaterialError(ValueError):
    """A material file that cannot be read; 'FILE:LINE: key "KEY": what is wrong'."""

    #: The file, as named by the caller.
    file: str
    #: The line at fault, counted from 1; 0 when the fault lies in no one line.
    line: int
    #: The key at fault; '' when the fault lies in no one key.
    key: str

class CaseError(ValueError):
    """A case file that cannot be read or used; 'FILE:LINE: key "KEY": what is wrong'."""

    #: The file, as named by the caller.
    file: str
    #: The line at fault, counted from 1; 0 when the fault lies in no one line.
    line: int
    #: The key at fault; '' when the fault lies in no one key.
    key: str

class InverseError(ValueError):
    """An inverse question without an answer: a target that no value of the range reaches
    (the message names the interval reached) or limits that no value meets."""

    #: The answer, with its message, notes and forward solves.
    result: InverseResult | Optimum

class FitError(ValueError):
    """Flow data that cannot be read or cannot determine the law; vellmar-fit's message,
    naming the file and line ('FILE:LINE: what') or the arrays' row."""

_Numbers = float | numpy.typing.ArrayLike

class Law:
    """A viscosity law eta(T, shear rate): eta [gf.s/cm2], T [degC], shear rate [1/s]."""

    @staticmethod
    def from_parameters(name: str, parameters: Mapping[str, float]) -> Law:
        """A fixed law or 'CURVE/SHIFT' (e.g. 'cross/arrhenius') of cgs parameters."""
    @staticmethod
    def sutterby(eta0: float, a: float, b: float, aa: float, bb: float) -> Law:
        """The Sutterby law of eta0 [gf.s/cm2], a [-], b [s], aa [K], bb [-]."""
    @property
    def name(self) -> str:
        """'sutterby', 'cross-wlf', 'carreau-yasuda', 'power-law' or 'CURVE/SHIFT'."""
    @property
    def parameters(self) -> dict[str, float]:
        """The parameters by name, in the units of parameter_units (cgs)."""
    @property
    def parameter_units(self) -> dict[str, str]:
        """The unit of each parameter: 'gf.s/cm2', 'gf/cm2', 's', 'K', '-', ..."""
    def viscosity(self, temperature: _Numbers, shear_rate: _Numbers) -> Any:
        """eta [gf.s/cm2] at temperature [degC] and shear_rate [1/s], broadcast."""
    def __getstate__(self) -> tuple[int, str, tuple[tuple[str, float], ...]]:
        """(version, name, ((parameter, value), ...)): the very doubles of the law."""
    def __setstate__(self, state: tuple[int, str, tuple[tuple[str, float], ...]]) -> None: ...

class Material:
    """A material file read into a viscosity law, its values in cgs units."""

    @staticmethod
    def from_file(path: _Path) -> Material:
        """Reads a material file; MaterialError names the file, line and key at fault."""
    @property
    def file(self) -> str: ...
    @property
    def name(self) -> str: ...
    @property
    def source(self) -> str: ...
    @property
    def units(self) -> str:
        """The file's unit system as written: 'SI' or 'cgs'."""
    @property
    def law(self) -> str:
        """'sutterby', 'cross-wlf', 'carreau-yasuda' or 'power-law'."""
    @property
    def parameters(self) -> dict[str, float]:
        """The law's parameters by name, converted into cgs units (see parameter_units)."""
    @property
    def parameter_units(self) -> dict[str, str]: ...
    @property
    def temperature_range(self) -> tuple[float, float] | None:
        """Where the parameters are valid [degC]."""
    @property
    def shear_rate_range(self) -> tuple[float, float] | None:
        """Where the parameters are valid [1/s]."""
    @property
    def thermal(self) -> dict[str, dict[str, Any]]:
        """The melt's thermal properties by run keyword: value, unit and source."""
    @property
    def viscosity_law(self) -> Law: ...
    def viscosity(self, temperature: _Numbers, shear_rate: _Numbers) -> Any:
        """eta [gf.s/cm2] at temperature [degC] and shear_rate [1/s], broadcast."""
    def __getstate__(self) -> tuple[int, str, str, tuple[bytes | None, bytes | None]]:
        """(version, file, material file text, (temperature range, shear-rate range) as
        the bytes of their doubles)."""
    def __setstate__(self, state: tuple[int, str, str, tuple[bytes | None, bytes | None]]
                     ) -> None: ...

class FitResult:
    """A law fitted by vellmar.fit, with what vellmar-fit reports. The Sutterby fit of data
    without weights or fixed values keeps vellmar-fit's own report (eta0 [gf.s/cm2], A [-],
    B [s], AA [K], BB [-]); every other fit is the general fit, with the law's parameters in
    cgs units (K for temperatures), standard deviations, covariance, AICc, the lack-of-fit
    verdict and warnings (None for the Sutterby fit of its own report). T [degC], shear rate
    [1/s], viscosity [gf.s/cm2]; deviations relative, (fit - data) / data [-]."""

    @property
    def law(self) -> Law:
        """The fitted law, for vellmar.viscosity."""
    @property
    def law_name(self) -> str:
        """'sutterby', 'cross-wlf', ... (for law='auto', the recommended one)."""
    @property
    def parameters(self) -> dict[str, float]:
        """Every parameter of the law, in parameter_units."""
    @property
    def parameter_units(self) -> dict[str, str]:
        """Each parameter's unit, e.g. eta0 'gf.s/cm2', A '-', B 's', AA 'K', BB '-'."""
    @property
    def intervals(self) -> dict[str, tuple[float, float]]:
        """Each parameter's 95 % interval (low, high); (value, value) when fixed."""
    @property
    def fixed(self) -> dict[str, float]:
        """The parameters held: by fix= and by the law's convention (D2, T_ref, ...)."""
    @property
    def standard_deviations(self) -> dict[str, float] | None:
        """Each parameter's standard deviation in its unit (0 when fixed)."""
    @property
    def covariance(self) -> _Array | None:
        """The covariance of the fitted parameters in their units, as [uncertainty] holds it."""
    @property
    def covariance_names(self) -> tuple[str, ...] | None:
        """The rows and columns of covariance."""
    @property
    def correlation(self) -> _Array:
        """Correlations of the fitted quantities (logarithms of the positive scales)."""
    @property
    def correlation_names(self) -> tuple[str, ...]:
        """The rows and columns of correlation, e.g. ('eta0', 'A', 'B', 'AA')."""
    @property
    def strong_correlations(self) -> list[tuple[str, str, float]]:
        """The pairs with |r| >= 0.9, as the report lists them."""
    @property
    def rms_deviation(self) -> float:
        """RMS of the relative deviations [-]."""
    @property
    def max_deviation(self) -> float:
        """The largest |relative deviation| [-]."""
    @property
    def aicc(self) -> float | None:
        """The small-sample Akaike criterion [-]; lower is better."""
    @property
    def chi_square(self) -> float | None:
        """chi2 against the data's uncertainties, or a 2 % scatter [-]."""
    @property
    def chi_square_limit(self) -> float | None:
        """Its 99 % quantile [-]."""
    @property
    def lack_of_fit(self) -> bool | None:
        """True when the misfit is large against the data's noise."""
    @property
    def weighted(self) -> bool:
        """True when the data's uncertainties weighed the points."""
    @property
    def warnings(self) -> list[str] | None:
        """Parameters the data do not determine, as the report warns."""
    @property
    def ranking(self) -> list[dict[str, Any]] | None:
        """law='auto': law, parameters, rms_deviation, max_deviation, aicc, delta_aicc,
        lack_of_fit of each law, best first."""
    @property
    def recommended(self) -> str | None:
        """law='auto': the law with the lowest AICc."""
    @property
    def candidates(self) -> dict[str, FitResult]:
        """law='auto': each law's fit, best first."""
    @property
    def failures(self) -> list[str]:
        """law='auto': 'law: why' for each law not fitted."""
    @property
    def worst_points(self) -> list[dict[str, float | int]]:
        """The five points that deviate most: line, temperature [degC], shear_rate [1/s],
        viscosity and fitted [gf.s/cm2], deviation [-]."""
    @property
    def points(self) -> dict[str, numpy.typing.NDArray[Any]]:
        """Every point in the data's order, as arrays under the keys of worst_points."""
    @property
    def reference_temperature(self) -> float:
        """Where the shift is 1 [degC]."""
    @property
    def reference_from_data(self) -> bool:
        """True when reference_temperature is the middle of the data or the window."""
    @property
    def point_count(self) -> int: ...
    @property
    def temperature_count(self) -> int: ...
    @property
    def degrees_of_freedom(self) -> int: ...
    @property
    def t_quantile(self) -> float | None:
        """Student's t at 97.5 % for degrees_of_freedom (Sutterby fit of its own report)."""
    @property
    def residual_std(self) -> float | None:
        """Residual standard deviation of ln(viscosity) [-] (Sutterby fit of its own report)."""
    @property
    def iterations(self) -> int | None: ...
    @property
    def source(self) -> str:
        """What was fitted: the data file, 'the given arrays', or a law over a window."""
    @property
    def window(self) -> bool:
        """True for a fit to a law over a window (from_)."""
    def report(self) -> str:
        """vellmar-fit's report for the same data and options, byte for byte."""
    def material(self, *, name: str | None = None, source: str | None = None) -> Material:
        """The fitted law as a Material for vellmar.run(material=...)."""
    def to_material(self, *, name: str | None = None, source: str | None = None) -> Material:
        """The same as material()."""
    def write_material(self, path: _Path, *, name: str | None = None,
                       source: str | None = None) -> None:
        """Writes the material file as vellmar-fit --output does; OSError with the path."""
    def to_dataframe(self, table: str = "parameters") -> Any:
        """A pandas DataFrame of the parameters (or, law='auto', table='ranking');
        ImportError without pandas."""
    def _repr_html_(self) -> str: ...
    def __getstate__(self) -> dict[str, Any]: ...
    def __setstate__(self, state: dict[str, Any]) -> None: ...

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
    def pressure_drop_error(self) -> _Array | None:
        """Error estimate of pressure_drop [gf/cm2]; shape (stations,); None if standard."""
    @property
    def bulk_temperature_error(self) -> _Array | None:
        """Error estimate of bulk_temperature [degC]; shape (stations,); None if standard."""
    @property
    def exit_temperature_error(self) -> _Array | None:
        """Error estimate of temperature[-] [degC]; shape (nodes,); None if standard."""
    @property
    def exit_velocity_error(self) -> _Array | None:
        """Error estimate of velocity[-] [cm/s]; shape (nodes,); None if standard."""
    @property
    def tolerance(self) -> float | None:
        """The accurate solution's requested relative accuracy [-]; None if standard."""
    @property
    def inputs(self) -> dict[str, float | int]:
        """The fifteen inputs as converted, keyed as run()'s keywords."""
    @property
    def law(self) -> Law | None:
        """The viscosity law that produced the result: the five fields' Sutterby law or a
        material's own law (None only for the latter pickled by an older vellmar)."""
    @property
    def solution(self) -> str:
        """Which solution produced the result: 'standard' or 'accurate'."""
    @property
    def warnings(self) -> list[str]:
        """What the numbers say about the model's assumptions and the answer's accuracy, as
        vellmar-run prints them; empty when there is nothing to say."""
    @property
    def decimal_separator(self) -> str:
        """The decimal separator the inputs were read with and write() writes with."""
    def write(self, path: _Path) -> None:
        """Writes the result file, byte for byte vellmar-run's for the same inputs."""
    def save_case(self, path: _Path) -> None:
        """Writes the case that ran as a case file; run(case=path) runs it again."""
    def summary(self) -> dict[str, Any]:
        """The JSON summary of vellmar-run --summary as a dict ("output" None)."""
    def design(self) -> dict[str, Any]:
        """The design quantities (heat [cal/s], residence times [s], dimensionless
        numbers, and per-station arrays under "stations"); units in help(Result.design)."""
    def headline(self, units: Literal["cgs", "si", "plant"] = "cgs") -> str:
        """The answer at a glance, the lines vellmar-run prints after its completion line:
        pressure drop and exit bulk temperature (with the accurate solution's error
        estimates), the melt's largest temperature and where, the wall shear rate and
        stress at the inlet and the outlet, each with its unit in the unit system
        `units` (as vellmar-run --units prints them); ValueError for another name."""
    def uncertainty(self) -> dict[str, Any]:
        """The material's uncertainty carried to the answer, as vellmar-run --uncertainty
        gives it under "material_uncertainty": value, std, interval95, numerical_error and
        dominant for the pressure drop, exit bulk and largest melt temperature. Needs an
        accurate run of a material with an [uncertainty] table; ValueError otherwise."""
    def plot(self, ax: Any = None) -> Any:
        """Pressure drop [gf/cm2] along z [cm] on ax (a matplotlib Axes; a new figure's when
        None), bulk temperature [degC] on its twin, error bands for an accurate run, a flow
        path's joints as dotted vertical lines at their z; returns ax. ImportError naming
        python3-matplotlib when matplotlib is missing."""
    def sections(self) -> list[dict[str, Any]]:
        """The numbers per section of an accurate run, entry first: the summary's
        "sections" (start, length, diameters, wall, pressure_drop, bulk temperatures in and
        out, wall_heat, max_temperature, entry_loss when given, each with its "_error"), in
        the summary's units; a single tube is one section. ValueError for a standard run."""
    def _repr_html_(self) -> str:
        """The headline as an HTML table, for a Jupyter notebook."""
    def __repr__(self) -> str:
        """E.g. "<vellmar.Result standard 20x50: pressure drop 34415 gf/cm², exit bulk
        283.74 ℃>"."""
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
    material: None | _Path | Material | Law = None,
    accurate: bool = False,
    tolerance: float | str = 1e-05,
    case: None | _Path = None,
    sections: None | Sequence[Mapping[str, float | str]] = None,
) -> Result:
    """Runs one calculation.

    tube_diameter [cm], tube_length [cm], flow_rate (volumetric) [cm3/s], layers (radial,
    2 to 100), length_divisions (axial steps, 2 to 1000), eta0 (zero-shear viscosity)
    [gf.s/cm2], sutterby_a [-], sutterby_b [s], shift_aa [K], shift_bb [-], density
    [g/cm3], specific_heat [cal/(g.degC)], thermal_conductivity [cal/(cm.s.degC)],
    wall_temperature [degC], initial_temperature (inlet) [degC]. material: a material
    file's path, a Material or a Law (a Sutterby one replaces the five Sutterby fields,
    another law needs accurate=True). accurate=True solves to tolerance [-] (1e-09 to 0.01) with error
    estimates, as vellmar-run --accurate --tolerance. A str value may carry its unit
    ("4 mm", "20 kg/h" with density given, "573.15 K", "1.44e4 Pa.s"), converted exactly as
    vellmar-run's options are. case: a case file (TOML) whose values stand where a keyword
    is not given, as vellmar-run --case; Result.save_case writes one. sections: a flow
    path (accurate=True), one dict per section with a case file's [[section]] keys (length,
    diameter or diameter_in and diameter_out, wall and what it needs, entry_loss), numbers
    in the units above or texts with their units; refusals name "sections[k].key".

    Raises ValueError with the window's message for an input the window refuses (and
    vellmar-run's for a tolerance, naming the keyword for a unit of the wrong dimension or an
    unknown one), MaterialError for a bad material file, CaseError for a bad case file, and
    ComputationError naming the station when the calculation fails.
    """

def read_result(path: _Path) -> ResultFile:
    """Reads a result file; ResultFileError names the line at fault, OSError the path."""

def read_material(path: _Path) -> Material:
    """Reads a material file (or a library name); MaterialError names the fault."""

def materials() -> list[Material]:
    """The material library, by name; NAME is Material.file's name without .toml."""

def fit(
    data: None | _Path | Mapping[str, numpy.typing.ArrayLike]
    | Sequence[numpy.typing.ArrayLike] = None,
    *,
    law: str = "sutterby",
    reference_temperature: float | None = None,
    from_: None | _Path | Material = None,
    temperature_range: tuple[float, float] | None = None,
    shear_rate_range: tuple[float, float] | None = None,
    output: None | _Path = None,
    fix: Mapping[str, float] | None = None,
    uncertainty: None | numpy.typing.ArrayLike = None,
    uncertainty_unit: str | None = None,
) -> FitResult:
    """Fits a viscosity law as vellmar-fit does.

    data: a flow-data file (CSV, header with units; a fourth column "uncertainty [%]"
    weighs the points); a mapping of headings with units to arrays ({"temperature [degC]":
    T, "shear rate [1/s]": rate, "viscosity [Pa.s]": eta}); or three arrays: temperature
    [degC], shear rate [1/s], viscosity [gf.s/cm2]. law: 'sutterby', 'cross-wlf',
    'cross-arrhenius', 'carreau-yasuda-arrhenius', 'carreau-yasuda-wlf',
    'power-law-exponential', 'power-law-arrhenius', or 'auto' (ranked by AICc). fix: values
    held, e.g. {'D2': 373.15} (cgs, K). uncertainty with uncertainty_unit ('%', '-' or a
    viscosity unit): each point's uncertainty, for arrays. reference_temperature [degC]
    where aT = 1 (the Sutterby fit of its own report). from_: a material (path or
    Material) whose law is fitted over temperature_range [degC] and shear_rate_range
    [1/s]. output: writes the fitted material file.

    Raises FitError (a ValueError) with vellmar-fit's message for data that cannot be read
    or fitted, ValueError for a refused option, MaterialError, ComputationError, OSError.
    """

def viscosity(law_or_material: Law | Material, temperature: _Numbers,
              shear_rate: _Numbers) -> Any:
    """eta [gf.s/cm2] at temperature [degC] and shear_rate [1/s], broadcast as numpy does;
    a float for two scalars, else a float64 array."""

def sweep(
    base: Mapping[str, Any] | Result | None = None,
    *,
    threads: int | None = None,
    errors: Literal["raise", "record"] = "raise",
    as_frame: bool | None = None,
    **ranges: Iterable[float | int | str] | float | int | str,
) -> Any:
    """Runs every combination of the ranges in parallel; one row (dict) per case.

    Any keyword of run() is a range or a base value, material, accurate and tolerance too.
    A text "FIRST:LAST:COUNT" or "log:FIRST:LAST:COUNT" is a range of COUNT points, the
    ends with or without units ("2 mm:6 mm:5"), as vellmar-run --sweep takes it.
    Rows hold the fifteen inputs; material (as given) when the sweep has one; solution and
    tolerance [-] when a case is accurate; pressure_drop [gf/cm2] and bulk_temperature
    [degC] at the outlet; their estimates pressure_drop_error [gf/cm2] and
    bulk_temperature_error [degC] when a case is accurate (None for a standard case); and
    error with errors='record'. A pandas DataFrame when as_frame is True, or when it is
    None and pandas can be imported, else a list of dicts.
    """

_Case = None | _Path | Result

class Root:
    """One value of the input that meets the target (units: the result file's)."""

    @property
    def value(self) -> float:
        """The input's value [unit]."""
    @property
    def uncertainty(self) -> float:
        """How far the exact root may lie from value [unit]."""
    @property
    def finder_tolerance(self) -> float:
        """The root finder's share of the uncertainty [unit]."""
    @property
    def unit(self) -> str: ...
    @property
    def input(self) -> str: ...
    @property
    def output_name(self) -> str: ...
    @property
    def output(self) -> float:
        """The output reached at value [output_unit]."""
    @property
    def output_error(self) -> float:
        """Its error estimate [output_unit]."""
    @property
    def output_unit(self) -> str: ...
    @property
    def slope(self) -> float:
        """d output / d input at the root [output_unit/unit]."""
    @property
    def branch(self) -> Literal["rising", "falling"]: ...

class InverseResult:
    """The answer of solve_for: every root found in the range."""

    @property
    def input(self) -> str: ...
    @property
    def unit(self) -> str: ...
    @property
    def output(self) -> str: ...
    @property
    def output_unit(self) -> str: ...
    @property
    def target(self) -> float: ...
    @property
    def range(self) -> tuple[float, float]: ...
    @property
    def roots(self) -> list[Root]: ...
    @property
    def values(self) -> _Array: ...
    @property
    def uncertainties(self) -> _Array: ...
    @property
    def reachable(self) -> tuple[float, float] | None: ...
    @property
    def message(self) -> str: ...
    @property
    def notes(self) -> list[str]: ...
    @property
    def forward_solves(self) -> int: ...
    @property
    def scan_solves(self) -> int: ...
    @property
    def accurate_solves(self) -> int: ...
    def to_dataframe(self) -> Any:
        """A pandas DataFrame, a row per root; ImportError without pandas."""
    def _repr_html_(self) -> str: ...

class Optimum:
    """The answer of optimize: the extreme input within the limits, the limit that binds."""

    @property
    def input(self) -> str: ...
    @property
    def unit(self) -> str: ...
    @property
    def extreme(self) -> Literal["largest", "smallest"]: ...
    @property
    def value(self) -> float | None: ...
    @property
    def uncertainty(self) -> float | None: ...
    @property
    def limits(self) -> list[str]: ...
    @property
    def active(self) -> int | None: ...
    @property
    def outputs(self) -> list[dict[str, Any]]: ...
    @property
    def message(self) -> str: ...
    @property
    def notes(self) -> list[str]: ...
    @property
    def forward_solves(self) -> int: ...
    def _repr_html_(self) -> str: ...

class Sensitivities:
    """Elasticities d ln y / d ln x of the headline outputs (temperatures in kelvin)."""

    @property
    def inputs(self) -> list[str]:
        """Ranked by their largest |elasticity|."""
    @property
    def outputs(self) -> list[str]: ...
    @property
    def elasticity(self) -> _Array:
        """Shape (inputs, outputs) [-]; NaN for an input that could not be varied."""
    @property
    def elasticity_error(self) -> _Array: ...
    @property
    def values(self) -> _Array: ...
    @property
    def units(self) -> list[str]: ...
    @property
    def skipped(self) -> dict[str, str]: ...
    @property
    def baseline(self) -> dict[str, tuple[float, float]]: ...
    @property
    def table(self) -> list[dict[str, Any]]:
        """Every (input, output) pair, the largest |elasticity| first."""
    @property
    def tolerance(self) -> float: ...
    @property
    def step(self) -> float: ...
    @property
    def forward_solves(self) -> int: ...
    def to_dataframe(self) -> Any:
        """A pandas DataFrame, a row per input, a column per output."""
    def _repr_html_(self) -> str: ...

def solve_for(
    case: _Case = None,
    *,
    input: str,
    target: Mapping[str, float | str] | str,
    range: None | tuple[float | str, float | str] | str = None,
    scan_points: int | None = None,
    units: Literal["cgs", "si", "plant"] = "cgs",
    **keywords: Any,
) -> InverseResult:
    """The value of input at which target's output meets its value, with the accurate
    solution: every root in the range with its uncertainty and branch. Raises InverseError
    for a target out of reach (naming the interval reached), ValueError for an unknown
    input or output or an input vellmar.run refuses."""

def optimize(
    case: _Case = None,
    *,
    input: str,
    limits: str | Iterable[str],
    maximize: bool = True,
    range: None | tuple[float | str, float | str] | str = None,
    scan_points: int | None = None,
    units: Literal["cgs", "si", "plant"] = "cgs",
    **keywords: Any,
) -> Optimum:
    """The largest (or smallest) input for which every limit ("pressure_drop<=200 bar")
    holds, and the limit that binds. Raises InverseError when no value meets them."""

def sensitivities(case: _Case = None, **keywords: Any) -> Sensitivities:
    """The elasticities of the headline outputs with respect to every input, ranked."""
