/*
 * Presents a finished run in a notebook, as an HTML table built from the C++ result and as a
 * matplotlib figure drawn by calling Python from C++. The table takes its rows from the run's
 * headline items and adds a footer when the design quantities are missing. The plot reads its
 * curves through the Python object's attributes and goes to the C++ result only for the section
 * lengths.
 */
#include "python/ResultDisplay.h"

#include <vector>

#include "app/CaseHeadline.h"
#include "python/HtmlTable.h"
#include "report/Headline.h"
#include "report/UnitsDisplay.h"

namespace vellmar::python {

std::string ResultHtml(const RunResult& held) {
    const CaseResult& run = held.result;
    const OutletNumbers outlet = CaseOutlet(run);
    // Without the design quantities (a result pickled by an older vellmar, or one whose
    // design failed) the outlet's two numbers still show.
    const std::vector<HeadlineItem> items =
        run.design ? HeadlineItems(outlet, *run.design) : OutletItems(outlet);
    const RunParameters& p = run.parameters;
    HtmlTable table(
        "vellmar.Result: " + std::string(run.accurate ? "accurate solution" : "standard solution") +
        ", " + std::to_string(p.NumLayers) + " layers x " + std::to_string(p.NumLengthDivisions) +
        " length divisions");
    table.Head({"Quantity", "Value"});
    for (const HeadlineItem& item : items) {
        table.Row({item.label, HeadlineValueText(item, UnitSystem::Cgs, UnitsDisplay)});
    }
    if (!run.design) {
        table.Footer("Design quantities: " + run.designFailure);
    }
    return table.Html();
}

py::object PlotResult(py::handle self, const py::object& ax) {
    py::module_ pyplot;
    try {
        pyplot = py::module_::import("matplotlib.pyplot");
    } catch (const py::error_already_set& e) {
        // Only an ImportError is reworded; whatever else matplotlib raises while loading reaches
        // the caller unchanged.
        if (!e.matches(PyExc_ImportError)) {
            throw;
        }
        throw py::import_error(
            "Result.plot() needs matplotlib, which is not installed: on Debian, install the "
            "package python3-matplotlib");
    }
    py::object axes = ax;
    if (axes.is_none()) {
        axes = pyplot.attr("subplots")().cast<py::tuple>()[1];
    }
    const py::object z = self.attr("z");
    const py::object pressure = self.attr("pressure_drop");
    const py::object bulk = self.attr("bulk_temperature");
    // The colours are fixed because twin axes start a colour cycle of their own, which would draw
    // both curves in C0.
    axes.attr("plot")(z, pressure, py::arg("color") = "C0", py::arg("label") = "pressure drop");
    axes.attr("set_xlabel")("z [cm]");
    axes.attr("set_ylabel")("pressure drop [gf/cm2]");
    const py::object twin = axes.attr("twinx")();
    twin.attr("plot")(z, bulk, py::arg("color") = "C1", py::arg("label") = "bulk temperature");
    twin.attr("set_ylabel")("bulk temperature [degC]");
    const py::object pressureError = self.attr("pressure_drop_error");
    // This one test stands for both estimates: bulk_temperature_error is read without a None test
    // of its own.
    if (!pressureError.is_none()) {
        const py::object bulkError = self.attr("bulk_temperature_error");
        axes.attr("fill_between")(z, pressure - pressureError, pressure + pressureError,
                                  py::arg("color") = "C0", py::arg("alpha") = 0.3);
        twin.attr("fill_between")(z, bulk - bulkError, bulk + bulkError, py::arg("color") = "C1",
                                  py::arg("alpha") = 0.3);
    }
    // The joints of a flow path, where one section ends and the next begins.
    const FlowPath& path = self.cast<const RunResult&>().result.inputs.sections;
    double joint = 0.0;  // [cm]
    // Written as k + 1 < size because size - 1 would wrap round for an empty path. Lengths 2, 3
    // and 1 give joints at 2 and 5; the end at 6 gets no line.
    for (std::size_t k = 0; k + 1 < path.size(); ++k) {
        joint += path[k].length;
        // Matplotlib leaves labels that start with an underscore out of the legend, so all joints
        // share one entry.
        axes.attr("axvline")(joint, py::arg("color") = "0.5", py::arg("linestyle") = ":",
                             py::arg("linewidth") = 1.0,
                             py::arg("label") = k == 0 ? "joint" : "_joint");
    }
    axes.attr("set_title")(py::repr(self));
    return axes;
}

}  // namespace vellmar::python
