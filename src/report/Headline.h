#pragma once
// The answer of a run at a glance: the handful of numbers a designer looks for first, as
// typed items (a label, a value in the result file's unit, its kind, an error estimate
// where the solution gives one) and their text in a unit system.
//
// The items are made once; the unit a value is printed in comes from a conversion passed
// in, so that any front end prints the same items in its user's units.

#include <functional>
#include <optional>
#include <span>
#include <string>
#include <vector>

#include "design/DesignQuantities.h"
#include "solver/StationRecords.h"
#include "units/Quantity.h"

namespace vellmar {

//! Where the melt is hottest.
struct HeadlinePlace {
    double z = 0.0;  //!< axial position [cm]
    double r = 0.0;  //!< radius of the node [cm]
    //! The hottest node is the last before the wall: the melt is hottest against it.
    bool atWall = false;
};

struct HeadlineItem {
    std::string label;                        //!< plain ASCII, e.g. "Pressure drop"
    double value = 0.0;                       //!< in the internal unit of `kind`
    Quantity kind = Quantity::Dimensionless;  //!< what `value` is
    //! Error estimate, never smaller than the distance from the model's exact solution, in
    //! the internal unit of a difference of `kind`; absent for the standard solution.
    std::optional<double> error;
    std::optional<HeadlinePlace> place;  //!< for the largest melt temperature
};

//! The outlet's two numbers as the result file's last row gives them, with the accurate
//! solution's error estimates.
struct OutletNumbers {
    double pressureDrop = 0.0;                   //!< inlet to outlet [gf/cm²]
    std::optional<double> pressureDropError;     //!< [gf/cm²]
    double bulkTemperature = 0.0;                //!< flow-weighted [℃]
    std::optional<double> bulkTemperatureError;  //!< [K]
};

//! The outlet numbers of the last station of `records`, without error estimates.
OutletNumbers RecordsOutlet(const StationRecords& records);

//! The items of the outlet alone: the pressure drop, then the exit bulk temperature.
std::vector<HeadlineItem> OutletItems(const OutletNumbers& outlet);

//! The headline of a run: the outlet items, then the largest temperature of the melt (the
//! wall's own prescribed temperature left out) with its place, then the wall shear rate at
//! the inlet and at the outlet, then the wall shear stress at both.
std::vector<HeadlineItem> HeadlineItems(const OutletNumbers& outlet,
                                        const DesignQuantities& design);

//! A value in the unit a system prints it in, and that unit's symbol.
struct DisplayValue {
    double value = 0.0;
    std::string unit;  //!< UTF-8, e.g. "gf/cm²"; empty for a dimensionless number
};

//! Converts a value of `kind`, given in its internal unit, to the unit `units` prints it in.
//! A difference of temperatures is converted as Quantity::TemperatureDifference.
using QuantityDisplay = std::function<DisplayValue(double value, Quantity kind, UnitSystem units)>;

//! The text of one item's value with its unit: "34415 gf/cm²" (five significant digits),
//! "34415.27 ± 0.35 gf/cm²" (the estimate rounded up to two significant digits, the value to
//! the same decimal place), and for a place "299.87 ℃ at the wall, z = 100 cm",
//! "301.2 ℃ at z = 37.5 cm, r = 0.15 cm" or "280.00 ℃ at the inlet". A full stop is the
//! decimal separator, whatever the locale.
std::string HeadlineValueText(const HeadlineItem& item, UnitSystem units,
                              const QuantityDisplay& display);

//! One line per item, the values aligned after the labels, each ending in a line feed.
std::string HeadlineText(std::span<const HeadlineItem> items, UnitSystem units,
                         const QuantityDisplay& display);

//! `value` to `digits` significant digits, trailing zeros kept: fixed notation from 1e-3 to
//! below 1e6, exponent notation outside ("1.2346e+07").
std::string SignificantText(double value, int digits);

//! "value ± error": `error` (> 0) rounded up to two significant digits, `value` rounded to
//! the same decimal place, in fixed notation.
std::string ValueWithErrorText(double value, double error);

}  // namespace vellmar
