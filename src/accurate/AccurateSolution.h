#pragma once
// The accurate solution: the same continuous model as the standard march, solved to a
// requested relative tolerance and reporting an estimate of its own error.
//
// Model (units of the result file: cm, s, gf, cal, ℃): at every z the flow is locally fully
// developed, so the shear stress is τ = G r / 2 exactly and the law gives the shear rate;
// G(z) makes the flow rate Q; the pressure drop is P(z) = ∫ G dz. The energy equation
// ρ c u ∂T/∂z = (k/r) ∂/∂r(r ∂T/∂r) + τ γ / 42723 is marched in z from T = Tin, with
// T = Tw on the wall for z > 0 and no axial conduction.
//
// The result is sampled on the user's grid (NumLengthDivisions + 1 equal stations,
// NumLayers + 1 equal radii), which no longer sets the accuracy, so that the standard
// result file and every reader of it work unchanged.

#include <functional>
#include <string>
#include <vector>

#include "laws/ViscosityLaw.h"
#include "solver/FlowPath.h"
#include "solver/FlowSolution.h"
#include "solver/RunParameters.h"
#include "solver/StationRecords.h"

namespace vellmar {

//! What one accurate solution may spend before it gives up with a ComputationLimit that
//! names the limit. The defaults let every well-posed run of the inputs' ranges finish and
//! stop a hopeless one within about half a minute and a few hundred megabytes.
struct AccurateBudget {
    //! Accepted axial steps of all marches together [count].
    long long steps = 1000000;
    //! Steps times radial nodes of all marches together [count]: the time a run takes grows
    //! with it, about a microsecond each.
    double nodeSteps = 3e7;
    //! Nodes of the finest radial grid [count].
    int radialNodes = 4097;
    //! Rounds of refinement after the first [count].
    int refinements = 3;
    //! The storage of the marches' solutions and of the integrator at any time [bytes].
    double memoryBytes = 512.0 * 1024 * 1024;
};

//! Where a run has got to, for a progress display.
struct AccurateProgress {
    int round = 0;          //!< refinement round, 0 for the first [count]
    double fraction = 0.0;  //!< of the current round's work, 0 to 1 [-]
};

struct AccurateOptions {
    //! Requested relative accuracy of every reported number [-]. Values below what double
    //! precision can deliver are refused (see MinimumAccurateTolerance).
    double tolerance = 1e-5;
    //! Intervals of the finer of the two radial grids; 0 (the default) chooses them from
    //! the tolerance and refines until the estimates meet it. Set, it is used as given
    //! (rounded up to an even number), for convergence studies.
    int radialIntervals = 0;
    AccurateBudget budget;
    //! Called after every integrator step (thousands of times a run, so it should be quick);
    //! returning false stops the run with RunCancelled. May be empty.
    std::function<bool(const AccurateProgress&)> progress;
};

//! Temperatures further than this beyond the range of the wall and inlet temperatures end a
//! run with a ComputationLimit [K]: a melt heated or cooled by a thousand degrees has left
//! the model (it would have degraded or frozen long before).
inline constexpr double MeaningfulTemperatureExcursion = 1000.0;

//! The smallest tolerance SolveAccurate accepts [-].
inline constexpr double MinimumAccurateTolerance = 1e-9;
//! The largest tolerance SolveAccurate accepts [-]; rougher answers are the standard
//! solution's business.
inline constexpr double MaximumAccurateTolerance = 1e-2;

//! What the integration did, for benchmarks and the note on where the time goes.
struct AccurateCounts {
    long long steps = 0;               //!< accepted axial steps, all resolutions
    long long rhsEvaluations = 0;      //!< right-hand sides of the energy equation
    long long flowSolutions = 0;       //!< G(z) solutions of the flow-rate condition
    int radialNodes = 0;               //!< nodes of the finest radial grid
    long long lawEvaluations = 0;      //!< viscosity-law calls polishing the inversions
    double integratorTolerance = 0.0;  //!< CVODE's relative tolerance on the last runs [-]
    //! The largest outlet error estimate over its allowance (tolerance × scale) [-]; at most
    //! 1 unless the refinements ran out.
    double worstShare = 0.0;
    int rounds = 0;  //!< refinement rounds run, the first included [count]
};

//! One section of a flow path, each number with its error estimate [same unit].
struct AccurateSectionResult {
    double start = 0.0;                                  //!< z of its entry [cm]
    double pressureDrop = 0.0, pressureDropError = 0.0;  //!< across it [gf/cm²]
    double bulkIn = 0.0, bulkInError = 0.0;              //!< mixing-cup, at its entry [℃]
    double bulkOut = 0.0, bulkOutError = 0.0;            //!< at its exit [℃]
    //! Largest melt temperature: the supremum of the melt's temperature over the section,
    //! its wall included, between the nodes and the steps [℃].
    double maxTemp = 0.0, maxTempError = 0.0;
    //! Heat into the melt through the wall, ∫ 2πR k ∂T/∂r|_R dz integrated with the march
    //! for a path; for a single tube its enthalpy balance ρ c Q ΔTb - Q Δp / 42723 [cal/s].
    double wallHeat = 0.0, wallHeatError = 0.0;
    //! Where the largest melt temperature lies on the finer grid: z along the path [cm], and
    //! the radius there [cm]; and whether it is the wall's own temperature.
    double maxTempZ = 0.0, maxTempR = 0.0;
    bool maxTempAtWall = false;
};

struct AccurateResult {
    //! Sampled on the user's grid, in the layout the result-file writer reads (rows
    //! 1..StationCount, nodes 1..NodeCount). Allocate the result on the heap (about 1.6 MB).
    StationRecords records;

