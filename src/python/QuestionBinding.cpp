/*
 * Answers three questions about a case from Python: which input meets a target, how far an input
 * can go within limits, and how strongly the outputs depend on the inputs. A call turns its Python
 * arguments into core types, builds a Case, runs the core function with the interpreter's lock
 * released, and moves the answer into a bound object. Those objects are read-only and compute
 * their texts, arrays and tables from the stored answer when asked. An answer without a root or
 * optimum is raised as InverseError with the answer attached. BindQuestions has to run before the
 * calls, because it creates that exception type and registers the classes the answers are cast to.
 */
#include "python/QuestionBinding.h"

#include <pybind11/numpy.h>
#include <pybind11/stl.h>

#include <cmath>
#include <cstdio>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "inverse/CaseQuantities.h"
#include "inverse/Optimum.h"
#include "inverse/QuestionCommand.h"
#include "inverse/Sensitivities.h"
#include "inverse/SolveFor.h"
#include "kernels/Error.h"
#include "material/Material.h"
#include "python/Arguments.h"
#include "python/HtmlTable.h"
#include "python/InterruptPoll.h"
#include "python/PyValues.h"
#include "python/ResultBinding.h"
#include "report/Headline.h"
#include "report/UnitsDisplay.h"
#include "units/QuantityFormat.h"
#include "units/QuantityParse.h"
#include "units/UnitError.h"

