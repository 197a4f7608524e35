/*
 * Turns Python keywords into one calculation and exposes its outcome as the Python class Result.
 * ReadRunCall fills in defaults and notes what was given, PrepareRun merges keywords, case file,
 * material and sections into a Case, and Run computes it with the interpreter lock released, then
 * issues the run's warnings as a single Python warning. Result's array properties are views tied
 * to the Python object, while its other methods build new values from the held RunResult. GetState
 * and SetState must agree on keys and on the order of packed numbers. BindResult must come before
 * a run, because it creates the warning class.
 */
#include "python/ResultBinding.h"

#include <pybind11/numpy.h>

#include <algorithm>
#include <array>
#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "app/CaseHeadline.h"
#include "app/CaseOptions.h"
#include "app/CaseRunner.h"
#include "app/CommandLine.h"
#include "app/MaterialFieldChecks.h"
#include "app/PathSummary.h"
#include "app/RunCommand.h"
#include "app/RunInputs.h"
#include "case/CaseFile.h"
#include "case/CaseFileText.h"
#include "design/DesignQuantities.h"
#include "files/OutputFile.h"
#include "inverse/UncertaintyCommand.h"
#include "kernels/Error.h"
#include "laws/SutterbyLaw.h"
#include "laws/ViscosityLaw.h"
#include "material/Material.h"
#include "python/Arguments.h"
#include "python/Errors.h"
#include "python/InterruptPoll.h"
#include "python/MaterialBinding.h"
#include "python/PyValues.h"
#include "python/ResultDisplay.h"
#include "python/SectionArguments.h"
#include "report/CgsDisplay.h"
#include "report/Headline.h"
#include "report/UnitsDisplay.h"

