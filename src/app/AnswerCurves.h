#pragma once
// The curves of a solved case, as a front end plots them: the velocity and temperature
// profiles across the radius at chosen stations, the pressure drop, the bulk and largest
// temperature, the wall heat flux and the wall shear stress along the tube, and the
// residence-time distribution. Each plot's curves can be converted to a unit system and
// written as comma- or tab-separated text.
//
// The pressure drop and the bulk temperature come from the stations the result file
// reports (the headline's numbers); the profiles and the largest melt temperature from the
// run's full solution (every node at every station of the solution's own grid); the wall
// quantities and residence times from its design quantities.

#include <span>
#include <string>
#include <vector>

#include "app/CaseRunner.h"
#include "units/Quantity.h"

namespace vellmar {

//! One curve: points (x[i], y[i]), x increasing.
struct Curve {
    std::string name;  //!< e.g. "z = 50 cm", "bulk temperature"
    std::vector<double> x;
    std::vector<double> y;
};

//! The plots a case is shown in, in the order a front end lays them out.
enum class AnswerPlot {
    VelocityProfiles,     //!< u(r) at the chosen stations
    TemperatureProfiles,  //!< T(r) at the chosen stations
    PressureDrop,         //!< P(z) from the inlet
    Temperatures,         //!< bulk and largest temperature over the cross-section, along z
    WallHeatFlux,         //!< heat flux from the wall into the melt, along z
    WallShearStress,      //!< τw along z
    ResidenceTime,        //!< F(t), the outlet flow's cumulative residence-time distribution
};
inline constexpr int AnswerPlotCount = 7;

//! A plot's curves with what its axes show. Values are in the internal units of `xKind`
//! and `yKind` until converted with CurvesInUnits; `xUnit` and `yUnit` name the unit they
//! are in (UTF-8, empty for a pure number).
struct CurvePlot {
    AnswerPlot plot = AnswerPlot::VelocityProfiles;
    std::string title;   //!< "Velocity across the radius"
    std::string xLabel;  //!< the quantity without its unit: "r, radius"
    std::string yLabel;  //!< "u, axial velocity"
    Quantity xKind = Quantity::Dimensionless;
    Quantity yKind = Quantity::Dimensionless;
    std::string xUnit;
    std::string yUnit;
    bool logX = false;  //!< the x axis is logarithmic (residence times)
    std::vector<Curve> curves;
};

//! The stations a front end shows profiles at before the user picks any: the inlet, the
//! middle and the outlet of a tube `length` long [cm].
std::vector<double> DefaultProfileStations(double length);

//! The profile of `solution` at axial position `z` [cm]: velocity (`velocity` true, [cm/s])
//! or temperature ([℃]) at every node, axis first. A position within 1e-9 of the length
//! from a station takes that station's values; between two stations each node's value is
//! interpolated linearly in z. Throws VellmarError for a position outside [0, L].
std::vector<double> ProfileAt(const FlowSolution& solution, double z, bool velocity);

//! Every plot of `result`, in AnswerPlot's order, the profiles at `stations` [cm] in the
//! order given. A plot whose numbers the run does not have (the design quantities could
//! not be computed) has no curves. Throws VellmarError for a station outside the tube.
std::vector<CurvePlot> AnswerCurves(const CaseResult& result, std::span<const double> stations);

//! `plot` with every value converted to the unit `units` shows its kind in, and the units
//! named accordingly. Curve names are left as they are.
CurvePlot CurvesInUnits(const CurvePlot& plot, UnitSystem units);

//! The curves of `plot` as a table: per curve two columns, its x and its y, headed
//! "curve: label (unit)"; rows down to the longest curve, a shorter curve's cells left
//! empty below its end. Numbers in their shortest text that reads back as the same double,
//! with `decimal` as the decimal separator. `delimiter` is ',' (a CSV file: a field with a
//! comma, quote or line break is quoted) or '\t' (text to paste: a tab or line break in a
//! field becomes a blank). Lines end in a line feed.
std::string CurvesTable(const CurvePlot& plot, char delimiter, char decimal = '.');

//! The curves of several plots of the same kind, drawn together (the current answer and
//! the pinned ones): `plots[k]`'s curves named "names[k]: curve".
CurvePlot OverlaidCurves(std::span<const CurvePlot> plots, std::span<const std::string> names);

}  // namespace vellmar