namespace vellmar::python {

namespace {

using Progress = std::function<bool(const AccurateProgress&)>;

// Null until BindQuestions creates it. RaiseInverseError calls it without a check, so no question
// may run before the binding.
PyObject* inverseErrorType = nullptr;  // vellmar.InverseError, kept for the process's life

// ---- names and units -------------------------------------------------------------------

//! A core key as Python spells it: "flow-rate" is flow_rate.
std::string PythonName(std::string_view key) {
    std::string name(key);
    for (char& ch : name) {
        ch = ch == '-' ? '_' : ch;
    }
    return name;
}

std::string InputName(InverseInput input) {
    return PythonName(InputKey(input));
}

std::string OutputName(InverseOutput output) {
    return PythonName(OutputKey(output));
}

//! The result file's unit of `quantity`, in ASCII as the module's docstrings write units.
std::string UnitOf(Quantity quantity) {
    return std::string(UnitText(quantity, UnitSystem::Cgs, UnitSpelling::Ascii));
}

// Changes just a leading ASCII a to z, independent of the locale. Empty text and text that starts
// with any other character come back unchanged.
std::string Capitalised(std::string_view words) {
    std::string text(words);
    if (!text.empty() && text[0] >= 'a' && text[0] <= 'z') {
        text[0] = static_cast<char>(text[0] - 'a' + 'A');
    }
    return text;
}

//! "2.5 ± 0.0001 cm³/s" in the result file's units, as the headline writes a value with its
//! error bar; "2.5 cm³/s" without one.
std::string ValueText(double value, Quantity kind, std::optional<double> error) {
    // Written as a negated comparison so that NaN is caught together with zero and negative
    // errors: in each of these cases the value is printed without an error bar.
    if (!error || !(*error > 0.0)) {
        // A number without an error bar, as vellmar-run's answers print one.
        return QuantityText(value, kind, UnitSystem::Cgs);
    }
    const HeadlineItem item{"", value, kind, error, std::nullopt};
    return HeadlineValueText(item, UnitSystem::Cgs, UnitsDisplay);
}

// No base object is given, so numpy gets its own copy. Changing the array in Python does not touch
// the answer, and the vector may go out of scope.
py::array_t<double> ArrayOf(const std::vector<double>& values) {
    return py::array_t<double>(static_cast<py::ssize_t>(values.size()), values.data());
}

py::tuple Pair(double low, double high) {
    return py::make_tuple(low, high);
}

// ---- the answers -----------------------------------------------------------------------

struct RootAnswer {
    // Held by value, so a Root stays usable after the InverseResult it came from is gone. The
    // input and output beside it tell which quantity, and so which unit, the root's numbers are
    // in.
    InverseRoot root;
    InverseInput input = InverseInput::FlowRate;
    InverseOutput output = InverseOutput::PressureDrop;
};

struct SolveAnswer {
    InverseAnswer answer;
};

struct OptimumResult {
    OptimumAnswer answer;
    // In the caller's order. `answer.active` is an index into this vector and `answer.outputs[k]`
    // belongs to `limits[k]`, so the order must not change once the answer has been computed.
    std::vector<OutputLimit> limits;
};

struct SensitivityAnswer {
    SensitivityTable table;
    // Both vectors are filled with one entry per row of `table`, in the same order, and are read
    // with the row's index.
    std::vector<std::string> names;  //!< the rows' inputs, as Python names them
    std::vector<std::string> units;  //!< of the rows' values
};

std::string BranchName(Branch branch) {
    return branch == Branch::Rising ? "rising" : "falling";
}

std::string RootRepr(const RootAnswer& r) {
    // Puts the input first and the output reached second, both with error bars where there are
    // any, in the form `<vellmar.Root flow_rate 2.5 ± 0.0001 cm³/s, pressure_drop ..., rising>`.
    return "<vellmar.Root " + InputName(r.input) + " " +
           ValueText(r.root.input, InputQuantity(r.input), r.root.inputUncertainty) + ", " +
           OutputName(r.output) + " " +
           ValueText(r.root.output.value, OutputQuantity(r.output), r.root.output.error) + ", " +
           BranchName(r.root.branch) + ">";
}

std::string SolveCaption(const InverseAnswer& a) {
    const std::size_t n = a.roots.size();
    // The target and the ends of the range are given numbers, not computed ones, so they are
    // written without an error bar.
    return Capitalised(InputWords(a.input)) + " for a " +
           std::string(OutputWords(a.target.output)) + " of " +
           ValueText(a.target.value, OutputQuantity(a.target.output), std::nullopt) +
           ", searched from " + ValueText(a.range.low, InputQuantity(a.input), std::nullopt) +
           " to " + ValueText(a.range.high, InputQuantity(a.input), std::nullopt) + ": " +
           (n == 0   ? std::string("no root")
            : n == 1 ? "one root"
                     : std::to_string(n) + " roots");
}

std::string CountsText(const ForwardCounts& counts) {
    // The total is the sum of the two counts: 17 scan solves and 6 accurate ones give "Forward
    // solves: 23 (17 for the scan, 6 at the case's tolerance)".
    return "Forward solves: " + std::to_string(counts.scanSolves + counts.accurateSolves) + " (" +
           std::to_string(counts.scanSolves) + " for the scan, " +
           std::to_string(counts.accurateSolves) + " at the case's tolerance)";
}

std::string SolveRepr(const SolveAnswer& s) {
    const InverseAnswer& a = s.answer;
    std::string text =
        "<vellmar.InverseResult " + InputName(a.input) + " for " + OutputName(a.target.output) +
        " = " + ValueText(a.target.value, OutputQuantity(a.target.output), std::nullopt) + ":";
    // This form is seen on the `result` attribute of an InverseError, since solve_for raises
    // instead of returning an answer without roots.
    if (a.roots.empty()) {
        return text + " no root>";
    }
    for (std::size_t k = 0; k < a.roots.size(); ++k) {
        // The first root follows the colon after a space and later ones after a comma, so two
        // roots read `: X (rising), Y (falling)>`.
        text += (k == 0 ? " " : ", ") +
                ValueText(a.roots[k].input, InputQuantity(a.input), a.roots[k].inputUncertainty) +
                " (" + BranchName(a.roots[k].branch) + ")";
    }
    return text + ">";
}

std::string SolveHtml(const SolveAnswer& s) {
    const InverseAnswer& a = s.answer;
    HtmlTable table(SolveCaption(a));
    table.Head({"Root", Capitalised(InputWords(a.input)),
                Capitalised(OutputWords(a.target.output)) + " reached", "Branch"});
    for (std::size_t k = 0; k < a.roots.size(); ++k) {
        const InverseRoot& root = a.roots[k];
        // Four cells to match the four headings. Roots are numbered from 1 here, while the Python
        // list `roots` is indexed from 0.
        table.Row({std::to_string(k + 1),
                   ValueText(root.input, InputQuantity(a.input), root.inputUncertainty),
                   ValueText(root.output.value, OutputQuantity(a.target.output), root.output.error),
                   BranchName(root.branch)});
    }
    // Without roots the table has just its heading row, and the answer's message is put in front
    // of the solve counts to explain why.
    std::string footer = a.roots.empty() ? a.message + " " : "";
    table.Footer(footer + CountsText(a.counts));
    return table.Html();
}

py::list Roots(const SolveAnswer& s) {
    py::list roots;
    for (const InverseRoot& root : s.answer.roots) {
        // Copies the root and adds the input and output, which are stored once in the answer and
        // not in the root. The Python list is built anew at each access, so changing it leaves the
        // answer as it was.
        roots.append(RootAnswer{root, s.answer.input, s.answer.target.output});
    }
    return roots;
}

py::object SolveFrame(const SolveAnswer& s) {
    // Imported first, so that a missing pandas is reported before any rows are built.
    const py::module_ pandas = Pandas("InverseResult.to_dataframe()");
    const InverseAnswer& a = s.answer;
    const std::string input = InputName(a.input);
    const std::string output = OutputName(a.target.output);
    py::list rows;
    for (const InverseRoot& root : a.roots) {
        py::dict row;
        row[input.c_str()] = root.input;
        row[(input + "_uncertainty").c_str()] = root.inputUncertainty;
        row[output.c_str()] = root.output.value;
        row[(output + "_error").c_str()] = root.output.error;
        row["branch"] = BranchName(root.branch);
        rows.append(row);
    }
    // The columns are passed explicitly to fix their order and to give an answer without roots the
    // same named columns, which pandas could not infer from an empty list of rows.
    py::list columns;
    for (const std::string& name :
         {input, input + "_uncertainty", output, output + "_error", std::string("branch")}) {
        columns.append(name);
    }
    return pandas.attr("DataFrame")(rows, py::arg("columns") = columns);
}

std::string OptimumRepr(const OptimumResult& o) {
    const OptimumAnswer& a = o.answer;
    std::string text = std::string("<vellmar.Optimum ") +
                       (a.extreme == Extreme::Largest ? "largest " : "smallest ") +
                       InputName(a.input);
    // `optimum` is empty when no value meets the limits, so nothing below this point may run
    // without this test: the lines after it dereference it.
    if (!a.optimum) {
        return text + ": none>";
    }
    // The uncertainty is shown only if a limit is active. When the end of the range binds, the
    // value is that end, so no error bar is given.
    text += " " +
            ValueText(a.optimum->input, InputQuantity(a.input),
                      a.active ? std::optional<double>(a.optimum->inputUncertainty) : std::nullopt);
    text += ", active limit: " +
            (a.active ? LimitText(o.limits[*a.active], UnitSystem::Cgs) : std::string("none"));
    return text + ">";
}

std::string OptimumHtml(const OptimumResult& o) {
    const OptimumAnswer& a = o.answer;
    std::string caption = std::string(a.extreme == Extreme::Largest ? "Largest " : "Smallest ") +
                          std::string(InputWords(a.input)) + " with ";
    // Joins the limits as a sentence would: one gives "A", two give "A and B", three give "A, B
    // and C". The test for k == 0 comes first, so a single limit, which is also the last, gets no
    // " and ".
    for (std::size_t k = 0; k < o.limits.size(); ++k) {
        caption += (k == 0                     ? ""
                    : k + 1 == o.limits.size() ? " and "
                                               : ", ") +
                   LimitText(o.limits[k], UnitSystem::Cgs);
    }
    HtmlTable table(caption);
    table.Head({"Quantity", "Value"});
    if (a.optimum) {
        table.Row({Capitalised(InputWords(a.input)),
                   ValueText(a.optimum->input, InputQuantity(a.input),
                             a.active ? std::optional<double>(a.optimum->inputUncertainty)
                                      : std::nullopt)});
        // Output k is labelled with the name and quantity of limit k, since the outputs themselves
        // carry only a value and an error.
        for (std::size_t k = 0; k < a.outputs.size(); ++k) {
            table.Row({Capitalised(OutputWords(o.limits[k].output)),
                       ValueText(a.outputs[k].value, OutputQuantity(o.limits[k].output),
                                 a.outputs[k].error)});
        }
        table.Row({"Active limit", a.active ? LimitText(o.limits[*a.active], UnitSystem::Cgs)
                                            : std::string("none, the end of the range binds")});
    }
    // The message is added only when there is no optimum; in that case the rows above were skipped
    // and the footer is what explains the empty table.
    table.Footer((a.optimum ? std::string() : a.message + " ") + CountsText(a.counts));
    return table.Html();
}

//! The table's elasticities (or their error estimates) as an array, a row per input, NaN
//! for an input that could not be varied.
py::array_t<double> Matrix(const SensitivityTable& t, bool errors) {
    const auto rows = static_cast<py::ssize_t>(t.rows.size());
    const auto columns = static_cast<py::ssize_t>(t.outputs.size());
    py::array_t<double> matrix({rows, columns});
    // This view skips bounds checks, so the loops must stay within the shape allocated above,
    // which is why they run over the same `rows` and `columns`.
    auto view = matrix.mutable_unchecked<2>();
    for (py::ssize_t i = 0; i < rows; ++i) {
        const SensitivityRow& row = t.rows[static_cast<std::size_t>(i)];
        const std::vector<double>& values = errors ? row.elasticityError : row.elasticity;
        for (py::ssize_t k = 0; k < columns; ++k) {
            // A row without values, from an input that could not be varied, is filled with NaN so
            // that the array stays rectangular. A row that has values must hold one per output, as
            // it is indexed up to `columns`.
            view(i, k) = values.empty() ? std::nan("") : values[static_cast<std::size_t>(k)];
        }
    }
    return matrix;
}

std::string ElasticityText(double e) {
    char number[32];
    // Values that would round to zero at four decimals are replaced by 0.0, so that -0.00003
    // prints as "0.0000" and not as "-0.0000". A value such as -0.00007 is kept and prints as
    // "-0.0001".
    std::snprintf(number, sizeof number, "%.4f", std::abs(e) < 5e-5 ? 0.0 : e);
    return number;
}

std::string SensitivityValueText(const SensitivityAnswer& s, std::size_t i) {
    const SensitivityRow& row = s.table.rows[i];
    // A row without a unit text is written through its quantity, which supplies the unit.
    // Otherwise the row's own unit is appended, except for "-", which marks a plain number and is
    // left off.
    return row.unit.empty() ? ValueText(row.value, row.quantity, std::nullopt)
                            : FormatNumber(row.value, 6) + (row.unit == "-" ? "" : " " + row.unit);
}

std::string SensitivityHtml(const SensitivityAnswer& s) {
    const SensitivityTable& t = s.table;
    HtmlTable table(
        "Elasticities: the percent change of each output per percent change of an input "
        "(temperatures in kelvin), ranked by the largest");
    std::vector<std::string> head = {"Input", "Value"};
    for (InverseOutput output : t.outputs) {
        // The headings after the first two follow the order of `t.outputs`, which is also the
        // order of the elasticities within a row.
        head.push_back(OutputName(output));
    }
    table.Head(head);
    for (std::size_t i = 0; i < t.rows.size(); ++i) {
        const SensitivityRow& row = t.rows[i];
        std::vector<std::string> cells = {s.names[i], SensitivityValueText(s, i)};
        // The reason takes the place of the first output's cell. A skipped row with an empty
        // elasticity vector gets no further cells from the loop below.
        if (!row.skipped.empty()) {
            cells.push_back("skipped: " + row.skipped);
        }
        for (double e : row.elasticity) {
            cells.push_back(ElasticityText(e));
        }
        table.Row(cells);
    }
    std::string footer = "Outputs:";
    for (std::size_t k = 0; k < t.outputs.size(); ++k) {
        // The baseline runs in parallel with the outputs: entry k is the case's own value of
        // output k, with its error estimate.
        footer += (k == 0 ? " " : ", ") + OutputName(t.outputs[k]) + " " +
                  ValueText(t.baseline[k].value, OutputQuantity(t.outputs[k]), t.baseline[k].error);
    }
    table.Footer(footer + ". Forward solves: " + std::to_string(t.solves));
    return table.Html();
}

py::list SensitivityRows(const SensitivityAnswer& s) {
    // Every (input, output) pair, the largest |elasticity| first.
    struct Entry {
        // Entries hold indices, not values, so that one sort keeps the name, output, elasticity
        // and error of a pair together.
        std::size_t row;
        std::size_t column;
    };
    std::vector<Entry> entries;
    const SensitivityTable& t = s.table;
    for (std::size_t i = 0; i < t.rows.size(); ++i) {
        // Bounded by the row's own vector, so an input that could not be varied adds no pairs,
        // whereas Matrix fills its row with NaN.
        for (std::size_t k = 0; k < t.rows[i].elasticity.size(); ++k) {
            entries.push_back({i, k});
        }
    }
    // Sorted by magnitude, so an elasticity of -2.1 comes before one of 1.3. The sort is stable:
    // pairs of equal magnitude keep the table's order, and the listing does not change between
    // calls.
    std::stable_sort(entries.begin(), entries.end(), [&t](const Entry& l, const Entry& r) {
        return std::abs(t.rows[l.row].elasticity[l.column]) >
               std::abs(t.rows[r.row].elasticity[r.column]);
    });
    py::list rows;
    for (const Entry& e : entries) {
        py::dict row;
        row["input"] = s.names[e.row];
        row["output"] = OutputName(t.outputs[e.column]);
        row["elasticity"] = t.rows[e.row].elasticity[e.column];
        // `elasticityError` is read with the column found from `elasticity`, so the two vectors of
        // a row must have the same length.
        row["error"] = t.rows[e.row].elasticityError[e.column];
        rows.append(row);
    }
    return rows;
}

py::object SensitivityFrame(const SensitivityAnswer& s) {
    const py::module_ pandas = Pandas("Sensitivities.to_dataframe()");
    py::list index;
    for (const std::string& name : s.names) {
        index.append(name);
    }
    py::list columns;
    for (InverseOutput output : s.table.outputs) {
        columns.append(OutputName(output));
    }
    // The index and the columns are in the same order as the rows and columns that Matrix writes,
    // so labels and numbers line up by position. Skipped inputs appear as rows of NaN.
    py::object frame = pandas.attr("DataFrame")(Matrix(s.table, false), py::arg("index") = index,
                                                py::arg("columns") = columns);
    // Names the index, so that `reset_index()` yields a column called "input", like the key in the
    // dicts of `table`.
    frame.attr("index").attr("name") = "input";
    return frame;
}

// ---- the questions ---------------------------------------------------------------------

//! The case a question is about: a Result's case, or vellmar.run's keywords and case file.
Case CaseOfCall(const py::object& caseArg, const py::dict& keywords, const std::string& function) {
    if (py::isinstance<RunResult>(caseArg)) {
        // A Result already fixes its case, so further keywords are refused; ignoring them would
        // answer for a different case than the caller wrote.
        if (py::len(keywords) != 0) {
            throw py::type_error(function +
                                 "(): a Result stands for the case it ran and takes no "
                                 "keywords of vellmar.run beside it; pass its inputs as "
                                 "keywords (**result.inputs) to change one");
        }
        const CaseResult& run = caseArg.cast<const RunResult&>().result;
        // A copy, so the two changes below leave the caller's Result as it was.
        Case c = run.inputs;
        // The question is solved accurately even if the Result came from a run that was not. The
        // tolerance is the run's own if it had an accurate solution and the module's default
        // otherwise.
        c.solution.kind = SolutionKind::Accurate;
        c.solution.tolerance = run.accurate ? run.accurate->tolerance : DefaultTolerance;
        return c;
    }
    return QuestionCase(keywords, caseArg, function);
}

InverseInput InputNamed(const std::string& name, const std::string& function) {
    // vellmar.run names the inlet temperature initial_temperature.
    const std::optional<InverseInput> input =
        name == "initial_temperature" ? InverseInput::InletTemperature : InputOfKey(name);
    if (!input) {
        // The list in the message comes from AllInverseInputs, so it follows the core when inputs
        // are added there.
        std::string names;
        for (InverseInput in : AllInverseInputs()) {
            names += (names.empty() ? "" : ", ") + InputName(in);
        }
        throw py::value_error(function + "(): input must be one of " + names + ", not '" + name +
                              "'");
    }
    return *input;
}

UnitSystem UnitsNamed(const std::string& name, const std::string& function) {
    const std::optional<UnitSystem> units = UnitSystemNamed(name);
    if (!units) {
        throw py::value_error(function + "(): units must be \"cgs\", \"si\" or \"plant\", not \"" +
                              name + "\"");
    }
    return *units;
}

bool IsNumber(py::handle value) {
    // Python's bool is a subclass of int and would pass as a number, so it is excluded by name. By
    // the same rule numpy.float64, a subclass of float, is accepted, while numpy.int64 is not,
    // since it does not derive from int.
    return (PyFloat_Check(value.ptr()) || PyLong_Check(value.ptr())) && !PyBool_Check(value.ptr());
}

//! One end of a range: a number in the input's unit, or a text with its unit.
double RangeEnd(py::handle value, InverseInput input, const std::string& function) {
    // A plain number is taken as it is, in the input's result-file unit; the `units` argument does
    // not affect how it is read.
    if (IsNumber(value)) {
        return value.cast<double>();
    }
    if (PyUnicode_Check(value.ptr())) {
        try {
            // Text is parsed as the kind of quantity the input is, with the decimal separator
            // chosen at import. A UnitError from the parser becomes a ValueError that names the
            // function and the argument.
            return ParseQuantity(value.cast<std::string>(), InputQuantity(input),
                                 ModuleSeparator());
        } catch (const UnitError& e) {
            throw py::value_error(function + "(): range: " + e.what());
        }
    }
    throw py::type_error(function + "(): each end of range must be a number or a str with its " +
                         "unit, not " + py::repr(value).cast<std::string>());
}

SolveOptions OptionsOf(InverseInput input, const py::object& range, const py::object& scanPoints,
                       const std::string& units, const std::string& function) {
    // Fields that the caller leaves at None are not assigned, so the core's own defaults stand for
    // the range and the number of scan points. `progress` is filled in later, inside WithoutLock.
    SolveOptions options;
    options.units = UnitsNamed(units, function);
    // The str case must come before the sequence case, because a str is a sequence too: "10" has
    // length 2 and would be split into the ends "1" and "0".
    if (PyUnicode_Check(range.ptr())) {
        options.range =
            ReadRange(range.cast<std::string>(), input, ModuleSeparator(), function + "(): range");
    } else if (!range.is_none()) {
        // The cast raises TypeError for an object that is not a sequence; lists and tuples both
        // pass.
        const py::sequence ends = range.cast<py::sequence>();
        if (ends.size() != 2) {
            throw py::value_error(function + "(): range must be (low, high), not " +
                                  py::repr(range).cast<std::string>());
        }
        // Each end is converted on its own, so one may be a number and the other a text with its
        // unit. They are passed on in the order given.
        options.range =
            InputRange{RangeEnd(ends[0], input, function), RangeEnd(ends[1], input, function)};
    }
    if (!scanPoints.is_none()) {
        // The cast raises if the value does not convert to an int; its size is left to the core.
        options.scanPoints = scanPoints.cast<int>();
    }
    return options;
}

InverseTarget TargetOf(const py::object& target) {
    const std::string label = "solve_for(): target";
    if (PyUnicode_Check(target.ptr())) {
        return ReadTarget(target.cast<std::string>(), ModuleSeparator(), label);
    }
    // Any Mapping is accepted, not just a dict. The type is tested before the length, so `len` is
    // not asked of an object that may have none. Exactly one entry is required because a question
    // has one target.
    if (!py::isinstance(target, py::module_::import("collections.abc").attr("Mapping")) ||
        py::len(target) != 1) {
        throw py::type_error(
            "solve_for(): target must be a dict of one output and its value, such as "
            "{\"pressure_drop\": \"200 bar\"}, or a str \"pressure_drop=200 bar\"; not " +
            py::repr(target).cast<std::string>());
    }
    // Copies the mapping into a real dict, which gives the loop below key and value pairs whatever
    // kind of Mapping came in.
    const py::dict mapping = py::dict(target);
    // Returns or throws on the first entry, which is the sole one after the length check above.
    // The throw after the loop covers a mapping whose copy turns out empty.
    for (const auto& [key, value] : mapping) {
        const std::string name = py::str(key);
        if (PyUnicode_Check(value.ptr())) {
            // Rebuilds the text form, so {"pressure_drop": "200 bar"} is read as
            // "pressure_drop=200 bar" and both spellings go through the same parser and the same
            // error messages.
            return ReadTarget(name + "=" + value.cast<std::string>(), ModuleSeparator(), label);
        }
        if (!IsNumber(value)) {
            throw py::type_error(label + ": the value of '" + name +
                                 "' must be a number in the output's unit or a str with its "
                                 "unit, not " +
                                 py::repr(value).cast<std::string>());
        }
        // The output named as a text, read as the core reads it, with a plain number.
        InverseTarget read = ReadTarget(name + "=0", ModuleSeparator(), label);
        // Setting the number directly keeps the double exactly as given. Writing it into the text
        // would have to follow the module's decimal separator and could round it.
        read.value = value.cast<double>();
        return read;
    }
    throw py::type_error(label + ": empty");
}

//! Runs `ask` without the interpreter's lock; a Ctrl-C stops it at the next step of a
//! forward solve and is raised with a note naming `function`.
template <class Answer>
Answer WithoutLock(const std::string& function, const std::function<Answer(const Progress&)>& ask) {
    // Made before the lock is released and declared outside the `try`, so that it is still there
    // for the handler to question.
    InterruptPoll interrupt;
    const Progress progress = interrupt.Callback();
    try {
        // While this object lives, `ask` must not touch Python objects. It is destroyed on leaving
        // the `try` block, by return or by exception, so the lock is held again before the handler
        // runs.
        py::gil_scoped_release release;
        return ask(progress);
    } catch (const RunCancelled&) {
        // A cancellation that did not come from this poll is not a Ctrl-C and is passed on
        // unchanged.
        if (!interrupt.Raised()) {
            throw;
        }
        // This call has to leave by an exception, since no Answer is returned after it.
        interrupt.Raise("vellmar." + function + " was interrupted in a forward solve");
    }
}

[[noreturn]] void RaiseInverseError(const std::string& message, py::object answer) {
    // Borrowed, because the static pointer keeps its own reference for later calls. Calling the
    // type with the message makes the exception instance that the answer is attached to.
    const py::object error = py::reinterpret_borrow<py::object>(inverseErrorType)(message);
    error.attr("result") = std::move(answer);
    // The instance is set as Python's current error, and the throw then carries that error through
    // pybind11 back to the caller. PyErr_SetObject takes its own reference, so `error` may be
    // released normally.
    PyErr_SetObject(inverseErrorType, error.ptr());
    throw py::error_already_set();
}

py::object SolveForCall(const py::object& caseArg, const std::string& inputName,
                        const py::object& target, const py::object& range,
                        const py::object& scanPoints, const std::string& units,
                        const py::dict& keywords) {
    const std::string function = "solve_for";
    // The input is resolved first because the range is read in its quantity: OptionsOf needs it to
    // parse a text such as "LOW:HIGH". All the arguments are checked before the solve starts.
    const InverseInput input = InputNamed(inputName, function);
    const InverseTarget goal = TargetOf(target);
    SolveOptions options = OptionsOf(input, range, scanPoints, units, function);
    // A Case held by value in this frame, so the solve below works on it without going back to the
    // Python arguments once the lock is released.
    const Case c = CaseOfCall(caseArg, keywords, function);
    SolveAnswer held;
    held.answer = WithoutLock<InverseAnswer>(function, [&](const Progress& progress) {
        // The callback exists only inside WithoutLock, so it is put into the options here, just
        // before they are used. The lambda captures `options` by reference for that purpose.
        options.progress = progress;
        return SolveFor(c, input, goal, options);
    });
    // The message and the emptiness are read before `held` is moved into the Python object, as its
    // contents may not be used after the move.
    const std::string message = held.answer.message;
    const bool none = held.answer.roots.empty();
    py::object answer = py::cast(std::move(held));
    if (none) {
        // The finished answer travels with the exception, so the caller can still read its range,
        // notes and solve counts from the `result` attribute.
        RaiseInverseError(message, answer);
    }
    return answer;
}

py::object OptimizeCall(const py::object& caseArg, const std::string& inputName,
                        const py::object& limits, bool maximize, const py::object& range,
                        const py::object& scanPoints, const std::string& units,
                        const py::dict& keywords) {
    const std::string function = "optimize";
    const InverseInput input = InputNamed(inputName, function);
    OptimumResult held;
    // Appends to `held.limits` in the caller's order. The same vector is passed to the core and
    // kept with the answer, which is what makes the index `active` meaningful later.
    const auto addLimit = [&](py::handle text) {
        if (!PyUnicode_Check(text.ptr())) {
            throw py::type_error(
                "optimize(): each limit must be a str \"OUTPUT<=VALUE\" or "
                "\"OUTPUT>=VALUE\", such as \"pressure_drop<=200 bar\"; not " +
                py::repr(text).cast<std::string>());
        }
        held.limits.push_back(
            ReadLimit(text.cast<std::string>(), ModuleSeparator(), "optimize(): limit"));
    };
    // A single text is handled before the loop, because iterating over a str would yield its
    // characters as limits.
    if (PyUnicode_Check(limits.ptr())) {
        addLimit(limits);
    } else {
        // Takes any iterable, including a generator, and raises TypeError for an object that
        // cannot be iterated. An empty one adds nothing, and the empty list goes on to the core.
        for (const py::handle text : limits) {
            addLimit(text);
        }
    }
    SolveOptions options = OptionsOf(input, range, scanPoints, units, function);
    const Case c = CaseOfCall(caseArg, keywords, function);
    held.answer = WithoutLock<OptimumAnswer>(function, [&](const Progress& progress) {
        options.progress = progress;
        // The core reads `held.limits` while it computes; `held.answer` is assigned after that, so
        // the two parts of `held` do not interfere.
        return Optimize(c, input, maximize ? Extreme::Largest : Extreme::Smallest, held.limits,
                        options);
    });
    const std::string message = held.answer.message;
    // Taken before the move below, as in SolveForCall.
    const bool none = !held.answer.optimum;
    py::object answer = py::cast(std::move(held));
    if (none) {
        RaiseInverseError(message, answer);
    }
    return answer;
}

py::object SensitivitiesCall(const py::object& caseArg, const py::dict& keywords) {
    const std::string function = "sensitivities";
    const Case c = CaseOfCall(caseArg, keywords, function);
    SensitivityAnswer held;
    // The progress callback is a direct argument here, as there are no SolveOptions. There is no
    // InverseError either: an input that could not be varied is reported in its own row with the
    // reason.
    held.table = WithoutLock<SensitivityTable>(
        function, [&](const Progress& progress) { return Sensitivities(c, progress); });
    // The five material fields are named as vellmar.run's keywords name them.
    const Material* material = c.material.material.get();
    // True if the case has no material object, if that object has no law, or if its law is the
    // Sutterby one. The parameters of another law keep their own names, since an "A" there need
    // not be the one that `sutterby_a` sets.
    const bool fieldLaw =
        material == nullptr || !material->law || material->law->Name() == "sutterby";
    for (const SensitivityRow& row : held.table.rows) {
        std::string name = PythonName(row.name);
        if (fieldLaw) {
            for (const auto& [core, keyword] :
                 {std::pair<const char*, const char*>{"A", "sutterby_a"},
                  {"B", "sutterby_b"},
                  {"AA", "shift_aa"},
                  {"BB", "shift_bb"}}) {
                // Compares the core's `row.name`, not the name being built, so a replaced name
                // cannot match a later pair. A row "AA" becomes "shift_aa", and a name that is not
                // in the list keeps the form PythonName gave it.
                name = row.name == core ? keyword : name;
            }
        }
        // One name and one unit are added for each row, without skipping any, so both vectors stay
        // in step with `table.rows`.
        held.names.push_back(name);
        held.units.push_back(row.unit.empty() ? UnitOf(row.quantity) : row.unit);
    }
    return py::cast(std::move(held));
}

}  // namespace

// This text becomes the docstring of the Python wrapper, not of the compiled `_solve_for`. The
// parameter names and defaults it describes are set in kSolveForSource and must be kept in step
// with it.
std::string SolveForDoc() {
    return R"doc(The value of one input at which one output meets a target, with the accurate
solution: every root in the range, each with its uncertainty and branch, as vellmar-run
--solve-for INPUT --target "OUTPUT=VALUE" answers.

case : None, str, os.PathLike or Result
    A case file (as vellmar.run's case=), or a Result, which stands for the case it ran
    (then no keywords of vellmar.run beside it); None for the keywords alone.
input : str
    flow_rate [cm3/s], mass_flow_rate [g/s], tube_length [cm], tube_diameter [cm],
    wall_temperature [degC] or inlet_temperature (initial_temperature) [degC].
target : dict or str
    One output and its value: {"pressure_drop": "200 bar"} (a str with its unit, or a
    number in the output's unit) or "pressure_drop=200 bar". Outputs: pressure_drop
    [gf/cm2], exit_bulk_temperature [degC], largest_melt_temperature [degC],
    outlet_wall_shear_rate, largest_wall_shear_rate [1/s], outlet_wall_shear_stress,
    largest_wall_shear_stress [gf/cm2], shortest_residence_time [s].
range : None, (low, high) or str
    The range searched (ends as numbers in the input's unit or str with units, or
    "LOW:HIGH"); by default two decades either side of the case's value, 100 K either side
    of a temperature.
scan_points : int, optional
    Points of the scan that brackets the roots (at least 3); by default four per decade,
    one per 12.5 K.
units : 'cgs', 'si' or 'plant'
    The units of the numbers in messages; the attributes are always in the result file's
    units.
**keywords
    vellmar.run's keywords (units as there); the question runs the accurate solution at
    tolerance= (default 1e-05).

Returns an InverseResult (roots, values and uncertainties as numpy arrays, the output
reached with its error bar, branch, forward solves). Raises vellmar.InverseError (a
ValueError) for a target no value of the range reaches, naming the interval reached, with
the answer as its attribute result; ValueError for an unknown input or output, a range
that cannot be scanned or an input vellmar.run refuses. Ctrl-C stops it.)doc";
}

std::string OptimizeDoc() {
    return R"doc(The largest (maximize=True) or smallest value of one input for which every
limit on the outputs holds, and the limit that binds, as vellmar-run --maximize INPUT
--constraint "OUTPUT<=VALUE" answers.

limits : str or iterable of str
    "OUTPUT<=VALUE" or "OUTPUT>=VALUE", such as "pressure_drop<=200 bar" (outputs as for
    solve_for).
case, input, range, scan_points, units, **keywords : as for solve_for.

Returns an Optimum (value, uncertainty, active limit, every limited output with its error
estimate). Raises vellmar.InverseError when no value of the range meets every limit.)doc";
}

std::string SensitivitiesDoc() {
    return R"doc(What the answer hinges on: the elasticity (percent change of each headline
output per percent change of each input, temperatures in kelvin) with respect to the tube's
diameter and length, the flow rate, the wall and inlet temperatures, the thermal properties
and every parameter of the law, by central differences of accurate solutions, as
vellmar-run --sensitivities prints it.

case, **keywords : as for solve_for.

Returns a Sensitivities table: inputs ranked by their largest |elasticity|, elasticity and
elasticity_error as numpy arrays (inputs, outputs), table (every pair ranked),
to_dataframe() with pandas. Ctrl-C stops it.)doc";
}

