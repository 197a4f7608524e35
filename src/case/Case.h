#pragma once
// One case: every input of a run as a typed quantity in the model's own units (cgs, with
// gram-force for forces and the model's calorie for heat), whatever it was written in.
//
// A case is built from the window's field texts, from the options of vellmar-run, from a
// case file or from Python's keywords; the case runner (app/CaseRunner.h) solves it the
// same way for each of them. The field texts a user typed reach the case through the
// window's own conversion, so that a case made of texts holds exactly the doubles the
// window would have run.

#include <cstdint>
#include <memory>
#include <optional>
#include <string>

#include "material/Material.h"
#include "solver/FlowPath.h"
#include "solver/RunParameters.h"

namespace vellmar {

struct TubeInputs {
    double diameter = 0.0;  //!< inner diameter [cm]
    double length = 0.0;    //!< [cm]
};

struct FlowInputs {
    double volumetricFlowRate = 0.0;  //!< [cm³/s]
    //! The flow as given by mass, when it was: the volumetric rate above is this divided by
    //! the melt density, and a case given another density converts it again [g/s].
    std::optional<double> massFlowRate;
};

//! The Sutterby law of the window's five material fields.
struct SutterbyFields {
    double eta0 = 0.0;  //!< zero-shear viscosity [gf·s/cm²]
    double a = 0.0;     //!< exponent A [-]
    double b = 0.0;     //!< time constant B [s]
    double aa = 0.0;    //!< coefficient AA of 1/(T + 273) in the shift factor's exponent [K]
    double bb = 0.0;    //!< constant BB of the shift factor's exponent [-]
};

struct MaterialInputs {
    //! The law of the five fields; the run's law unless a material below gives its own. A
    //! Sutterby material writes its parameters here, so that the standard solution runs it.
    SutterbyFields fields;
    //! A material read from a file or embedded in a case file: its stated ranges are
    //! checked against the run, and a law other than Sutterby is the run's law (accurate
    //! solution only). Shared: a material does not change once read.
    std::shared_ptr<const Material> material;
    //! The material file it was read from, as the user named it; empty for an embedded one.
    std::optional<std::string> file;
};

struct ThermalInputs {
    double density = 0.0;              //!< [g/cm³]
    double specificHeat = 0.0;         //!< [cal/(g·℃)]
    double thermalConductivity = 0.0;  //!< [cal/(cm·s·℃)]
};

struct TemperatureInputs {
    double wall = 0.0;   //!< [℃]
    double inlet = 0.0;  //!< inlet temperature of the melt [℃]
};

enum class SolutionKind { Standard, Accurate };

struct SolutionInputs {
    SolutionKind kind = SolutionKind::Standard;
    double tolerance = 1e-5;  //!< relative accuracy of the accurate solution [-]
};

//! Where the answer is sampled and written.
struct OutputInputs {
    std::int32_t layers = 0;                 //!< radial layers of the result file, 2..100
    std::int32_t lengthDivisions = 0;        //!< axial steps of the result file, 2..1000
    std::string resultFile;                  //!< relative to the current directory
    std::optional<std::string> summaryFile;  //!< the JSON summary, when one is written
};

struct Case {
    TubeInputs tube;
    //! The flow path when the case gives one: sections in series, each with its own bore
    //! and wall (accurate solution). Empty: the one tube and wall of `tube` and
    //! `temperatures`.
    FlowPath sections;
    FlowInputs flow;
    MaterialInputs material;
    ThermalInputs thermal;
    TemperatureInputs temperatures;
    SolutionInputs solution;
    OutputInputs output;
};

//! The sixteen inputs of the window's run command that `c` holds.
RunParameters ParametersOf(const Case& c);

//! A case of the standard solution with the law of the five fields and `params`' inputs.
Case CaseOf(const RunParameters& params);

//! `c` with the sixteen inputs of `params` in place of its own; material, solution and
//! summary as they were.
Case WithParameters(Case c, const RunParameters& params);

}  // namespace vellmar
