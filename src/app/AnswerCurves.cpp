/*
 * Turns a solved case into plots of named curves and writes such plots as delimited text.
 * AnswerCurves builds the plots in internal units, taking its radial profiles from ProfileAt.
 * CurvesInUnits then makes a converted copy for display, OverlaidCurves merges the same plot of
 * several answers, and CurvesTable prints whatever units the plot it is given holds. Conversion
 * therefore belongs after AnswerCurves and must be done only once.
 */
#include "app/AnswerCurves.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

#include "kernels/Error.h"
#include "report/ResultCsv.h"
#include "report/UnitsDisplay.h"

namespace vellmar {

namespace {

//! The unit `kind` is printed in by `units`.
std::string UnitOf(Quantity kind, UnitSystem units) {
    // Only the unit's name is wanted; the converted value of 1.0 is dropped.
    return UnitsDisplay(1.0, kind, units).unit;
}

CurvePlot MakePlot(AnswerPlot which, std::string title, std::string xLabel, Quantity xKind,
                   std::string yLabel, Quantity yKind) {
    CurvePlot plot;
    plot.plot = which;
    plot.title = std::move(title);
    plot.xLabel = std::move(xLabel);
    plot.yLabel = std::move(yLabel);
    plot.xKind = xKind;
    plot.yKind = yKind;
    plot.xUnit = UnitOf(xKind, UnitSystem::Cgs);
    plot.yUnit = UnitOf(yKind, UnitSystem::Cgs);
    return plot;
}

//! "z/L = 0.5", with the ends named.
std::string StationName(double z, double length) {
    // A tube of no length counts as fraction 0, which avoids a division by zero and names the
    // station the inlet.
    const double fraction = length > 0.0 ? z / length : 0.0;
    char text[32];
    std::snprintf(text, sizeof text, "%.4g", fraction);
    std::string name = "z/L = " + std::string(text);
    // The ends are told by the exact fraction, not by the rounded text: 0.99999 prints as "z/L =
    // 1" but gets no "(outlet)".
    if (fraction == 0.0) {
        name += " (inlet)";
    } else if (fraction == 1.0) {
        name += " (outlet)";
    }
    return name;
}

//! The text of one cell: `field` fit for a table with `delimiter`.
std::string Cell(const std::string& field, char delimiter) {
    // Tab-delimited cells are never quoted, so a tab or line break inside one becomes a space;
    // left in, it would split the cell or the row.
    if (delimiter == '\t') {
        std::string out = field;
        std::replace_if(
            out.begin(), out.end(), [](char c) { return c == '\t' || c == '\n' || c == '\r'; },
            ' ');
        return out;
    }
    // Quotes are added only where the field would otherwise break the table. Inner quotes are
    // doubled, so 5" pipe becomes "5"" pipe".
    if (field.find_first_of(std::string{delimiter, '"', '\n', '\r'}) == std::string::npos) {
        return field;
    }
    std::string out = "\"";
    for (const char c : field) {
        out += c;
        if (c == '"') {
            out += '"';
        }
    }
    return out + '"';
}

std::string Heading(const std::string& label, const std::string& unit) {
    return unit.empty() ? label : label + " (" + unit + ")";
}

}  // namespace

std::vector<double> DefaultProfileStations(double length) {
    // The last station is the length itself, so StationName's division gives exactly 1 and the
    // curve is named as the outlet.
    return {0.0, 0.5 * length, length};
}

std::vector<double> ProfileAt(const FlowSolution& solution, double z, bool velocity) {
    const std::size_t stations = solution.StationCount();
    const std::size_t nodes = solution.NodeCount();
    // The flat arrays must hold one value for each station and node pair before they are indexed;
    // 3 stations of 5 nodes need 15 values in each.
    if (stations == 0 || nodes == 0 || solution.Temp.size() != stations * nodes ||
        solution.Velocity.size() != stations * nodes) {
        throw VellmarError("the solution has no profiles to show");
    }
    const double length = solution.Z.back();
    // The tolerance is relative, 1e-9 of the length, so that a station computed with a little
    // rounding still counts as inside the tube. The tiny floor keeps it above zero when the length
    // is 0.
    const double near = 1e-9 * std::max(std::fabs(length), 1e-300);
    // Written as a negated range test so that a z that is not a number is rejected too.
    if (!(z >= -near && z <= length + near)) {
        throw VellmarError("a profile station must lie in the tube, from 0 to its length");
    }
    const auto value = [&](std::size_t j, std::size_t i) {
        return velocity ? solution.U(j, i) : solution.T(j, i);
    };
    // The first station at or beyond z; a station within `near` is taken as it is.
    const auto beyond = std::lower_bound(solution.Z.begin(), solution.Z.end(), z - near);
    std::size_t upper = static_cast<std::size_t>(beyond - solution.Z.begin());
    // Keeps the index on the last station should the search run off the end.
    upper = std::min(upper, stations - 1);
    std::vector<double> profile(nodes);
    // With upper at 0 there is no station before it, and the subtraction below would wrap around.
    if (std::fabs(solution.Z[upper] - z) <= near || upper == 0) {
        for (std::size_t i = 0; i < nodes; ++i) {
            profile[i] = value(upper, i);
        }
        return profile;
    }
    const std::size_t lower = upper - 1;
    // Linear weight of the upper station: for stations at 0 and 10 and z = 4, w is 0.4 and the
    // profile is 0.6 of the lower plus 0.4 of the upper.
    const double w = (z - solution.Z[lower]) / (solution.Z[upper] - solution.Z[lower]);
    for (std::size_t i = 0; i < nodes; ++i) {
        profile[i] = (1.0 - w) * value(lower, i) + w * value(upper, i);
    }
    return profile;
}

// Returns the same seven plots in the same order for every answer. Throws when there is no full
// solution, and through ProfileAt when a requested station lies outside the tube.
std::vector<CurvePlot> AnswerCurves(const CaseResult& result, std::span<const double> stations) {
    if (!result.full) {
        throw VellmarError("the answer holds no full solution to plot");
    }
    const FlowSolution& full = *result.full;
    const double length = full.Z.empty() ? 0.0 : full.Z.back();
    std::vector<CurvePlot> plots;
    plots.reserve(AnswerPlotCount);

    // One builder for both profile plots: the flag picks the labels, the kind and the field that
    // ProfileAt reads. Each station gives one curve over the full solution's radii.
    const auto profiles = [&](AnswerPlot which, std::string title, bool velocity) {
        CurvePlot plot = MakePlot(which, std::move(title), "r, radius", Quantity::Length,
                                  velocity ? "u, axial velocity" : "T, temperature",
                                  velocity ? Quantity::Velocity : Quantity::Temperature);
        for (const double z : stations) {
            plot.curves.push_back(
                {StationName(z, length), full.Radius, ProfileAt(full, z, velocity)});
        }
        plots.push_back(std::move(plot));
    };
    profiles(AnswerPlot::VelocityProfiles, "Velocity across the radius", true);
    profiles(AnswerPlot::TemperatureProfiles, "Temperature across the radius", false);

    const std::string along = "z, distance from the inlet";
    CurvePlot pressure = MakePlot(AnswerPlot::PressureDrop, "Pressure drop along the tube", along,
                                  Quantity::Length, "P, pressure drop", Quantity::Pressure);
    // The pressure drop and the bulk temperature at the stations the result file reports:
    // the numbers of its tables and of the headline, which for the accurate solution are
    // sharper than those of its own grid.
    const FlowSolution& output = result.output.Z.empty() ? full : result.output;
    pressure.curves.push_back({"pressure drop from the inlet", output.Z, output.PressureDrop});
    plots.push_back(std::move(pressure));

    CurvePlot temperatures =
        MakePlot(AnswerPlot::Temperatures, "Bulk and largest melt temperature", along,
                 Quantity::Length, "T, temperature", Quantity::Temperature);
    temperatures.curves.push_back({"bulk temperature", output.Z, output.BulkTemp});
    // The wall's own temperature is prescribed: the largest of the melt is that of the
    // nodes off the wall.
    Curve largest{"largest melt temperature", full.Z, {}};
    const std::size_t nodes = full.NodeCount();
    for (std::size_t j = 0; j < full.StationCount(); ++j) {
        // Starts from node 0, and the loop's i + 1 < nodes stops short of the last node, the wall:
        // with 5 nodes it compares nodes 0 to 3.
        double hottest = full.T(j, 0);
        for (std::size_t i = 1; i + 1 < nodes; ++i) {
            hottest = std::max(hottest, full.T(j, i));
        }
        largest.y.push_back(hottest);
    }
    temperatures.curves.push_back(std::move(largest));
    plots.push_back(std::move(temperatures));

    CurvePlot flux = MakePlot(AnswerPlot::WallHeatFlux, "Wall heat flux along the tube", along,
                              Quantity::Length, "q, heat flux into the melt", Quantity::HeatFlux);
    CurvePlot shear =
        MakePlot(AnswerPlot::WallShearStress, "Wall shear stress along the tube", along,
                 Quantity::Length, "τw, wall shear stress", Quantity::Pressure);
    CurvePlot residence =
        MakePlot(AnswerPlot::ResidenceTime, "Residence-time distribution", "t, residence time",
                 Quantity::Time, "F, fraction of the flow out by t", Quantity::Dimensionless);
    residence.logX = true;
    // Without design quantities the three plots stay free of curves but are still returned, so the
    // list keeps its length and order.
    if (result.design) {
        const DesignQuantities& design = *result.design;
        Curve q{"heat flux from the wall", {}, {}};
        Curve tau{"wall shear stress", {}, {}};
        for (const StationQuantities& s : design.stations) {
            q.x.push_back(s.z);
            q.y.push_back(s.wallHeatFlux);
            tau.x.push_back(s.z);
            tau.y.push_back(s.wallShearStress);
        }
        flux.curves.push_back(std::move(q));
        shear.curves.push_back(std::move(tau));
        Curve f{"F(t)", {}, {}};
        for (const ResidenceTimePoint& p : design.residenceTimeDistribution) {
            f.x.push_back(p.t);
            f.y.push_back(p.F);
        }
        residence.curves.push_back(std::move(f));
    }
    plots.push_back(std::move(flux));
    plots.push_back(std::move(shear));
    plots.push_back(std::move(residence));
    return plots;
}

// Expects a plot still in internal units, as AnswerCurves returns it; the kinds stay unchanged in
// the copy, so converting that copy again would apply the factors twice. The input plot is not
// altered.
CurvePlot CurvesInUnits(const CurvePlot& plot, UnitSystem units) {
    CurvePlot converted = plot;
    for (Curve& curve : converted.curves) {
        for (double& x : curve.x) {
            x = UnitsDisplay(x, plot.xKind, units).value;
        }
        for (double& y : curve.y) {
            y = UnitsDisplay(y, plot.yKind, units).value;
        }
    }
    converted.xUnit = UnitOf(plot.xKind, units);
    converted.yUnit = UnitOf(plot.yKind, units);
    return converted;
}

// Lays the curves side by side, two columns each, because they need not share their x values or
// their number of points.
std::string CurvesTable(const CurvePlot& plot, char delimiter, char decimal) {
    std::string text;
    std::size_t rows = 0;
    for (std::size_t c = 0; c < plot.curves.size(); ++c) {
        const Curve& curve = plot.curves[c];
        if (c > 0) {
            text += delimiter;
        }
        text += Cell(curve.name + ": " + Heading(plot.xLabel, plot.xUnit), delimiter);
        text += delimiter;
        text += Cell(curve.name + ": " + Heading(plot.yLabel, plot.yUnit), delimiter);
        // The longest curve sets the number of rows. A curve counts only as far as it has both x
        // and y, so a surplus in either is not printed.
        rows = std::max(rows, std::min(curve.x.size(), curve.y.size()));
    }
    text += '\n';
    const auto number = [&](double value) {
        std::string s = CsvNumber(value);
        // The decimal sign is replaced before Cell sees the number, so a decimal comma in a
        // comma-delimited table is quoted: 1.5 becomes "1,5" in quotes and stays one cell.
        if (decimal != '.') {
            std::replace(s.begin(), s.end(), '.', decimal);
        }
        return Cell(s, delimiter);
    };
    for (std::size_t row = 0; row < rows; ++row) {
        for (std::size_t c = 0; c < plot.curves.size(); ++c) {
            const Curve& curve = plot.curves[c];
            if (c > 0) {
                text += delimiter;
            }
            if (row < curve.x.size() && row < curve.y.size()) {
                text += number(curve.x[row]);
                text += delimiter;
                text += number(curve.y[row]);
            } else {
                // A curve that has ended still writes the delimiter between its two empty cells,
                // which keeps later curves in their columns. Curves of 3 and 5 points give 5 rows,
                // the last two blank in the first pair.
                text += delimiter;
            }
        }
        text += '\n';
    }
    return text;
}

// Title, labels and units come from the first plot alone and no values are converted, so the plots
// must be of the same quantities in the same units. No plots give a default plot without curves.
CurvePlot OverlaidCurves(std::span<const CurvePlot> plots, std::span<const std::string> names) {
    if (plots.empty()) {
        return {};
    }
    CurvePlot overlaid = plots.front();
    overlaid.curves.clear();
    for (std::size_t k = 0; k < plots.size(); ++k) {
        for (const Curve& curve : plots[k].curves) {
            Curve named = curve;
            // Names are matched to plots by position; curves of a plot beyond the end of the names
            // keep their own name. Name "A" and curve "F(t)" give "A: F(t)".
            if (k < names.size()) {
                named.name = names[k] + ": " + curve.name;
            }
            overlaid.curves.push_back(std::move(named));
        }
    }
    return overlaid;
}

}  // namespace vellmar
