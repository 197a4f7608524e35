#pragma once
// How a vellmar.Result shows itself in a notebook: a table of its headline numbers
// (_repr_html_) and a plot of its pressure drop and bulk temperature along the tube.

#include <pybind11/pybind11.h>

#include <string>

#include "python/ResultBinding.h"

namespace vellmar::python {

namespace py = pybind11;

//! The headline of `run` as an HTML table: the pressure drop and the exit bulk temperature
//! (with the accurate solution's error estimates), the largest melt temperature and where,
//! the wall's shear rate and stress at the inlet and the outlet.
std::string ResultHtml(const RunResult& run);

//! Result.plot: the pressure drop along the tube on `ax` (a new figure's axes when None)
//! and the bulk temperature on a second axis beside it, an accurate run's error estimates
//! as bands. Returns the pressure drop's axes. ImportError naming the Debian package when
//! matplotlib is not installed.
py::object PlotResult(py::handle self, const py::object& ax);

}  // namespace vellmar::python