    //! Error estimates [same units as the value], never smaller than the true distance
    //! from the exact solution of the continuous model. The tolerance bounds them at the
    //! outlet relative to: the outlet pressure drop; for temperatures, the largest of
    //! |Tw|, |Tin|, |Tw - Tin| in ℃; for velocities, the profile's largest velocity.
    std::vector<double> pressureDropError;  //!< per station, index j-1 [gf/cm²]
    std::vector<double> bulkTempError;      //!< per station, index j-1 [℃]
    std::vector<double> exitTempError;      //!< per output node at the outlet, index i-1 [℃]
    std::vector<double> exitVelocityError;  //!< per output node at the outlet [cm/s]

    //! The full solution on the solver's own grid (every internal node; the output
    //! stations together with a dense set of the integrator's steps), for derived
    //! quantities.
    FlowSolution full;
    //! For a flow path (more than one tube), each section's own full solution as well: on
    //! its own grid at its entry radius (node i at the fraction r_i/R of the local radius
    //! R(z) in a taper), z from its entry, the entry's station first. Empty for one tube.
    std::vector<FlowSolution> sectionFull;

    AccurateCounts counts;

    //! Per section of the path, entry first (one for a single tube).
    std::vector<AccurateSectionResult> sections;

    //! What a reader of the numbers should know: an estimate above the tolerance when the
    //! refinements ran out. Empty for a run that met its tolerance.
    std::vector<std::string> warnings;
};

//! Solves the checked inputs `params` with the fluid `law` (Sutterby from the five material
//! fields, or any other law). Throws ComputationError, naming the axial position, on a
//! floating-point fault, a non-monotonic flow curve or a failed integration;
//! ComputationLimit when the budget is spent or the temperatures leave the model's range;
//! RunCancelled when `options.progress` returns false; VellmarError for a tolerance out of
//! range.
void SolveAccurate(const RunParameters& params, const ViscosityLaw& law,
                   const AccurateOptions& options, AccurateResult& result);

//! The same for the flow path `path` (at least one section): `params` gives the melt, the
//! flow rate, the inlet temperature and the output grid, its tube length the path's whole
//! length and its diameter the entry's. The stations are equally spaced along the whole
//! path; a station on a joint shows the melt entering the next section. The single tube of
//! `params` as a path of one section gives SolveAccurate's numbers bit for bit.
void SolveAccuratePath(const RunParameters& params, const FlowPath& path, const ViscosityLaw& law,
                       const AccurateOptions& options, AccurateResult& result);

//! The path of one section that `params`' tube and wall are.
FlowPath SingleTubePath(const RunParameters& params);

}  // namespace vellmar