void BindQuestions(py::module_& module) {
    // Derives from ValueError, so callers that catch ValueError also catch this. The function
    // returns a new reference, which the static pointer keeps, or null with a Python error already
    // set, which the check below passes on.
    inverseErrorType = PyErr_NewExceptionWithDoc(
        "vellmar.InverseError",
        "An inverse question with no answer: a target that no value of the range reaches\n"
        "(the message names the interval the outputs reach), or limits that no value meets.\n"
        "The attribute `result` holds the answer (an InverseResult or Optimum) with its\n"
        "message, notes and forward solves.",
        PyExc_ValueError, nullptr);
    if (inverseErrorType == nullptr) {
        throw py::error_already_set();
    }
    // The module takes a reference of its own, so removing or rebinding the attribute in Python
    // leaves the type that RaiseInverseError uses alive.
    module.attr("InverseError") = py::handle(inverseErrorType);

    // The four classes bound here have no constructor and no setters, so Python code receives
    // their objects from a question and can neither make nor change one. They define no pickling
    // state either.
    py::class_<RootAnswer>(module, "Root",
                           "One value of the input that meets the target, with its "
                           "uncertainty and the output reached there.")
        .def_property_readonly(
            "value", [](const RootAnswer& r) { return r.root.input; }, "The input's value [unit].")
        .def_property_readonly(
            "uncertainty", [](const RootAnswer& r) { return r.root.inputUncertainty; },
            "How far the model's exact root may lie from value [unit]: the output's error\n"
            "estimate carried through the local slope, plus the root finder's tolerance.")
        .def_property_readonly(
            "finder_tolerance", [](const RootAnswer& r) { return r.root.finderTolerance; },
            "The root finder's share of the uncertainty [unit].")
        .def_property_readonly(
            "unit", [](const RootAnswer& r) { return UnitOf(InputQuantity(r.input)); },
            "The input's unit (the result file's: cm3/s, g/s, cm, degC).")
        .def_property_readonly(
            "input", [](const RootAnswer& r) { return InputName(r.input); }, "The input's name.")
        .def_property_readonly(
            "output_name", [](const RootAnswer& r) { return OutputName(r.output); },
            "The output's name.")
        .def_property_readonly(
            "output", [](const RootAnswer& r) { return r.root.output.value; },
            "The output the accurate solution reaches at value [output_unit].")
        .def_property_readonly(
            "output_error", [](const RootAnswer& r) { return r.root.output.error; },
            "The error estimate of output [output_unit].")
        .def_property_readonly(
            "output_unit", [](const RootAnswer& r) { return UnitOf(OutputQuantity(r.output)); },
            "The output's unit (gf/cm2, degC, 1/s, s).")
        .def_property_readonly(
            "slope", [](const RootAnswer& r) { return r.root.slope; },
            "d output / d input at the root [output_unit/unit].")
        .def_property_readonly(
            "branch", [](const RootAnswer& r) { return BranchName(r.root.branch); },
            "'rising' where the output grows with the input, 'falling' where it falls.")
        .def("__repr__", &RootRepr);

    // The properties are computed at each access from the stored answer. Lists and arrays are
    // therefore new objects each time, and code that reads them in a loop does better to keep them
    // in a variable.
    py::class_<SolveAnswer>(module, "InverseResult",
                            "The answer of vellmar.solve_for: every root found in the range.")
        .def_property_readonly(
            "input", [](const SolveAnswer& s) { return InputName(s.answer.input); },
            "The input solved for, e.g. 'flow_rate'.")
        .def_property_readonly(
            "unit", [](const SolveAnswer& s) { return UnitOf(InputQuantity(s.answer.input)); },
            "The input's unit.")
        .def_property_readonly(
            "output", [](const SolveAnswer& s) { return OutputName(s.answer.target.output); },
            "The output aimed at, e.g. 'pressure_drop'.")
        .def_property_readonly(
            "output_unit",
            [](const SolveAnswer& s) { return UnitOf(OutputQuantity(s.answer.target.output)); },
            "The output's unit.")
        .def_property_readonly(
            "target", [](const SolveAnswer& s) { return s.answer.target.value; },
            "The output's target [output_unit].")
        .def_property_readonly(
            "range",
            [](const SolveAnswer& s) { return Pair(s.answer.range.low, s.answer.range.high); },
            "The range searched, (low, high) [unit].")
        .def_property_readonly("roots", &Roots, "Every root found, the input increasing.")
        .def_property_readonly(
            "values",
            [](const SolveAnswer& s) {
                // In the order of `roots`, so `values[k]`, `uncertainties[k]` and `roots[k]`
                // describe the same root. Without roots the array is empty.
                std::vector<double> values;
                for (const InverseRoot& root : s.answer.roots) {
                    values.push_back(root.input);
                }
                return ArrayOf(values);
            },
            "The roots' values as a numpy array [unit].")
        .def_property_readonly(
            "uncertainties",
            [](const SolveAnswer& s) {
                std::vector<double> values;
                for (const InverseRoot& root : s.answer.roots) {
                    values.push_back(root.inputUncertainty);
                }
                return ArrayOf(values);
            },
            "The roots' uncertainties as a numpy array [unit].")
        .def_property_readonly(
            "reachable",
            [](const SolveAnswer& s) -> py::object {
                // The lambda states py::object as its return type because one path gives None and
                // the other a tuple.
                if (!s.answer.reachable) {
                    return py::none();
                }
                return Pair(s.answer.reachable->low, s.answer.reachable->high);
            },
            "The lowest and highest output over the scan, (low, high) [output_unit], to\n"
            "within the scan's tolerance; None when no scan point solved.")
        .def_property_readonly(
            "message", [](const SolveAnswer& s) { return s.answer.message; },
            "Why no root is reported; '' when there are roots.")
        .def_property_readonly(
            "notes", [](const SolveAnswer& s) { return s.answer.notes; },
            "What else to know: scan points that failed, a bracket not confirmed.")
        .def_property_readonly(
            "forward_solves",
            [](const SolveAnswer& s) {
                // The sum of `scan_solves` and `accurate_solves`, the same total that CountsText
                // prints.
                return s.answer.counts.scanSolves + s.answer.counts.accurateSolves;
            },
            "Forward solves the answer took [count].")
        .def_property_readonly(
            "scan_solves", [](const SolveAnswer& s) { return s.answer.counts.scanSolves; },
            "Of them, at the scan's loose tolerance [count].")
        .def_property_readonly(
            "accurate_solves", [](const SolveAnswer& s) { return s.answer.counts.accurateSolves; },
            "Of them, at the case's tolerance [count].")
        .def("to_dataframe", &SolveFrame,
             "The roots as a pandas DataFrame, a row per root (ImportError without pandas).")
        .def("_repr_html_", &SolveHtml)
        .def("__repr__", &SolveRepr);

    py::class_<OptimumResult>(module, "Optimum",
                              "The answer of vellmar.optimize: the extreme input within the "
                              "limits and the limit that binds.")
        .def_property_readonly(
            "input", [](const OptimumResult& o) { return InputName(o.answer.input); },
            "The input, e.g. 'flow_rate'.")
        .def_property_readonly(
            "unit", [](const OptimumResult& o) { return UnitOf(InputQuantity(o.answer.input)); },
            "The input's unit.")
        .def_property_readonly(
            "extreme",
            [](const OptimumResult& o) {
                return o.answer.extreme == Extreme::Largest ? "largest" : "smallest";
            },
            "'largest' or 'smallest'.")
        .def_property_readonly(
            "value",
            [](const OptimumResult& o) -> py::object {
                // Both arms of the conditional must have one type, hence the explicit py::object
                // around the float.
                return o.answer.optimum ? py::object(py::float_(o.answer.optimum->input))
                                        : py::none();
            },
            "The extreme value [unit].")
        .def_property_readonly(
            "uncertainty",
            [](const OptimumResult& o) -> py::object {
                // Needs an optimum and an active limit. The text forms of the answer follow the
                // same rule and leave the error bar off when the range's end binds.
                return o.answer.optimum && o.answer.active
                           ? py::object(py::float_(o.answer.optimum->inputUncertainty))
                           : py::none();
            },
            "Its uncertainty [unit]; None when the range's end binds.")
        .def_property_readonly(
            "limits",
            [](const OptimumResult& o) {
                std::vector<std::string> texts;
                for (const OutputLimit& limit : o.limits) {
                    texts.push_back(LimitText(limit, UnitSystem::Cgs));
                }
                // The vector becomes a new Python list of str through the converters of
                // pybind11/stl.h.
                return texts;
            },
            "The limits, as texts in the result file's units.")
        .def_property_readonly(
            "active",
            [](const OptimumResult& o) -> py::object {
                // The index counts from 0, so Python code must compare it with None: the first
                // limit gives 0, which is false in a plain truth test.
                return o.answer.active ? py::object(py::int_(*o.answer.active)) : py::none();
            },
            "The index of the limit that binds; None when the range's end binds.")
        .def_property_readonly(
            "outputs",
            [](const OptimumResult& o) {
                py::list outputs;
                // Runs over the outputs and takes name and unit from the limit with the same
                // index, so two limits on one output give two entries.
                for (std::size_t k = 0; k < o.answer.outputs.size(); ++k) {
                    py::dict entry;
                    entry["output"] = OutputName(o.limits[k].output);
                    entry["value"] = o.answer.outputs[k].value;
                    entry["error"] = o.answer.outputs[k].error;
                    entry["unit"] = UnitOf(OutputQuantity(o.limits[k].output));
                    outputs.append(entry);
                }
                return outputs;
            },
            "Each limited output at the answer, in the limits' order: dicts of output,\n"
            "value, error and unit.")
        .def_property_readonly(
            "message", [](const OptimumResult& o) { return o.answer.message; },
            "Why there is no answer; '' when there is one.")
        .def_property_readonly(
            "notes", [](const OptimumResult& o) { return o.answer.notes; }, "What else to know.")
        .def_property_readonly(
            "forward_solves",
            [](const OptimumResult& o) {
                return o.answer.counts.scanSolves + o.answer.counts.accurateSolves;
            },
            "Forward solves the answer took [count].")
        .def("_repr_html_", &OptimumHtml)
        .def("__repr__", &OptimumRepr);

    py::class_<SensitivityAnswer>(module, "Sensitivities",
                                  "What an answer hinges on: the elasticity d ln y / d ln x of "
                                  "each headline output y with respect to each input x.")
        .def_property_readonly(
            "inputs", [](const SensitivityAnswer& s) { return s.names; },
            "The inputs, ranked by their largest |elasticity|.")
        .def_property_readonly(
            "outputs",
            [](const SensitivityAnswer& s) {
                // The order is that of the columns in `elasticity` and `elasticity_error`, so a
                // name's position here is its column there.
                std::vector<std::string> names;
                for (InverseOutput output : s.table.outputs) {
                    names.push_back(OutputName(output));
                }
                return names;
            },
            "The outputs, the columns of elasticity.")
        .def_property_readonly(
            "elasticity", [](const SensitivityAnswer& s) { return Matrix(s.table, false); },
            "numpy array (inputs, outputs) [-]; NaN for an input that could not be varied.")
        .def_property_readonly(
            "elasticity_error", [](const SensitivityAnswer& s) { return Matrix(s.table, true); },
            "How far each elasticity may be off from the solves' numerical error [-].")
        .def_property_readonly(
            "values",
            [](const SensitivityAnswer& s) {
                // Unlike the elasticities, the values include inputs that could not be varied, so
                // entry i matches `inputs[i]` and `units[i]`.
                std::vector<double> values;
                for (const SensitivityRow& row : s.table.rows) {
                    values.push_back(row.value);
                }
                return ArrayOf(values);
            },
            "The inputs' values in the case, as a numpy array [units].")
        .def_property_readonly(
            "units", [](const SensitivityAnswer& s) { return s.units; },
            "The unit of each input's value.")
        .def_property_readonly(
            "skipped",
            [](const SensitivityAnswer& s) {
                py::dict skipped;
                for (std::size_t i = 0; i < s.table.rows.size(); ++i) {
                    // An empty reason means the input was varied. The dict is therefore empty when
                    // none was skipped.
                    if (!s.table.rows[i].skipped.empty()) {
                        skipped[s.names[i].c_str()] = s.table.rows[i].skipped;
                    }
                }
                return skipped;
            },
            "The inputs that could not be varied, with the reason.")
        .def_property_readonly(
            "baseline",
            [](const SensitivityAnswer& s) {
                py::dict baseline;
                for (std::size_t k = 0; k < s.table.outputs.size(); ++k) {
                    // Keyed by the Python spelling of the output, as in `outputs`, with the value
                    // first and its error estimate second.
                    baseline[OutputName(s.table.outputs[k]).c_str()] =
                        py::make_tuple(s.table.baseline[k].value, s.table.baseline[k].error);
                }
                return baseline;
            },
            "Each output of the case itself: (value, error) in the result file's units.")
        .def_property_readonly("table", &SensitivityRows,
                               "Every (input, output) pair as a dict of input, output, "
                               "elasticity and error, the largest |elasticity| first.")
        .def_property_readonly(
            "tolerance", [](const SensitivityAnswer& s) { return s.table.tolerance; },
            "The solves' relative tolerance [-].")
        .def_property_readonly(
            "step", [](const SensitivityAnswer& s) { return s.table.step; },
            "The relative step of every input [-].")
        .def_property_readonly(
            "forward_solves", [](const SensitivityAnswer& s) { return s.table.solves; },
            "Accurate forward solves [count].")
        .def("to_dataframe", &SensitivityFrame,
             "The elasticities as a pandas DataFrame, a row per input (ranked), a column per\n"
             "output (ImportError without pandas).")
        .def("_repr_html_", &SensitivityHtml)
        .def("__repr__", [](const SensitivityAnswer& s) {
            std::string text =
                "<vellmar.Sensitivities of " + std::to_string(s.names.size()) + " inputs";
            // Rows are ranked, so the first is the input with the largest elasticity. If there is
            // no row, or the first has no elasticities, no input is named as the most important
            // one.
            if (!s.table.rows.empty() && !s.table.rows.front().elasticity.empty()) {
                text += ", most: " + s.names.front();
            }
            return text + ">";
        });

    // The compiled functions declare no defaults: the Python wrappers hold them and pass every
    // argument. A changed parameter order here has to be matched in the wrapper's source, which
    // passes them by position.
    module.def("_solve_for", &SolveForCall, py::arg("case"), py::arg("input"), py::arg("target"),
               py::arg("range"), py::arg("scan_points"), py::arg("units"), py::arg("keywords"),
               "The compiled question behind vellmar.solve_for, which documents it.");
    module.def("_optimize", &OptimizeCall, py::arg("case"), py::arg("input"), py::arg("limits"),
               py::arg("maximize"), py::arg("range"), py::arg("scan_points"), py::arg("units"),
               py::arg("keywords"),
               "The compiled question behind vellmar.optimize, which documents it.");
    module.def("_sensitivities", &SensitivitiesCall, py::arg("case"), py::arg("keywords"),
               "The compiled table behind vellmar.sensitivities, which documents it.");
}

}  // namespace vellmar::python
