/*
 * Turns a run's main results into aligned lines of label, value, unit and, for some, an error or a
 * place. RecordsOutlet or the caller supplies the outlet's numbers, HeadlineItems joins them with
 * the design quantities, and HeadlineText prints the list through HeadlineValueText. Values stay
 * in their stored units until that last step, where the caller's display function converts each
 * one. Digits are therefore chosen on the converted number.
 */
#include "report/Headline.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstdlib>

#include "kernels/Error.h"

namespace vellmar {

namespace {

std::string ToChars(double value, std::chars_format format, int precision) {
    char text[400];  // a fixed-notation double of any exponent fits
    const auto result = std::to_chars(text, text + sizeof text, value, format, precision);
    if (result.ec != std::errc()) {
        throw VellmarError("A number too long to print");
    }
    return std::string(text, result.ptr);
}

// The decimal exponent of |value| > 0 as printed with `digits` significant digits, so that
// a value that rounds up to the next power of ten counts with it.
int PrintedExponent(double value, int digits) {
    // Printing first lets the rounding decide: 9.99996 with five digits becomes 1.0000e+01, so the
    // exponent is 1, where a floored logarithm would give 0.
    const std::string text = ToChars(value, std::chars_format::scientific, digits - 1);
    return std::atoi(text.c_str() + text.find('e') + 1);
}

// A position along or across the tube: four significant digits, no trailing zeros.
std::string PlaceNumber(double value) {
    // General notation turns scientific when the exponent reaches the precision: 12.5 stays 12.5,
    // but 12346 becomes 1.235e+04.
    return ToChars(value, std::chars_format::general, 4);
}

// The unit after a number, with the space between them.
std::string WithUnit(const std::string& number, const std::string& unit) {
    return unit.empty() ? number : number + " " + unit;
}

// An error in a temperature is a difference. A display that moves the zero point, as from ℃ to K,
// must scale the error without adding the offset.
Quantity DifferenceOf(Quantity kind) {
    return kind == Quantity::Temperature ? Quantity::TemperatureDifference : kind;
}

std::string PlaceText(const HeadlinePlace& place, UnitSystem units,
                      const QuantityDisplay& display) {
    // At the inlet every node of the melt holds the inlet temperature: no one place there
    // is hotter than another.
    if (place.z == 0.0) {
        return "at the inlet";
    }
    const DisplayValue z = display(place.z, Quantity::Length, units);
    const std::string zText = "z = " + WithUnit(PlaceNumber(z.value), z.unit);
    if (place.atWall) {
        return "at the wall, " + zText;
    }
    const DisplayValue r = display(place.r, Quantity::Length, units);
    return "at " + zText + ", r = " + WithUnit(PlaceNumber(r.value), r.unit);
}

constexpr int HeadlineDigits = 5;

}  // namespace

// Fixed notation serves exponents -3 to 5, scientific the rest. With five digits 1234.5 has
// exponent 3 and gets one decimal, while 123456 gets none and shows all six digits. Zero and
// non-finite values go first because they have no decimal exponent to work with.
std::string SignificantText(double value, int digits) {
    if (value == 0.0 || !std::isfinite(value)) {
        return ToChars(value, std::chars_format::fixed, 0);
    }
    const int exponent = PrintedExponent(std::fabs(value), digits);
    if (exponent < -3 || exponent >= 6) {
        return ToChars(value, std::chars_format::scientific, digits - 1);
    }
    return ToChars(value, std::chars_format::fixed, std::max(0, digits - 1 - exponent));
}

// Gives the error two significant digits, rounded up, and rounds the value to the same decimal
// place. For 3.14159 and 0.01234, place is -3 and the error becomes 13 units of 0.001, giving
// "3.142 ± 0.013". For 56789 and 1234, place is 2 and the text is "56800 ± 1300".
std::string ValueWithErrorText(double value, double error) {
    if (!(error > 0.0) || !std::isfinite(error)) {
        throw VellmarError("An error estimate to print must be positive and finite");
    }
    // The estimate is a bound: rounding it down could put the exact value outside it.
    int place = PrintedExponent(error, 17) - 1;  // decimal place of the second digit
    const double scaled = error / std::pow(10.0, place);
    // The tiny reduction absorbs noise from the division: a quotient of 12.000000000000002 gives
    // 12, not 13.
    long long digits = static_cast<long long>(std::ceil(scaled * (1.0 - 1e-12)));
    if (digits >= 100) {  // 99.5 rounds up to 100: one place further left
        ++place;
        digits = 10;
    }
    std::string errorText = std::to_string(digits);
    std::string valueText;
    if (place >= 0) {
        errorText.append(static_cast<std::size_t>(place), '0');
        const double rounded = std::round(value / std::pow(10.0, place));
        valueText = ToChars(rounded, std::chars_format::fixed, 0);
        // A zero stays a single "0"; padding it would print "000".
        if (rounded != 0.0) {
            valueText.append(static_cast<std::size_t>(place), '0');
        }
    } else {
        // The two digits behind a decimal point and as many zeros as the place needs.
        const auto decimals = static_cast<std::size_t>(-place);
        // Zeros in front guarantee a digit before the point: 13 with three decimals is padded to
        // "0013" and split into "0.013".
        const std::string padded =
            std::string(decimals + 1 > errorText.size() ? decimals + 1 - errorText.size() : 0,
                        '0') +
            errorText;
        const std::size_t point = padded.size() - decimals;
        errorText = padded.substr(0, point) + "." + padded.substr(point);
        valueText = ToChars(value, std::chars_format::fixed, -place);
    }
    if (valueText[0] == '-' && valueText.find_first_not_of("-0.") == std::string::npos) {
        valueText = valueText.substr(1);  // no sign on a value that rounds to zero
    }
    return valueText + " ± " + errorText;
}

OutletNumbers RecordsOutlet(const StationRecords& records) {
    if (records.StationCount < 1) {
        throw VellmarError("No stations to take the outlet's numbers from");
    }
    OutletNumbers outlet;
    // The last station sits at index StationCount itself, so both arrays need StationCount + 1
    // entries. The error estimates are not set here.
    outlet.pressureDrop = records.StationPressureDrop[records.StationCount];
    outlet.bulkTemperature = records.StationBulkTemp[records.StationCount];
    return outlet;
}

std::vector<HeadlineItem> OutletItems(const OutletNumbers& outlet) {
    return {
        {"Pressure drop", outlet.pressureDrop, Quantity::Pressure, outlet.pressureDropError, {}},
        {"Exit bulk temperature",
         outlet.bulkTemperature,
         Quantity::Temperature,
         outlet.bulkTemperatureError,
         {}},
    };
}

std::vector<HeadlineItem> HeadlineItems(const OutletNumbers& outlet,
                                        const DesignQuantities& design) {
    if (design.stations.empty()) {
        throw VellmarError("No stations to make a headline of");
    }
    // With a single station, front and back are the same element and the inlet and outlet rows
    // show equal values.
    const StationQuantities& in = design.stations.front();
    const StationQuantities& out = design.stations.back();
    std::vector<HeadlineItem> items = OutletItems(outlet);
    items.push_back({"Largest melt temperature", design.maxMeltTemperature, Quantity::Temperature,
                     std::nullopt,
                     HeadlinePlace{design.maxMeltTemperatureZ, design.maxMeltTemperatureR,
                                   design.maxMeltTemperatureNextToWall}});
    items.push_back({"Wall shear rate, inlet", in.wallShearRate, Quantity::ShearRate, {}, {}});
    items.push_back({"Wall shear rate, outlet", out.wallShearRate, Quantity::ShearRate, {}, {}});
    items.push_back({"Wall shear stress, inlet", in.wallShearStress, Quantity::Pressure, {}, {}});
    items.push_back({"Wall shear stress, outlet", out.wallShearStress, Quantity::Pressure, {}, {}});
    return items;
}

std::string HeadlineValueText(const HeadlineItem& item, UnitSystem units,
                              const QuantityDisplay& display) {
    const DisplayValue value = display(item.value, item.kind, units);
    std::string number;
    // A missing, zero, negative or NaN error selects the plain five-digit text, since
    // ValueWithErrorText throws on an error that is not positive.
    if (item.error && *item.error > 0.0) {
        const DisplayValue error = display(*item.error, DifferenceOf(item.kind), units);
        number = ValueWithErrorText(value.value, error.value);
    } else {
        number = SignificantText(value.value, HeadlineDigits);
    }
    // The unit is written once, after the error, so the display must return value and error in the
    // same scale.
    std::string text = WithUnit(number, value.unit);
    if (item.place) {
        text += ' ';
        text += PlaceText(*item.place, units, display);
    }
    return text;
}

std::string HeadlineText(std::span<const HeadlineItem> items, UnitSystem units,
                         const QuantityDisplay& display) {
    std::size_t column = 0;
    for (const HeadlineItem& item : items) {
        // The longest label plus two spaces sets the column. Among the labels built above that is
        // "Wall shear stress, outlet" with 25 characters, so values start after 27 and "Pressure
        // drop" gets 14 spaces. Lengths count bytes, so a label with non-ASCII characters would
        // shift its row.
        column = std::max(column, item.label.size() + 2);
    }
    std::string text;
    for (const HeadlineItem& item : items) {
        text += item.label;
        text.append(column - item.label.size(), ' ');
        text += HeadlineValueText(item, units, display);
        text += '\n';
    }
    return text;
}

}  // namespace vellmar