namespace vellmar::python {

namespace {

constexpr int kStateVersion = 1;  // layout of a pickled Result

// Holds the warning class in a function-local static, so the object is constructed on the first
// call and not during static initialisation, when the interpreter may not be ready. It is empty
// until BindResult assigns it.
py::object& RunWarningStorage() {
    static py::object type;  // set once while the module is imported
    return type;
}

//! vellmar.RunWarning, the category of the warnings vellmar.run issues.
py::handle RunWarningType() {
    return RunWarningStorage();
}

//! The standard march's full solution is its output; only the accurate solution has a grid
//! of its own, which a pickled result carries beside the output.
const FlowSolution* OwnGrid(const CaseResult& result) {
    return result.accurate ? result.full.get() : nullptr;
}

//! The name Result.solution gives the solution.
std::string SolutionName(const CaseResult& result) {
    // The name follows the kind of solution in the inputs, not the presence of error estimates.
    // SetState therefore has to put the kind back from the state's "solution" text, or a reloaded
    // accurate result would call itself standard.
    return result.inputs.solution.kind == SolutionKind::Accurate ? "accurate" : "standard";
}

//! The run's JSON summary as Python values: the very dictionary json.load gives for the
//! file vellmar-run --summary writes, but for "output": a run held in memory names no
//! result file.
py::object Summary(const RunResult& run) {
    // The law is null after unpickling when the state says the law was not that of the five fields
    // and yet has no "law" key. Other states get a law in SetState, either read back or rebuilt
    // from the parameters.
    if (!run.result.law) {
        throw VellmarError(
            "The summary of a material's own law needs that law, which a result pickled by an "
            "older vellmar does not carry");
    }
    JsonValue summary = CaseSummary(run.result);
    // A default JsonValue is written over the entry, so the key stays in the dictionary with None
    // as its value and callers can index it without a test.
    summary.At("inputs").Set("output", JsonValue());
    return ToPython(summary);
}

// A pickled Result is a dict, so that later versions can add keys and still read older
// states. The numbers travel as the bytes of their doubles: exact and compact.
py::dict GetState(const RunResult& held) {
    // The keys written here are read back by name in SetState, so a change to one side needs the
    // same change on the other. Design quantities are not stored; SetState computes them again
    // from the fields and the law.
    const CaseResult& run = held.result;
    const FlowSolution& out = run.output;
    py::dict state;
    state["version"] = kStateVersion;
    // The solution's name and the estimates are separate entries. SetState takes the solution kind
    // from this text, but rebuilds the estimates only when it finds "tolerance".
    state["solution"] = SolutionName(run);
    state["separator"] = std::string(1, held.separator);
    state["inputs"] = InputsDict(run.parameters);
    // The lengths of r and z give the shape of what follows: SetState demands nodes times stations
    // values for temperature and velocity, and one value per station for the other arrays. They
    // are stored as flat runs of numbers without a shape of their own.
    state["r"] = PackDoubles(out.Radius);
    state["z"] = PackDoubles(out.Z);
    state["temperature"] = PackDoubles(out.Temp);
    state["velocity"] = PackDoubles(out.Velocity);
    state["pressure_gradient"] = PackDoubles(out.PressureGradient);
    state["pressure_drop"] = PackDoubles(out.PressureDrop);
    state["bulk_temperature"] = PackDoubles(out.BulkTemp);
    state["wall_shear_rate"] = PackDoubles(out.WallShearRate);
    // Tells SetState which way to get the law back: true means it can be rebuilt from the five
    // material parameters among the inputs, false means it has to come from the "law" key.
    state["field_law"] = run.fieldLaw;
    py::list warnings;
    for (const std::string& warning : run.warnings) {
        warnings.append(warning);
    }
    state["warnings"] = warnings;
    // What a case saved from the result names; states of older versions lack the keys.
    if (run.inputs.material.file) {
        state["material_path"] = *run.inputs.material.file;
    }
    if (run.inputs.output.summaryFile) {
        state["summary_file"] = *run.inputs.output.summaryFile;
    }
    if (!run.fieldLaw && run.law) {
        // A material's own law travels with its result: the summary and the design
        // quantities need it. States of older versions lack the key.
        state["law"] = LawState(*run.law);
    }
    // Written only for an accurate run that holds a full solution. For a standard run SetState
    // copies the output into the full solution, so storing it here would put the same numbers in
    // the state twice.
    if (const FlowSolution* own = OwnGrid(run)) {
        // The accurate solution's own grid, from which its design quantities come.
        const FlowSolution& full = *own;
        state["full_r"] = PackDoubles(full.Radius);
        state["full_z"] = PackDoubles(full.Z);
        state["full_temperature"] = PackDoubles(full.Temp);
        state["full_velocity"] = PackDoubles(full.Velocity);
        state["full_pressure_gradient"] = PackDoubles(full.PressureGradient);
        state["full_pressure_drop"] = PackDoubles(full.PressureDrop);
        state["full_bulk_temperature"] = PackDoubles(full.BulkTemp);
        state["full_wall_shear_rate"] = PackDoubles(full.WallShearRate);
    }
    // The presence of "tolerance" marks an accurate run for SetState, so it has to be written
    // together with the four error arrays, which SetState then reads without testing for them. Two
    // of those arrays run along the stations and two along the nodes of the outlet.
    if (run.accurate) {
        const AccurateEstimates& estimates = *run.accurate;
        state["tolerance"] = estimates.tolerance;
        state["pressure_drop_error"] = PackDoubles(estimates.pressureDrop);
        state["bulk_temperature_error"] = PackDoubles(estimates.bulkTemperature);
        state["exit_temperature_error"] = PackDoubles(estimates.exitTemperature);
        state["exit_velocity_error"] = PackDoubles(estimates.exitVelocity);
        // The numbers per section, in the order of AccurateSectionResult's members;
        // states of older versions lack them.
        std::vector<double> sections;
        // Where each section's largest melt temperature lies: z, r and 1 on the wall.
        std::vector<double> hottest;
        // Each section adds eleven numbers to one list and three to the other, so section k begins
        // at 11 * k and at 3 * k. SetState takes them apart by position alone, which makes the
        // order within both braces part of the pickle format.
        for (const AccurateSectionResult& r : estimates.sections) {
            sections.insert(sections.end(), {r.start, r.pressureDrop, r.pressureDropError, r.bulkIn,
                                             r.bulkInError, r.bulkOut, r.bulkOutError, r.maxTemp,
                                             r.maxTempError, r.wallHeat, r.wallHeatError});
            // The flag travels as 1.0 or 0.0 because the list holds doubles. SetState turns it
            // back into a bool by comparing it with zero.
            hottest.insert(hottest.end(), {r.maxTempZ, r.maxTempR, r.maxTempAtWall ? 1.0 : 0.0});
            // Eleven numbers and three more make fourteen. The last is a bool, which alignment
            // pads to the size of a double, so the struct takes 14 * 8 = 112 bytes where a double
            // has 8. A further double member makes it 120 and stops the build here, as a reminder
            // to extend both lists and SetState.
            static_assert(sizeof(AccurateSectionResult) == 14 * sizeof(double),
                          "every number of a section is pickled");
        }
        state["section_results"] = PackDoubles(sections);
        state["section_hottest"] = PackDoubles(hottest);
    }
    // A single tube has an empty path and gets no key, so SetState leaves the sections empty for
    // it. Sections() depends on that to tell a single tube from a given path.
    if (!run.inputs.sections.empty()) {
        state["sections"] = SectionsList(run.inputs.sections);
    }
    return state;
}

// Rebuilds a result in dependent steps: the parameters first, then the case made from them, the
// output arrays, the law, the full solution, the estimates, the sections and last the design
// quantities. A malformed state raises before a result is returned, so Python does not see a
// half-filled one.
RunResult SetState(const py::dict& state) {
    // The version must match exactly, so raising kStateVersion shuts out the states already
    // written. Data added later goes under a new key that is tested with contains() before it is
    // read, as with "warnings" and "section_hottest" below.
    if (!state.contains("version") || state["version"].cast<int>() != kStateVersion) {
        throw py::value_error("pickled state of an unknown vellmar.Result version");
    }
    RunResult held;
    CaseResult& run = held.result;
    const std::string solution = state["solution"].cast<std::string>();
    if (solution != "standard" && solution != "accurate") {
        throw py::value_error("pickled state: unknown solution '" + solution + "'");
    }
    const std::string separator = state["separator"].cast<std::string>();
    // The separator is a single char in RunResult, and taking the first character of an empty or
    // longer text would hide a damaged state.
    if (separator.size() != 1) {
        throw py::value_error("pickled state: the decimal separator must be one character");
    }
    held.separator = separator[0];
    const py::dict inputs = state["inputs"].cast<py::dict>();
    RunParameters params;
    // Goes through the keyword table instead of the stored dictionary, so the state's inputs need
    // an entry for each table keyword, while extra entries go unread.
    for (const RunKeyword& keyword : RunKeywords()) {
        SetInput(params, keyword, inputs[keyword.name.c_str()]);
    }
    // The state holds no result file name, so a fixed one is put into the parameters before the
    // case is made from them.
    params.SaveFileName = "result.txt";
    run.parameters = params;
    // Assigns the inputs as a whole, so whatever the parameters cannot express has to be set after
    // this line: the solution kind, the material, the summary name, the tolerance and the
    // sections. Moved above it, those settings would be lost.
    run.inputs = CaseOf(params);
    if (solution == "accurate") {
        run.inputs.solution.kind = SolutionKind::Accurate;
    }
    // States of older versions did not keep the warnings.
    if (state.contains("warnings")) {
        for (const py::handle warning : state["warnings"].cast<py::list>()) {
            run.warnings.push_back(warning.cast<std::string>());
        }
    }

    if (state.contains("material_path")) {
        run.inputs.material.file = state["material_path"].cast<std::string>();
    }
    if (state.contains("summary_file")) {
        run.inputs.output.summaryFile = state["summary_file"].cast<std::string>();
    }

    FlowSolution& out = run.output;
    out.Radius = UnpackDoubles(state["r"], "r");
    out.Z = UnpackDoubles(state["z"], "z");
    // Node and station counts come from the arrays themselves and fix the expected length of the
    // others. With 21 radii and 11 stations, temperature and velocity must each hold 231 numbers
    // and the pressure drop 11.
    const auto nodes = static_cast<py::ssize_t>(out.Radius.size());
    const auto stations = static_cast<py::ssize_t>(out.Z.size());
    // A profile needs an axis and a wall, and a tube an inlet and an outlet, so two of each is the
    // least that makes a grid. The test also comes before the counts are used as expected lengths
    // for the other arrays.
    if (nodes < 2 || stations < 2) {
        throw py::value_error("pickled state: fewer than two nodes or stations");
    }
    out.Temp = UnpackDoubles(state["temperature"], "temperature", nodes * stations);
    out.Velocity = UnpackDoubles(state["velocity"], "velocity", nodes * stations);
    out.PressureGradient = UnpackDoubles(state["pressure_gradient"], "pressure_gradient", stations);
    out.PressureDrop = UnpackDoubles(state["pressure_drop"], "pressure_drop", stations);
    out.BulkTemp = UnpackDoubles(state["bulk_temperature"], "bulk_temperature", stations);
    out.WallShearRate = UnpackDoubles(state["wall_shear_rate"], "wall_shear_rate", stations);
    // A state without the key counts as one whose law is that of the five fields, so its law is
    // rebuilt from the parameters below.
    run.fieldLaw = !state.contains("field_law") || state["field_law"].cast<bool>();
    if (state.contains("law")) {
        // The two sources of a law exclude each other: GetState writes "law" only when the five
        // fields do not describe it. A state with both is contradictory and is refused, so that
        // neither is picked silently.
        if (run.fieldLaw) {
            throw py::value_error(
                "pickled state: a material's law beside the law of the five fields");
        }
        run.law = LawFromState(state["law"].cast<py::tuple>());
        // The law stands for the material that gave it, for a case saved from the result.
        auto material = std::make_shared<Material>();
        // The material gets a clone of its own, because run.law stays in use by the result as a
        // separate shared object.
        material->law = run.law->Clone();
        run.inputs.material.material = std::move(material);
    } else if (run.fieldLaw) {
        // The parameters hold the five numbers in full, so the law is built again instead of being
        // stored. If the state has neither this case nor a "law" key, run.law stays null, and
        // Summary, Design, Headline and SaveCase test for that.
        run.law = std::make_shared<const SutterbyLaw>(
            params.Eta0, params.SutterbyA, params.SutterbyB, params.ShiftAA, params.ShiftBB);
    }
    if (state.contains("full_r")) {
        // The accurate solution's grid has its own node and station counts, which generally differ
        // from the output's. Its arrays are therefore checked against fullNodes and fullStations
        // and not against the counts taken above.
        FlowSolution full;
        full.Radius = UnpackDoubles(state["full_r"], "full_r");
        full.Z = UnpackDoubles(state["full_z"], "full_z");
        const auto fullNodes = static_cast<py::ssize_t>(full.Radius.size());
        const auto fullStations = static_cast<py::ssize_t>(full.Z.size());
        if (fullNodes < 2 || fullStations < 2) {
            throw py::value_error("pickled state: fewer than two nodes or stations");
        }
        const py::ssize_t fields = fullNodes * fullStations;
        full.Temp = UnpackDoubles(state["full_temperature"], "full_temperature", fields);
        full.Velocity = UnpackDoubles(state["full_velocity"], "full_velocity", fields);
        full.PressureGradient =
            UnpackDoubles(state["full_pressure_gradient"], "full_pressure_gradient", fullStations);
        full.PressureDrop =
            UnpackDoubles(state["full_pressure_drop"], "full_pressure_drop", fullStations);
        full.BulkTemp =
            UnpackDoubles(state["full_bulk_temperature"], "full_bulk_temperature", fullStations);
        full.WallShearRate =
            UnpackDoubles(state["full_wall_shear_rate"], "full_wall_shear_rate", fullStations);
        // The full solution is handed over as a shared pointer to const, the form in which OwnGrid
        // and the design quantities use it. It is set only after all its arrays have passed their
        // length checks.
        run.full = std::make_shared<const FlowSolution>(std::move(full));
    }
    // The estimates of an accurate run; a state without them is a standard run's.
    if (state.contains("tolerance")) {
        AccurateEstimates estimates;
        // The estimates are collected in a local value and moved into the run at the end, so
        // run.accurate is not set while a later array can still be refused. The station arrays and
        // the outlet arrays are measured against the output grid's counts, not the full grid's.
        estimates.tolerance = state["tolerance"].cast<double>();
        estimates.pressureDrop =
            UnpackDoubles(state["pressure_drop_error"], "pressure_drop_error", stations);
        estimates.bulkTemperature =
            UnpackDoubles(state["bulk_temperature_error"], "bulk_temperature_error", stations);
        estimates.exitTemperature =
            UnpackDoubles(state["exit_temperature_error"], "exit_temperature_error", nodes);
        estimates.exitVelocity =
            UnpackDoubles(state["exit_velocity_error"], "exit_velocity_error", nodes);
        if (state.contains("section_results")) {
            // Must equal the count of numbers GetState adds for each section to "section_results".
            // The three values that place the hottest point are kept apart under their own key and
            // are not part of this count.
            constexpr std::size_t kPerSection = 11;
            const std::vector<double> values =
                UnpackDoubles(state["section_results"], "section_results");
            // The number of sections is not stored, so it is derived from the length: 22 numbers
            // are two sections, while 23 cannot be divided and are refused. An empty list gives a
            // count of zero and no sections.
            if (values.size() % kPerSection != 0) {
                throw py::value_error("pickled state: section_results of the wrong size");
            }
            const std::size_t count = values.size() / kPerSection;
            // States of older versions lack the places of the largest melt temperatures.
            const std::vector<double> hottest =
                state.contains("section_hottest")
                    ? UnpackDoubles(state["section_hottest"], "section_hottest",
                                    static_cast<py::ssize_t>(3 * count))
                    : std::vector<double>(3 * count, 0.0);
            for (std::size_t k = 0; k < count; ++k) {
                // Steps to section k in both flat lists. For k = 1, v points at the twelfth of the
                // packed numbers and h at the fourth of the places.
                const double* v = values.data() + k * kPerSection;
                const double* h = hottest.data() + 3 * k;
                // Fills the struct by position, so this order has to follow both its member
                // declarations and the order in GetState. The members are mostly doubles, so two
                // swapped entries would compile without complaint.
                estimates.sections.push_back({v[0], v[1], v[2], v[3], v[4], v[5], v[6], v[7], v[8],
                                              v[9], v[10], h[0], h[1], h[2] != 0.0});
            }
        }
        // The tolerance is kept in the inputs as well as in the estimates. It is copied before the
        // next line moves the estimates away.
        run.inputs.solution.tolerance = estimates.tolerance;
        run.accurate = std::move(estimates);
    }
    if (state.contains("sections")) {
        // The path is read back before SetPathTube is called, since that call takes the finished
        // path together with the parameters. Both have to be in place before the design quantities
        // are computed below.
        run.inputs.sections = SectionsOf(state["sections"]);
        SetPathTube(run.inputs.sections, run.parameters);
    }
    // Without a grid of its own a result's full solution is its output, as after a standard run.
    // The copy has to be made after the output is filled, and it gives the design computation
    // below a full solution in either case.
    if (!run.full) {
        run.full = std::make_shared<const FlowSolution>(run.output);
    }
    {
        // The block works on C++ values alone, so other Python threads can go on meanwhile. The
        // braces take the lock again before the function returns to pybind11.
        py::gil_scoped_release release;
        ComputeCaseDesign(run);
    }
    return held;
}

// Copies the numbers: an array made from a size and a pointer, with no base object, owns its data.
// The vectors passed in are often locals of the caller, so a view of them would be left dangling.
py::array_t<double> ArrayOf(const std::vector<double>& values) {
    return py::array_t<double>(static_cast<py::ssize_t>(values.size()), values.data());
}

// Passes a missing number to Python as None, so that a quantity that does not exist cannot be
// mistaken for zero.
py::object Optional(const std::optional<double>& value) {
    return value ? py::object(py::float_(*value)) : py::none();
}

//! The design quantities of the run's solution on its grid, with the run's law.
py::dict Design(const RunResult& held) {
    const CaseResult& run = held.result;
    if (!run.law) {
        throw py::value_error(
            "design() needs the material's law, which a result pickled by an older vellmar "
            "does not carry");
    }
    // The design quantities are computed along with the result and not here. When they are
    // missing, the stored reason is raised on request, which leaves the arrays and the written
    // file of the same result usable.
    if (!run.design) {
        throw ComputationError(run.designFailure);
    }
    // Works on a copy, since the stations may be replaced below while the held result is const and
    // may be shared with other Python threads.
    DesignQuantities design = *run.design;
    if (OwnGrid(run) != nullptr) {
        // From the same full solution as the summary: the accurate solution's own grid (its
        // output grid, interpolated to the result file's nodes, would spoil the wall slope
        // and the energy balance), sampled at the result's stations.
        py::gil_scoped_release release;
        // Replaces the per-station values only; the totals and the residence times stay those of
        // the full grid. Afterwards the station columns have the same z values as the result's own
        // arrays and can be plotted against them.
        design.stations = SampleStations(design, run.output.Z);
    }
    // Turns the list of station structs into one array per quantity, picked by a pointer to
    // member. It refers to the local design, so it has to be called after the stations have been
    // sampled.
    const auto column = [&](double StationQuantities::*member) {
        std::vector<double> values;
        values.reserve(design.stations.size());
        for (const StationQuantities& station : design.stations) {
            values.push_back(station.*member);
        }
        return ArrayOf(values);
    };
    py::dict stations;
    stations["z"] = column(&StationQuantities::z);
    stations["pressure_drop"] = column(&StationQuantities::pressureDrop);
    stations["bulk_temperature"] = column(&StationQuantities::bulkTemperature);
    stations["flow_rate"] = column(&StationQuantities::flowRate);
    stations["wall_shear_stress"] = column(&StationQuantities::wallShearStress);
    stations["wall_shear_rate"] = column(&StationQuantities::wallShearRate);
    stations["max_temperature"] = column(&StationQuantities::maxTemperature);
    stations["max_temperature_radius"] = column(&StationQuantities::maxTemperatureRadius);
    stations["wall_heat_flux"] = column(&StationQuantities::wallHeatFlux);
    stations["wall_heat"] = column(&StationQuantities::wallHeat);
    stations["dissipation"] = column(&StationQuantities::dissipation);
    stations["dissipation_check"] = column(&StationQuantities::dissipationCheck);

    // The characteristic numbers hold for the run as a whole, so they are plain floats. The
    // Brinkman number is the one among them that can be absent and then comes out as None.
    const DimensionlessNumbers& n = design.numbers;
    py::dict numbers;
    numbers["mean_velocity"] = n.meanVelocity;
    numbers["nominal_shear_rate"] = n.nominalShearRate;
    numbers["viscosity"] = n.viscosity;
    numbers["shift_sensitivity"] = n.shiftSensitivity;
    numbers["reynolds"] = n.reynolds;
    numbers["peclet"] = n.peclet;
    numbers["graetz"] = n.graetz;
    numbers["brinkman"] = Optional(n.brinkman);
    numbers["nahme"] = n.nahme;

    // The distribution is split into two lists of equal length, filled in the same loop, so t[i]
    // and f[i] belong to the same point. They are returned together as one tuple.
    std::vector<double> t;
    std::vector<double> f;
    for (const ResidenceTimePoint& point : design.residenceTimeDistribution) {
        t.push_back(point.t);
        f.push_back(point.F);
    }
    py::dict result;
    result["max_temperature"] = design.maxTemperature;
    result["max_temperature_z"] = design.maxTemperatureZ;
    result["max_temperature_r"] = design.maxTemperatureR;
    result["convected_heat"] = design.convectedHeat;
    result["wall_heat"] = design.wallHeat;
    result["dissipation"] = design.dissipation;
    // The relative errors and the discrepancy can be absent, and pass through Optional as None.
    // The heats they relate to are plain numbers and are present in the dictionary regardless.
    result["energy_balance_error"] = Optional(design.energyBalanceError);
    result["profile_reshaping_heat"] = design.profileReshapingHeat;
    result["model_energy_balance_error"] = Optional(design.modelEnergyBalanceError);
    result["dissipation_discrepancy"] = Optional(design.dissipationDiscrepancy);
    result["streamline_radius"] = ArrayOf(design.streamlineRadius);
    result["residence_time"] = ArrayOf(design.residenceTime);
    result["min_residence_time"] = design.minResidenceTime;
    result["mean_residence_time"] = design.meanResidenceTime;
    result["residence_time_distribution"] = py::make_tuple(ArrayOf(t), ArrayOf(f));
    result["numbers"] = numbers;
    result["stations"] = stations;
    return result;
}

//! The numbers of each section of an accurate run, as its summary lists them under
//! "sections": a single tube's as the path of one section.
py::list Sections(const RunResult& held) {
    const CaseResult& run = held.result;
    if (!run.accurate) {
        throw py::value_error(
            "sections() needs an accurate run (accurate=True): only the accurate solution "
            "gives its numbers per section, with their error estimates");
    }
    // A single tube has no stored path, so one of a single section is made from the parameters.
    // That lets one summary function serve both cases.
    const FlowPath path =
        run.inputs.sections.empty() ? SingleTubePath(run.parameters) : run.inputs.sections;
    // Path and numbers are matched by index, so their lengths must agree before they are combined.
    // A state without "section_results" leaves the numbers empty while the path has at least one
    // section, and it is refused here.
    if (run.accurate->sections.size() != path.size()) {
        throw py::value_error(
            "sections() needs the numbers per section, which a result pickled by an older "
            "vellmar does not carry");
    }
    return ToPython(PathSectionsSummary(path, run.accurate->sections)).cast<py::list>();
}

//! The headline vellmar-run prints after its completion line for the same run.
//! The material's uncertainty carried to the answer, as vellmar-run --uncertainty gives it
//! under "material_uncertainty" in its summary.
py::object Uncertainty(const RunResult& held) {
    const CaseResult& run = held.result;
    if (!run.accurate) {
        throw py::value_error(
            "uncertainty() needs an accurate run (accurate=True): the material's spread is "
            "carried through the accurate solution's sensitivities");
    }
    const std::shared_ptr<const Material>& material = run.inputs.material.material;
    // A missing material and a material without an uncertainty table both end in an empty
    // covariance. The message below tells the two apart, because the remedy differs.
    const std::optional<ParameterCovariance> covariance =
        material ? MaterialCovariance(*material) : std::nullopt;
    if (!covariance) {
        throw py::value_error(
            material ? "the material gives no [uncertainty]: fit it with vellmar-fit to get one"
                     : "uncertainty() needs a material with an [uncertainty] table: the five "
                       "Sutterby fields carry none");
    }
    // Declared outside the block so that it can be filled without the interpreter lock and
    // converted with it held: ToPython creates Python objects and must not run inside the block.
    JsonValue summary;
    {
        py::gil_scoped_release release;
        summary = UncertaintySummary(PropagateUncertainty(run, *covariance));
    }
    return ToPython(summary);
}

// Checks the unit name first, so a misspelt name is reported even for a result that could not give
// a headline anyway. Then come the law and the design quantities, the latter with the reason
// stored when they could not be computed.
std::string Headline(const RunResult& held, const std::string& unitsName) {
    const CaseResult& run = held.result;
    const std::optional<UnitSystem> units = UnitSystemNamed(unitsName);
    if (!units) {
        throw py::value_error("units must be \"cgs\", \"si\" or \"plant\", not \"" + unitsName +
                              "\"");
    }
    if (!run.law) {
        throw py::value_error(
            "headline() needs the material's law, which a result pickled by an older vellmar "
            "does not carry");
    }
    if (!run.design) {
        throw ComputationError(run.designFailure);
    }
    // From the full solution vellmar-run takes its design quantities from.
    return HeadlineText(HeadlineItems(CaseOutlet(run), *run.design), *units, UnitsDisplay);
}

// Takes the two outlet values by position, the pressure drop at 0 and the exit bulk temperature at
// 1, so it depends on the order OutletItems returns them in. It tests neither law nor design
// quantities, so a result that lacks them can still be printed. A grid of 40 layers and 200
// divisions shows as 40x200.
std::string Repr(const RunResult& held) {
    const CaseResult& run = held.result;
    const std::vector<HeadlineItem> outlet = OutletItems(CaseOutlet(run));
    const RunParameters& p = run.parameters;
    return "<vellmar.Result " + SolutionName(run) + " " + std::to_string(p.NumLayers) + "x" +
           std::to_string(p.NumLengthDivisions) + ": pressure drop " +
           HeadlineValueText(outlet[0], UnitSystem::Cgs, CgsDisplay) + ", exit bulk " +
           HeadlineValueText(outlet[1], UnitSystem::Cgs, CgsDisplay) + ">";
}

//! Writes the result file of `run` to `path` (a relative path resolves against the current
//! directory), replaced whole (see files/OutputFile.h): an earlier file stays as it was
//! unless the new one is complete. Throws FileOpenFailed, with the system's error number,
//! when the file cannot be written or put in place; for a path that is no regular file (a
//! FIFO, a device) with that reason as its message and error number 0.
void WriteResultFile(const RunResult& run, const std::string& path) {
    // The whole text before the file is touched.
    const std::string text = ResultFileText(run.result, run.separator);
    // Opening and writing are guarded separately because they report differently. If an exception
    // leaves the function before Commit, the new text has not been put in place of an earlier
    // file.
    ReplacedFile file;
    try {
        file.Open(path);
    } catch (const OutputFileError& e) {
        // A nonzero error number comes from the system, and the general message is used with it.
        // Zero means there is no system error to report, so the exception's own text has to carry
        // the reason.
        throw FileOpenFailed(e.Error() != 0 ? std::string(FileCanNotOpenMessage) : e.what(),
                             e.Error());
    }
    try {
        file.Write(text);
        // Puts the finished text in place of the old file, so it has to be the last step. It sits
        // inside the try block because this step can fail as well as the writing.
        file.Commit();
    } catch (const OutputFileError& e) {
        throw FileOpenFailed(std::string(CanNotWriteResultMessage), e.Error());
    }
}

// The path is turned into a C++ string before the lambda is made, so the lambda works on C++
// values and needs no Python object. The original object is still passed on beside it.
void Write(const RunResult& run, py::handle path) {
    const std::string fileName = FileSystemPath(path);
    WriteWithoutLock(path, [&] { WriteResultFile(run, fileName); });
}

// Returns a reference into the RunResult that the Python object owns. It stays valid only while
// that object lives, so callers use it within one call or tie what they build from it to self.
const CaseResult& Of(py::handle self) {
    return self.cast<const RunResult&>().result;
}

// Makes a view and no copy, so the vector must belong to the result that self holds; a temporary
// would leave the array pointing at freed memory. Passing self names the object that has to
// outlive the array.
py::array StationArray(py::handle self, const std::vector<double>& values) {
    return ReadOnlyView(self, values.data(), {static_cast<py::ssize_t>(values.size())});
}

// The shape is stations first, then nodes, so one row is the profile at one station. The product
// has to equal the vector's length: 11 stations of 21 nodes need 231 values.
py::array FieldArray(py::handle self, const std::vector<double>& values) {
    const FlowSolution& out = Of(self).output;
    return ReadOnlyView(
        self, values.data(),
        {static_cast<py::ssize_t>(out.StationCount()), static_cast<py::ssize_t>(out.NodeCount())});
}

//! An error-estimate array of an accurate run, None for the standard solution.
py::object EstimateArray(py::handle self, const std::vector<double> AccurateEstimates::*member) {
    const CaseResult& run = Of(self);
    if (!run.accurate) {
        return py::none();
    }
    return StationArray(self, (*run.accurate).*member);
}

//! The tolerance keyword, for the texts and messages of FieldText.
const RunKeyword& ToleranceKeyword() {
    // The tolerance is not in the keyword table, so it gets an entry of its own here. That lets
    // FieldText treat it like the others. It is built once and returned by reference.
    static const RunKeyword keyword{"tolerance", InputField{},
                                    false,       "relative tolerance of the accurate solution",
                                    "-",         DefaultTolerance};
    return keyword;
}

//! The checked tolerance of an accurate run: read from its text as vellmar-run reads
//! --tolerance, so that the messages are the same.
AccurateOptions AccurateOptionsOf(py::handle tolerance, char separator) {
    // A number is first turned into text and then parsed, so numbers and texts pass through the
    // same range check. A refused value leaves reading.value empty and the reason in
    // reading.message.
    const ToleranceReading reading =
        ReadTolerance(FieldText(tolerance, ToleranceKeyword()), separator);
    if (!reading.value) {
        throw py::value_error(reading.message);
    }
    AccurateOptions options;
    options.tolerance = *reading.value;
    return options;
}

}  // namespace

// Declared ahead of its definition because Run calls it. The declaration has to stand outside the
// unnamed namespace: inside, it would name a different function, local to this source file.
Case PrepareRun(std::span<const py::object> values, const py::object& material, bool accurate,
                const py::object& tolerance, MaterialCache* materials, const KeywordsGiven& given,
                const py::object& caseFile, const py::object& sections);

namespace {

// Builds the case, computes it and hands the result to Python. Work that touches Python objects,
// such as reading the keywords and issuing the warning, is done before or after the block that
// releases the lock.
py::object Run(std::span<const py::object> values, const py::object& material, bool accurate,
               const py::object& tolerance, const KeywordsGiven& given, const py::object& caseFile,
               const py::object& sections) {
    const Case c =
        PrepareRun(values, material, accurate, tolerance, nullptr, given, caseFile, sections);
    // Held by unique_ptr so that the cast at the end passes ownership to Python without copying
    // the arrays, and so that an exception on the way frees the result.
    auto run = std::make_unique<RunResult>();
    run->separator = ModuleSeparator();
    // An accurate run can take long: a Ctrl-C stops it between two steps.
    InterruptPoll interrupt;
    CaseRunOptions options;
    // The window fixes its material fields; keywords can hold any value.
    options.materialFieldNames = kMaterialKeywords;
    // Only the accurate solution gets the callback, so a standard run goes on to its end before a
    // Ctrl-C is noticed.
    if (c.solution.kind == SolutionKind::Accurate) {
        options.progress = interrupt.Callback();
    }
    try {
        // The release ends with the try block. When RunCase throws, the lock is taken again during
        // unwinding, before a handler runs, so the handler below may use Python objects.
        py::gil_scoped_release release;
        run->result = RunCase(c, options);
    } catch (const RunCancelled&) {
        // A cancellation that did not come from the poll is not a keyboard interrupt, so it is
        // passed on unchanged and not reported as one.
        if (!interrupt.Raised()) {
            throw;
        }
        // The last progress seen gives the position for the message. The percentage is cut and not
        // rounded, and rounds are counted from zero inside: a fraction of 0.376 in round 0 reads
        // as 37 % of refinement round 1.
        const AccurateProgress& last = interrupt.Last();
        interrupt.Raise("vellmar.run stopped the accurate solution at " +
                        std::to_string(static_cast<int>(100.0 * last.fraction)) +
                        " % of its refinement round " + std::to_string(last.round + 1));
    }
    // One Python warning a run, however many the run has: each is one line of it.
    if (!run->result.warnings.empty()) {
        std::string text;
        for (const std::string& warning : run->result.warnings) {
            text += (text.empty() ? "" : "\n") + warning;
        }
        // Stack level 2 attributes the warning to the caller of the Python function that called
        // in, not to that function itself. The return value is nonzero when a warnings filter
        // turns the warning into an exception; the result is then dropped and the exception
        // raised.
        if (PyErr_WarnEx(RunWarningType().ptr(), text.c_str(), 2) != 0) {
            throw py::error_already_set();
        }
    }
    return py::cast(std::move(run));
}

}  // namespace

namespace {

// Shared by ApplyCase and PrepareRun, so that the same mistake reads the same with and without a
// case file.
const char* const kToleranceWithoutAccurate =
    "tolerance needs accurate=True: the standard solution has no "
    "tolerance";

//! The material keywords, which a case file's material replaces.
bool IsMaterialKeyword(const RunKeyword& keyword) {
    // Relies on Edit7 to Edit11 being consecutive in the enumeration and on no other field lying
    // between them. They are the same five fields that PrepareRun fills from a Sutterby material.
    return keyword.field >= InputField::Edit7 && keyword.field <= InputField::Edit11;
}

//! A material file's path as the saved case names it: absolute, so that a case saved from
//! another directory still finds it.
std::string AbsolutePath(const std::string& path) {
    std::error_code ec;
    // Uses the form that reports through an error code, so a current directory that cannot be read
    // gives back the path as it was and does not raise. The tidying works on the text alone: from
    // /work, ../m/a.toml becomes /m/a.toml, without asking whether the file exists.
    const std::filesystem::path absolute = std::filesystem::absolute(path, ec);
    return ec ? path : absolute.lexically_normal().string();
}

//! What a case file gives a call of vellmar.run: its texts under the keywords given.
struct CaseGiven {
    // At most one of materialPath and material below is set. Both stay empty when the call passed
    // its own material, which then stands in place of the case's.
    InputTexts texts;
    bool densityGiven = false;
    bool accurate = false;
    std::optional<std::string> tolerance;
    std::optional<std::string> materialPath;  // a material file the case names
    std::optional<Material> material;         // a material the case embeds
    std::optional<std::string> summary;
    std::array<bool, InputFieldCount> fromCase{};  // the fields the case file gave
    FlowPath sections;                             // the case's flow path, if it gives one
};

// Presents the call to ApplyCaseFile as a command line on which the given keywords are the
// options, so that case file and options are merged by one set of rules. The merged state is then
// copied out of the command into a CaseGiven.
CaseGiven ApplyCase(const py::object& caseFile, InputTexts texts, const py::object& material,
                    bool accurate, const py::object& tolerance, const KeywordsGiven& given) {
    const char separator = ModuleSeparator();
    const std::vector<RunKeyword>& keywords = RunKeywords();
    CommandLine command;
    command.texts = std::move(texts);
    for (std::size_t k = 0; k < keywords.size(); ++k) {
        // Two numberings meet here: given.Field counts along the keyword table, while
        // command.given is indexed by the window field. The table entry's field member translates
        // one into the other.
        command.given[static_cast<std::size_t>(keywords[k].field)] = given.Field(k);
    }
    // FindRunKeyword returns a pointer into the keyword table, so subtracting the table's start
    // gives the keyword's index. This holds only because the name is in the table; a null pointer
    // would make the difference meaningless.
    command.densityGiven =
        given.Field(static_cast<std::size_t>(FindRunKeyword("density") - keywords.data()));
    command.caseFile = FileSystemPath(caseFile);
    command.accurate = accurate;
    if (!material.is_none()) {
        command.material = std::string();  // the keyword's material replaces the case's
    }
    // The tolerance is passed on only when the caller gave one. Handing over the default as well
    // would make it look like an option and override the tolerance of the case file.
    if (given.tolerance) {
        command.tolerance = FieldText(tolerance, ToleranceKeyword());
    }
    CaseFile file;
    {
        // The separator was fetched earlier, with the lock held. Inside the block only the file is
        // read, into a C++ value.
        py::gil_scoped_release release;
        file = ReadCaseFile(*command.caseFile, separator);
    }
    // Catches a contradiction: the case's material would overwrite, for example, an eta0 the
    // caller typed. It is tested against the keywords given and not their values, so even a value
    // equal to the default is refused.
    if ((file.materialPath || file.material) && material.is_none()) {
        for (std::size_t k = 0; k < keywords.size(); ++k) {
            if (given.Field(k) && IsMaterialKeyword(keywords[k])) {
                throw py::value_error(keywords[k].name +
                                      " cannot be combined with the material of case file '" +
                                      file.file + "': pass material= to replace it");
            }
        }
    }
    // Receives a material written inside the case file itself. It stays empty when the case names
    // a material file, whose path then arrives in command.material.
    std::optional<Material> embedded;
    const CaseOutcome outcome = ApplyCaseFile(command, std::move(file), embedded, separator);
    // The usage error for a tolerance without an accurate run is caught before the general one, so
    // that the message speaks of accurate=True, as a Python caller writes it.
    if (outcome.status == ExitStatus::Usage && command.tolerance && !command.accurate) {
        throw py::value_error(kToleranceWithoutAccurate);
    }
    if (outcome.status != ExitStatus::Completed) {
        throw py::value_error(outcome.message);
    }
    CaseGiven run;
    run.texts = std::move(command.texts);
    run.densityGiven = command.densityGiven;
    run.accurate = command.accurate;
    run.tolerance = command.tolerance;
    // given.accurate tells a typed accurate=False from the default, which has the same value.
    // Without it, a case that asks for the accurate solution could not get it unless the keyword
    // was repeated.
    if (given.accurate && !accurate) {
        // accurate=False asks for the standard solution of an accurate case.
        run.accurate = false;
        // The case's own tolerance goes with the accurate solution that was switched off. One the
        // caller typed is kept, so that PrepareRun refuses the combination instead of ignoring it.
        if (!given.tolerance) {
            run.tolerance.reset();
        }
    }
    if (material.is_none()) {
        if (embedded) {
            run.material = std::move(embedded);
        } else if (command.material) {
            run.materialPath = command.material;
        }
    }
    run.summary = command.summary;
    run.fromCase = command.fromCase;
    run.sections = std::move(command.sections);
    return run;
}

}  // namespace

// Merges its sources in order: tolerance and case file, then material, thermal data and material
// fields, then unit conversion and parsing. Values stay texts until the end, so keywords, case
// file and material pass through one conversion. A null materials means there is no cache.
Case PrepareRun(std::span<const py::object> values, const py::object& material, bool accurate,
                const py::object& tolerance, MaterialCache* materials, const KeywordsGiven& given,
                const py::object& caseFile, const py::object& sectionsObject) {
    const char separator = ModuleSeparator();
    // The path's bores, lengths and walls are its sections' own, as in a case file.
    FlowPath keywordPath;
    if (!sectionsObject.is_none()) {
        for (const char* name : {"tube_diameter", "tube_length", "wall_temperature"}) {
            const std::size_t k =
                static_cast<std::size_t>(FindRunKeyword(name) - RunKeywords().data());
            // Asks whether the keyword was typed, not what it holds, because the values list has
            // defaults for these three as well and a default must not count as a conflict.
            if (given.Field(k)) {
                throw py::value_error(std::string(name) +
                                      " cannot be given with sections=: the sections give the "
                                      "flow path's bores, lengths and walls");
            }
        }
        // Read before the case file, so a faulty sections argument is reported first. The path is
        // set aside and put into the case at the end.
        keywordPath = SectionsOf(sectionsObject);
    }
    InputTexts texts;
    std::optional<AccurateOptions> accurateOptions;
    std::optional<std::string> materialPath;  // the material file read, absolute
    std::optional<std::string> summary;       // a case file's summary name
    FlowPath sections;                        // a case file's flow path
    // A mass flow rate can be converted only with a known density, so this notes whether one came
    // from somewhere other than the default. A case file or a material can still turn it on below.
    bool densityGiven =
        given.Field(static_cast<std::size_t>(FindRunKeyword("density") - RunKeywords().data()));
    std::shared_ptr<const Material> fluid;
    py::object materialObject = material;
    std::array<bool, InputFieldCount> caseFields{};  // the fields a case file gave
    if (caseFile.is_none()) {
        if (accurate) {
            // As on the command line, the tolerance is checked before the fields.
            accurateOptions = AccurateOptionsOf(tolerance, separator);
        } else if (!PyFloat_Check(tolerance.ptr()) ||
                   tolerance.cast<double>() != DefaultTolerance) {
            // A tolerance the standard march would silently ignore is a mistake worth a word.
            throw py::value_error(kToleranceWithoutAccurate);
        }
        // The values hold defaults for the keywords not given, so there is a text for each field
        // even without a case file.
        texts = RunTexts(values);
    } else {
        CaseGiven fromCase =
            ApplyCase(caseFile, RunTexts(values), material, accurate, tolerance, given);
        // Whether the run is accurate now comes from the merged case, which may have switched it
        // on. Its tolerance is a text and is checked in the same way as the keyword's; without one
        // the default is used.
        if (fromCase.accurate) {
            accurateOptions = fromCase.tolerance
                                  ? AccurateOptionsOf(py::str(*fromCase.tolerance), separator)
                                  : AccurateOptionsOf(py::float_(DefaultTolerance), separator);
        } else if (fromCase.tolerance) {
            throw py::value_error(kToleranceWithoutAccurate);
        }
        texts = std::move(fromCase.texts);
        densityGiven = fromCase.densityGiven;
        caseFields = fromCase.fromCase;
        summary = std::move(fromCase.summary);
        sections = std::move(fromCase.sections);
        // An embedded material is ready to use, so fluid is set and the reading below is skipped.
        // A path is instead put in place of the material argument, so that it is read just as if
        // the caller had passed it.
        if (fromCase.material) {
            fluid = std::make_shared<const Material>(std::move(*fromCase.material));
        } else if (fromCase.materialPath) {
            materialObject = py::str(*fromCase.materialPath);
        }
    }
    if (!materialObject.is_none() && !fluid) {
        if (materials != nullptr) {
            // Keyed by the identity of the Python object, so repeated calls with the same object
            // share one Material and its file is read once. The slot is taken by reference; if
            // MaterialOf throws it stays empty, and the next call tries again.
            std::shared_ptr<const Material>& cached = (*materials)[materialObject.ptr()];
            if (!cached) {
                cached = std::make_shared<const Material>(MaterialOf(materialObject));
            }
            fluid = cached;
        } else {
            fluid = std::make_shared<const Material>(MaterialOf(materialObject));
        }
        // A path is recorded only when the caller passed one. A Material or Law object leaves
        // materialPath empty, which makes SaveCase write the material itself into the case.
        if (PyUnicode_Check(materialObject.ptr()) || PyBytes_Check(materialObject.ptr()) ||
            py::hasattr(materialObject, "__fspath__")) {
            // The file read: a library name's file in the library, else the path given.
            std::string read = fluid->file;
            if (read.empty()) {
                read = FileSystemPath(materialObject);
            }
            materialPath = AbsolutePath(read);
        }
    }
    if (fluid) {
        // The material's thermal data fill the fields no keyword and no case file gives.
        const struct {
            InputField field;
            const char* keyword;
            const std::optional<ThermalProperty>& property;
        } thermal[] = {{InputField::Edit12, "density", fluid->thermal.density},
                       {InputField::Edit13, "specific_heat", fluid->thermal.specificHeat},
                       {InputField::Edit14, "thermal_conductivity", fluid->thermal.conductivity}};
        for (const auto& [field, keyword, property] : thermal) {
            const std::size_t k =
                static_cast<std::size_t>(FindRunKeyword(keyword) - RunKeywords().data());
            // Sets the precedence: a keyword that was given wins, then the case file, then the
            // material, and the default remains when none of them has a value. The two tests use
            // different indices, the keyword's place in the table and the window field.
            if (!property || given.Field(k) || caseFields[static_cast<std::size_t>(field)]) {
                continue;
            }
            // The number is written with a point and then given the locale's separator, since the
            // fields are parsed with it: with a comma as separator, 0.18 becomes 0,18.
            std::string text = RoundTripText(property->value);
            std::replace(text.begin(), text.end(), '.', separator);
            texts[field] = text;
            // A density from the material counts as given, which is why this loop has to come
            // before the unit conversion. Otherwise a flow rate in kg/h would be refused although
            // the density is known.
            densityGiven = densityGiven || field == InputField::Edit12;
        }
    }
    if (fluid) {
        // A Sutterby material fills the window's five material fields, so that the run is the
        // one the window makes of them; another law needs the accurate solution, which takes
        // any law.
        if (fluid->law && fluid->law->Name() == "sutterby") {
            // The array follows the order Edit7 to Edit11 listed below, since the two are matched
            // by index. These texts replace what the fields held, including values given as
            // keywords.
            const std::array<std::string, 5> five = SutterbyFieldTexts(*fluid, separator);
            constexpr std::array<InputField, 5> fields = {InputField::Edit7, InputField::Edit8,
                                                          InputField::Edit9, InputField::Edit10,
                                                          InputField::Edit11};
            for (std::size_t i = 0; i < fields.size(); ++i) {
                texts[fields[i]] = five[i];
            }
        } else if (!accurateOptions) {
            // A vellmar.Law is a material without a file.
            const std::string what =
                fluid->file.empty()
                    ? std::string("the material law")
                    : "material " + py::repr(py::str(fluid->file)).cast<std::string>();
            // Only the accurate solution can take a law that the five fields do not express, so
            // the call stops here. A material without a law lands here too and is called unknown,
            // which is why the pointer is tested before the name is read.
            throw py::value_error(what + " follows the " +
                                  (fluid->law ? fluid->law->Name() : std::string("unknown")) +
                                  " law, which only the accurate solution runs: pass "
                                  "accurate=True");
        }
    }
    // A value written with its unit runs as the field text of the same value.
    ConvertKeywordQuantities(texts, densityGiven);
    // Every conversion before any check, as the window converts.
    RunParameters params;
    // Parsing all fields in one go gives one general message for a text that is not a number.
    // Range checks come later, so a badly written field is reported before a value out of range.
    if (!ReadRunParameters(texts, params, separator)) {
        throw CaseRejected(std::string(InputNotCorrectMessage));
    }
    Case c = CaseOf(params);
    if (accurateOptions) {
        // Without this the case keeps the solution that CaseOf gives it. Kind and tolerance are
        // set together, since the tolerance belongs to the accurate solution.
        c.solution = {SolutionKind::Accurate, accurateOptions->tolerance};
    }
    // The material and its path are moved out here, so code that still needs them has to stay
    // above. The case keeps both: the material for the run, the path for a case saved later.
    c.material.material = std::move(fluid);
    c.material.file = std::move(materialPath);
    c.output.summaryFile = std::move(summary);
    c.sections = std::move(sections);
    if (!sectionsObject.is_none()) {
        c.sections = std::move(keywordPath);  // in place of a case file's path
    }
    return c;
}

namespace {

//! vellmar.run's keywords as given (the defaults left out): each checked against the
//! signature, the rest at their defaults.
//! vellmar.run's keywords read into the arguments of PrepareRun; `function` names the caller
//! in the TypeError for a keyword it does not take.
struct RunCall {
    // One value for each entry of the keyword table, in table order. given.fields runs parallel to
    // it and tells a typed value from a default, which the value alone cannot show.
    std::vector<py::object> values;
    py::object material = py::none();
    bool accurate = false;
    py::object tolerance = py::float_(DefaultTolerance);
    KeywordsGiven given;
    py::object caseFile = py::none();
    py::object sections = py::none();
};

// Works in two passes: the table fills the defaults, then the dictionary's entries overwrite them
// and set their flags. An unknown name raises before anything is computed.
RunCall ReadRunCall(const py::dict& keywords, const std::string& function) {
    const std::vector<RunKeyword>& table = RunKeywords();
    RunCall call;
    call.given.fields.assign(table.size(), false);
    for (const RunKeyword& keyword : table) {
        // Defaults have the Python type a caller would use, so that they turn into text the same
        // way: a count of 40 becomes the integer 40 and is not written as a real number.
        call.values.push_back(
            keyword.count ? py::object(py::int_(static_cast<long long>(keyword.defaultValue)))
                          : py::object(py::float_(keyword.defaultValue)));
    }
    for (const auto& [key, value] : keywords) {
        const std::string name = py::str(key);
        if (const RunKeyword* keyword = FindRunKeyword(name)) {
            // The found pointer lies inside the table, so the distance from its start is the index
            // shared by values and given.fields.
            const auto k = static_cast<std::size_t>(keyword - table.data());
            // Iterating a dictionary yields borrowed handles. Taking a reference of its own keeps
            // the value alive in the call, whatever happens to the dictionary.
            call.values[k] = py::reinterpret_borrow<py::object>(value);
            call.given.fields[k] = true;
        } else if (name == "material") {
            call.material = py::reinterpret_borrow<py::object>(value);
        } else if (name == "accurate") {
            // The flag is noted next to the value because accurate=False has a meaning beside a
            // case file that differs from leaving the keyword out.
            call.accurate = value.cast<bool>();
            call.given.accurate = true;
        } else if (name == "tolerance") {
            call.tolerance = py::reinterpret_borrow<py::object>(value);
            call.given.tolerance = true;
        } else if (name == "case") {
            // No flag is needed for the case file or for the sections below: None is the default
            // of both and means the same as not passing them.
            call.caseFile = py::reinterpret_borrow<py::object>(value);
        } else if (name == "sections") {
            call.sections = py::reinterpret_borrow<py::object>(value);
        } else {
            throw py::type_error(function + "() got an unexpected keyword argument '" + name + "'");
        }
    }
    return call;
}

// Entry point behind the module's _run. It names the caller "run", so that a TypeError speaks of
// the public function and not of the internal one.
py::object RunKeywordsCall(const py::dict& keywords) {
    const RunCall call = ReadRunCall(keywords, "run");
    return Run(call.values, call.material, call.accurate, call.tolerance, call.given, call.caseFile,
               call.sections);
}

//! Writes the case `run` ran to `path` as a case file that runs again to the same result.
void SaveCase(const RunResult& held, py::handle path) {
    const CaseResult& run = held.result;
    const std::string fileName = FileSystemPath(path);
    // A material read from a file is named by its path; one given as an object (a Material,
    // a Law, a case file's [material] table) is written into the case.
    std::shared_ptr<const Material> material =
        run.inputs.material.file ? nullptr : run.inputs.material.material;
    // Reached only when neither an object nor a path describes the fluid. With the law of the five
    // fields nothing more is needed, since the parameters hold its numbers.
    if (!material && !run.inputs.material.file && !run.fieldLaw) {
        // A material's own law without its file: written into the case as a material.
        if (!run.law) {
            throw py::value_error(
                "save_case() needs the material's law, which a result pickled by an older "
                "vellmar does not carry");
        }
        auto own = std::make_shared<Material>();
        own->law = run.law->Clone();
        material = std::move(own);
    }
    // Holds plain pointers into the result and to the local material, so both have to outlive the
    // write below. The shared pointer above is what keeps a newly made material alive until then.
    SavedCase saved;
    saved.params = &run.parameters;
    saved.materialPath = run.inputs.material.file;
    saved.material = material.get();
    // Taken from the presence of estimates, which also supply the tolerance, so a case marked
    // accurate is written together with the tolerance that its run used.
    saved.accurate = run.accurate.has_value();
    if (run.accurate) {
        saved.tolerance = run.accurate->tolerance;
    }
    saved.summary = run.inputs.output.summaryFile;
    saved.sections = &run.inputs.sections;
    WriteWithoutLock(path, [&] {
        // The text is complete before a file is opened, so an error while composing it leaves an
        // existing file alone. As in WriteResultFile, Commit puts the new file in place only after
        // the whole text is written.
        const std::string text = CaseFileText(saved, fileName);
        ReplacedFile file;
        file.Open(fileName);
        file.Write(text);
        file.Commit();
    });
}

}  // namespace

// Prepares a case for a function that answers a question with many runs. It reads the same
// keywords as vellmar.run, insists on the accurate solution and makes the checks of a run in
// advance.
Case QuestionCase(const py::dict& keywords, const py::object& caseFile,
                  const std::string& function) {
    RunCall call = ReadRunCall(keywords, function);
    // Only a typed accurate=False is refused. With the keyword left out, the value is false as
    // well, but the flag is not set, and the accurate solution is chosen below.
    if (call.given.accurate && !call.accurate) {
        throw py::value_error(function +
                              "() answers with the accurate solution, whose error estimates "
                              "carry through to the answer: accurate=False cannot be given");
    }
    call.accurate = true;
    // Passes true for accurate, so a tolerance is accepted and a material with any law can be
    // used. A null cache means the material is read for this call alone.
    Case c = PrepareRun(call.values, call.material, true, call.tolerance, nullptr, call.given,
                        caseFile, call.sections);
    c.solution.kind = SolutionKind::Accurate;
    // The checks of a run, before the question runs many cases: a refused case would only
    // refuse every one of them.
    const RunParameters params = ParametersOf(c);
    // Both checks are evaluated when the list is built, and the first message in it is the one
    // raised: the general parameter checks therefore take precedence over the physical ranges of
    // the material fields.
    for (const std::optional<std::string>& message :
         {CheckRunParameters(params), CheckMaterialFields(params, kMaterialKeywords)}) {
        if (message) {
            throw CaseRejected(*message);
        }
    }
    return c;
}

// Builds the docstring of vellmar.run. The list of numeric parameters comes from the keyword
// table, so names, defaults and units follow it; the texts for material, accurate, tolerance, case
// and sections are written out by hand and need editing when their behaviour changes.
std::string RunDoc() {
    std::string doc =
        "Runs one calculation and returns its Result.\n"
        "\n"
        "Every number reaches the calculation as the text of the window's field: a text\n"
        "(str) as it stands, an integer in decimal, a real number in the shortest form that\n"
        "reads back as the same number (the digits of repr), with the decimal separator of\n"
        "the environment's locale (see vellmar.decimal_separator). The window's conversion\n"
        "and its thirteen checks "
        "apply, with its messages.\n"
        "\n"
        "A str value may carry its unit instead: tube_diameter=\"4 mm\",\n"
        "flow_rate=\"20 kg/h\" (a mass flow rate, with density given), wall_temperature=\n"
        "\"573.15 K\", eta0=\"1.44e4 Pa.s\", thermal_conductivity=\"0.18 W/(m.K)\"; it is\n"
        "converted as vellmar-run converts its options, into the field text of the same value\n"
        "in the unit below, so the run and its result file are those of that value.\n"
        "\n"
        "Parameters (keyword only; units cm, s, gf, cal, degC)\n"
        "----------\n";
    for (const RunKeyword& keyword : RunKeywords()) {
        doc += keyword.name;
        doc += keyword.count ? " : int or str, default " : " : float or str, default ";
        // Counts are printed as whole numbers and the others as Python's repr, so that a default
        // reads as a caller would type it.
        doc += keyword.count ? std::to_string(static_cast<long long>(keyword.defaultValue))
                             : py::repr(py::float_(keyword.defaultValue)).cast<std::string>();
        doc += "\n    ";
        std::string description = keyword.description;
        // Capitalises the first letter, so each description in the table must be non-empty. The
        // cast to unsigned char is needed because toupper is undefined for negative char values.
        description[0] =
            static_cast<char>(std::toupper(static_cast<unsigned char>(description[0])));
        doc += description;
        doc += " [" + keyword.unit + "].\n";
    }
    doc +=
        "material : None, str, os.PathLike, vellmar.Material or vellmar.Law\n"
        "    The fluid, as a material file's path, a Material or a Law. A Sutterby material\n"
        "    replaces eta0, sutterby_a, sutterby_b, shift_aa and shift_bb with its values\n"
        "    (the run is the one of those five fields); a material of another law needs\n"
        "    accurate=True. The Result keeps the law (Result.law) and pickles with it.\n"
        "accurate : bool, default False\n"
        "    Run the accurate solution (vellmar-run --accurate): the same model solved to\n"
        "    the tolerance, sampled on the same grid, with error estimates\n"
        "    (Result.pressure_drop_error and the like).\n"
        "tolerance : float or str, default 1e-05\n"
        "    Requested relative accuracy of the accurate solution [-], between 1e-09 and\n"
        "    0.01; read and checked as vellmar-run --tolerance, before the fields. Only\n"
        "    with accurate=True.\n"
        "case : None, str or os.PathLike, default None\n"
        "    A case file (TOML, as vellmar-run --case reads it): its values stand where a\n"
        "    keyword is not given, the keywords given override them; its material (a file or\n"
        "    a [material] table) gives the fluid unless material= replaces it, and its\n"
        "    solution = \"accurate\" runs the accurate solution unless accurate=False is\n"
        "    given. Result.save_case writes the case that ran.\n"
        "sections : None or list of dict, default None\n"
        "    A flow path of sections in series (accurate=True), in place of the one tube and\n"
        "    its wall: each dict has the keys of a case file's [[section]] table, length,\n"
        "    diameter (or diameter_in and diameter_out for a taper), wall (\"temperature\",\n"
        "    the default, \"adiabatic\", \"heat_flux\" or \"heat_transfer\") and what the\n"
        "    wall needs (wall_temperature; heat_flux, into the melt; heat_transfer_coefficient\n"
        "    and ambient_temperature), and optionally entry_loss, a pressure lost at the\n"
        "    section's entry that the model does not compute; each value a number in the\n"
        "    units above or a text with its unit, as a case file takes it (\"40 mm\",\n"
        "    \"240 degC\", \"10 W/(m2.K)\", \"0.5 bar\"). Replaces a case file's sections;\n"
        "    tube_diameter, tube_length and wall_temperature cannot be given with it. A\n"
        "    refusal names the section and key: 'sections[1].diameter: must be greater\n"
        "    than 0'. Result.sections() gives the numbers per section.\n"
        "\n"
        "Returns\n"
        "-------\n"
        "Result\n"
        "\n"
        "Raises\n"
        "------\n"
        "ValueError\n"
        "    An input the window would refuse, with the window's message, for example\n"
        "    'Value of Flow Rate is not correct' or 'Input value is not correct!'; a\n"
        "    tolerance out of range or not a number, with vellmar-run's message; a\n"
        "    tolerance without accurate=True; a non-Sutterby material without accurate=True;\n"
        "    a material field outside its physical range, naming the keyword, the value and\n"
        "    the range ('eta0 -1 is out of its physical range 0 < eta0'); a value with a unit\n"
        "    of another quantity or an unknown unit, naming the keyword ('tube_diameter:\n"
        "    \"4 bar\": \"bar\" is a unit of pressure (M L^-1 T^-2), not of length (L)'); a\n"
        "    mass flow rate without density; a material keyword beside a case file's\n"
        "    material.\n"
        "vellmar.CaseError\n"
        "    A case file that cannot be read or used (a ValueError naming file, line and\n"
        "    key, with the attributes file, line and key).\n"
        "\n"
        "Warns\n"
        "-----\n"
        "vellmar.RunWarning\n"
        "    Once a run, when the numbers leave the model's assumptions or the answer is\n"
        "    rough (Result.warnings lists each).\n"
        "vellmar.MaterialError\n"
        "    A material file that cannot be read (a ValueError naming file, line and key).\n"
        "TypeError\n"
        "    A value that is neither a number nor a text.\n"
        "vellmar.ComputationError\n"
        "    A floating-point fault or an iteration that did not converge; the message names\n"
        "    the station.\n"
        "\n"
        "The calculation runs without the interpreter's lock: threads running vellmar.run\n"
        "use every core.\n";
    return doc;
}

void BindResult(py::module_& module) {
    // The call returns a new reference, which is taken over as it is; borrowing it would leave one
    // count too many. The class has to exist before the first run, since Run passes it to
    // PyErr_WarnEx.
    RunWarningStorage() = py::reinterpret_steal<py::object>(
        PyErr_NewExceptionWithDoc("vellmar.RunWarning",
                                  "What vellmar.run warns of: the model's assumptions break "
                                  "down or the answer is rough (see Result.warnings).",
                                  PyExc_UserWarning, nullptr));
    // A null pointer means that creating the class failed and Python's error is already set.
    // Throwing here passes that error on as the reason why the import fails.
    if (!RunWarningStorage()) {
        throw py::error_already_set();
    }
    module.attr("RunWarning") = RunWarningStorage();
    py::class_<RunResult>(module, "Result",
                          R"doc(The result of one run: every radial node at every axial station.

Arrays are read-only numpy arrays of float64 that share the result's memory:

z : (stations,)
    Axial position of each station, the inlet (0) first, the outlet last [cm].
r : (nodes,)
    Radius of each node, the axis (0) first, the wall last [cm].
temperature : (stations, nodes)
    Temperature [degC].
velocity : (stations, nodes)
    Axial velocity [cm/s]; 0 at the wall.
pressure_drop : (stations,)
    Pressure drop from the inlet [gf/cm2].
bulk_temperature : (stations,)
    Flow-weighted (mixing-cup) mean temperature [degC].

write(path) writes the result file, byte for byte what vellmar-run writes for the same
inputs; summary() gives the numbers as a dict. Results pickle, with their error estimates and
their law, so process pools and Dask carry them.)doc")
        .def_property_readonly(
            "z", [](py::handle self) { return StationArray(self, Of(self).output.Z); },
            "Axial position of each station, inlet first [cm]; shape (stations,).")
        .def_property_readonly(
            "r", [](py::handle self) { return StationArray(self, Of(self).output.Radius); },
            "Radius of each node, axis first, wall last [cm]; shape (nodes,).")
        .def_property_readonly(
            "temperature", [](py::handle self) { return FieldArray(self, Of(self).output.Temp); },
            "Temperature at every node of every station [degC]; shape (stations, nodes).")
        .def_property_readonly(
            "velocity", [](py::handle self) { return FieldArray(self, Of(self).output.Velocity); },
            "Axial velocity at every node of every station [cm/s]; shape (stations, nodes).")
        .def_property_readonly(
            "pressure_drop",
            [](py::handle self) { return StationArray(self, Of(self).output.PressureDrop); },
            "Pressure drop from the inlet to each station [gf/cm2]; shape (stations,).")
        .def_property_readonly(
            "bulk_temperature",
            [](py::handle self) { return StationArray(self, Of(self).output.BulkTemp); },
            "Flow-weighted (mixing-cup) mean temperature of each station [degC]; shape "
            "(stations,).")
        .def_property_readonly(
            "pressure_drop_error",
            [](py::handle self) { return EstimateArray(self, &AccurateEstimates::pressureDrop); },
            "Error estimate of pressure_drop at each station [gf/cm2]; shape (stations,); None\n"
            "for the standard solution.")
        .def_property_readonly(
            "bulk_temperature_error",
            [](py::handle self) {
                return EstimateArray(self, &AccurateEstimates::bulkTemperature);
            },
            "Error estimate of bulk_temperature at each station [degC]; shape (stations,);\n"
            "None for the standard solution.")
        .def_property_readonly(
            "exit_temperature_error",
            [](py::handle self) {
                return EstimateArray(self, &AccurateEstimates::exitTemperature);
            },
            "Error estimate of the outlet temperature, temperature[-], at each node [degC];\n"
            "shape (nodes,); None for the standard solution.")
        .def_property_readonly(
            "exit_velocity_error",
            [](py::handle self) { return EstimateArray(self, &AccurateEstimates::exitVelocity); },
            "Error estimate of the outlet velocity, velocity[-], at each node [cm/s]; shape\n"
            "(nodes,); None for the standard solution.")
        .def_property_readonly(
            "tolerance",
            [](const RunResult& run) {
                // Read from the estimates and not from the inputs, so a standard result gives None
                // even though its case may hold a tolerance value.
                return run.result.accurate ? py::object(py::float_(run.result.accurate->tolerance))
                                           : py::none();
            },
            "The requested relative accuracy of the accurate solution [-]; None for the\n"
            "standard solution.")
        .def_property_readonly(
            "inputs", [](const RunResult& run) { return InputsDict(run.result.parameters); },
            "The fifteen inputs as converted, keyed as vellmar.run's keywords (units as there);\n"
            "vellmar.run(**result.inputs) runs the same case again.")
        .def_property_readonly(
            "law",
            [](const RunResult& run) -> py::object {
                // The handle made from it shares ownership of the law, so a Law object stays valid
                // in Python after its Result is gone.
                const std::shared_ptr<const ViscosityLaw>& law = run.result.law;
                return law ? py::cast(LawHandle{law}) : py::none();
            },
            "The viscosity law that produced the result, a vellmar.Law: the Sutterby law of\n"
            "the five fields, or a material's own law (None only for such a result pickled\n"
            "by an older vellmar, which did not carry the law).")
        .def_property_readonly(
            "solution", [](const RunResult& run) { return SolutionName(run.result); },
            "Which solution produced the result: 'standard' or 'accurate'.")
        .def_property_readonly(
            "decimal_separator", [](const RunResult& run) { return std::string(1, run.separator); },
            "The decimal separator the inputs were read with and write() writes with.")
        .def(
            "write", [](const RunResult& run, py::handle path) { Write(run, path); },
            py::arg("path"),
            R"doc(Writes the result file to path (str, bytes or os.PathLike; created or
truncated; a relative path resolves against the current directory): the input summary and
the tables, byte for byte what vellmar-run writes for the same inputs and locale.

Raises OSError (FileNotFoundError, PermissionError, ...) with the path when the file
cannot be written.)doc")
        .def(
            "save_case", [](const RunResult& run, py::handle path) { SaveCase(run, path); },
            py::arg("path"),
            R"doc(Writes the case that ran to path (str, bytes or os.PathLike; replaced whole) as a
case file: every input in the result file's units, as the number the run computed with, the
solution and its tolerance, and the material (its file's absolute path, or the material
itself as a [material] table), so that vellmar.run(case=path) and vellmar-run --case
path run to the same result (the same write() bytes).

Raises OSError (FileNotFoundError, PermissionError, ...) with the path when the file
cannot be written.)doc")
        .def("summary", &Summary,
             R"doc(The run's JSON summary as a dict: what json.load gives for the file that
vellmar-run --summary writes for the same inputs (but "output", None here: a result held in
memory names no file until it is written). Full precision, the result file's units:
{"solution": "standard", "units": {key: unit}, "inputs": {...},
 "exit": {"pressure_drop": gf/cm2, "bulk_temperature": degC,
          "profile": [{"r": cm, "temperature": degC, "velocity": cm/s}, ...]},
 "law": {...}, "stations": [...], "design": {...}}
with the outlet profile from the axis to the wall, the fluid's law, and the design
quantities per output station and for the run (an accurate run's from its full solution).)doc")
        .def("design", &Design,
             R"doc(The design quantities of the result, as a dict (units: cm, s, gf, cal, degC),
from the same full solution as summary(): the standard march's grid, or the accurate
solution's own finer grid, with the per-station arrays at the result's stations: max_temperature [degC] at max_temperature_z, max_temperature_r [cm];
convected_heat, wall_heat, dissipation, profile_reshaping_heat [cal/s];
energy_balance_error, model_energy_balance_error, dissipation_discrepancy [-] (None when
absent); streamline_radius [cm] and residence_time [s] arrays, min_residence_time and
mean_residence_time [s]; residence_time_distribution, the arrays (t [s], F [-]);
numbers: mean_velocity [cm/s], nominal_shear_rate [1/s], viscosity [gf.s/cm2],
shift_sensitivity, reynolds, peclet, graetz, brinkman, nahme [-]; stations: arrays per
station of z [cm], pressure_drop [gf/cm2], bulk_temperature [degC], flow_rate [cm3/s],
wall_shear_stress [gf/cm2], wall_shear_rate [1/s], max_temperature [degC],
max_temperature_radius [cm], wall_heat_flux [cal/(cm2.s)], wall_heat, dissipation and
dissipation_check [cal/s]. The fluid is the result's law (Result.law): the Sutterby law of
the five fields or a material's own law. Raises vellmar.ComputationError naming the place.)doc")
        .def_property_readonly(
            "warnings",
            [](const RunResult& run) {
                // Builds a new list on each access, so changing the returned list does not alter
                // the result or the warnings that get pickled with it.
                py::list warnings;
                for (const std::string& warning : run.result.warnings) {
                    warnings.append(warning);
                }
                return warnings;
            },
            "What the numbers say about the model's assumptions and the answer's accuracy, as\n"
            "vellmar-run prints them (a list of str, empty when there is nothing to say): a\n"
            "Reynolds number above 1, a Peclet number below 100, temperatures or wall shear\n"
            "rates beyond the ranges the material states, temperatures 1000 K beyond the wall's\n"
            "and the inlet's, a standard solution's energy balance closing worse than 5 %, an\n"
            "accurate solution's estimates above its tolerance. vellmar.run also issues them as\n"
            "one vellmar.RunWarning; the summary lists them under \"warnings\".")
        .def("headline", &Headline, py::arg("units") = "cgs",
             R"doc(The answer at a glance, as vellmar-run prints it after its completion line:
one line each for the pressure drop and the exit bulk temperature (with the error estimates
of the accurate solution), the largest temperature of the melt and where (the wall's own
temperature left out; "at the wall" when the melt is hottest against it), and the wall
shear rate and stress at the inlet and the outlet, every number with its unit: units="cgs"
the result file's (gf/cm2, degC, 1/s, cm), "si" (Pa, degC, 1/s, m) or "plant" (bar, degC,
1/s, mm), as vellmar-run --units prints them; any other name raises ValueError. Raises
vellmar.ComputationError naming the place when the design quantities cannot be computed.)doc")
        .def("sections", &Sections,
             R"doc(The numbers of each section of the flow path, entry first, as a list of dicts:
the summary's "sections" (summary()["sections"]), every number with its error estimate
beside it under the key with "_error" (0 for what is given), in the summary's units: start,
length, diameter_in, diameter_out [cm]; wall ("temperature", "adiabatic", "heat_flux" or
"heat_transfer") with wall_temperature [degC], heat_flux [cal/(cm2.s)] or
heat_transfer_coefficient [cal/(cm2.s.degC)] and ambient_temperature [degC] as the wall has
them; pressure_drop across the section [gf/cm2]; bulk_temperature_in and
bulk_temperature_out [degC]; wall_heat, the heat into the melt through its wall [cal/s];
max_temperature [degC]; and entry_loss [gf/cm2] for a section given one (in the stations'
pressure drops from its entry on, not in its own pressure_drop). A run of one tube is one
section. Needs an accurate run; raises ValueError otherwise.)doc")
        .def("uncertainty", &Uncertainty,
             R"doc(The material's uncertainty carried to the answer, as vellmar-run --uncertainty
gives it (the summary's "material_uncertainty"): for the pressure drop, the exit bulk
temperature and the largest melt temperature, the value, its standard deviation and 95 %
interval from the covariance the material file gives ([uncertainty], as vellmar-fit writes
it), the numerical error estimate beside it and which of the two dominates, in the result
file's units; with the parameters (under "logarithmic" those carried through in their
logarithms, as the fit determined them), the degrees of freedom, the coverage factor and
the forward solves it took. Needs an accurate run of a material with an [uncertainty] table;
raises ValueError otherwise.)doc")
        .def("__repr__", &Repr)
        .def("_repr_html_", &ResultHtml)
        .def("plot", &PlotResult, py::arg("ax") = py::none(),
             R"doc(Plots the pressure drop [gf/cm2] along the tube, z [cm], on ax (a matplotlib
Axes; a new figure's when None) and the bulk temperature [degC] on a second y axis (ax's
twin), an accurate run's error estimates as bands around both, and a flow path's joints
as dotted vertical lines at their z (labelled "joint"). Returns ax. Raises
ImportError naming the Debian package python3-matplotlib when matplotlib is missing.)doc")
        .def(py::pickle(&GetState, &SetState));

    // Takes the keywords as a single dictionary, so that ReadRunCall can tell the typed ones from
    // the defaults. With a separate argument for each keyword, a default filled in by the binding
    // would look the same as a typed value.
    module.def("_run", &RunKeywordsCall, py::arg("keywords"),
               "The compiled calculation behind vellmar.run, which documents it: the keywords "
               "given, as a dict.");
}

}  // namespace vellmar::python
