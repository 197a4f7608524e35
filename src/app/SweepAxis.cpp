/*
 * Turns the text of one sweep axis into a list of numbers, and single numbers of an axis back into
 * field text. ParseSweepAxis splits the text at its equals sign, looks up the option and hands the
 * rest to ReadSweepValues, which reads a range or a list through ReadValue. The readers throw
 * SweepError without saying which axis is meant; ParseSweepAxis catches that once and puts the
 * axis text in front. SweepValueText goes the other way, so that each point of an axis can pass
 * through the same conversion as a typed field.
 */
#include "app/SweepAxis.h"

#include <cmath>
#include <optional>

#include "app/CommandLine.h"
#include "app/QuantityOptions.h"
#include "case/FieldText.h"
#include "kernels/Convert.h"
#include "units/QuantityParse.h"
#include "units/UnitError.h"

namespace vellmar {

namespace {

// Strips spaces only, not tabs. A text of nothing but spaces gives an empty view, and the result
// points into the caller's characters.
std::string_view Trim(std::string_view text) {
    const std::size_t first = text.find_first_not_of(' ');
    if (first == std::string_view::npos) {
        return {};
    }
    const std::size_t last = text.find_last_not_of(' ');
    return text.substr(first, last - first + 1);
}

// Keeps empty parts, so there is always at least one: "1,,3" gives "1", "" and "3", and ReadValue
// then refuses the gap. The parts are views into `text`, which must outlive them.
std::vector<std::string_view> Split(std::string_view text, std::string_view separators) {
    std::vector<std::string_view> parts;
    std::size_t start = 0;
    for (;;) {
        const std::size_t at = text.find_first_of(separators, start);
        parts.push_back(Trim(text.substr(start, at == std::string_view::npos ? at : at - start)));
        if (at == std::string_view::npos) {
            return parts;
        }
        start = at + 1;
    }
}

std::string Quoted(std::string_view text) {
    std::string quoted = "\"";
    quoted += text;
    quoted += '"';
    return quoted;
}

//! One value of the axis, in the internal unit of its kind; sets `kind` for a flow rate.
double ReadValue(InputField field, std::string_view text, char separator, Quantity& kind) {
    if (text.empty()) {
        throw SweepError("a value is missing");
    }
    const std::optional<Quantity> quantity = FieldQuantity(field);
    try {
        if (!quantity) {
            // The two counts: whole numbers without a unit.
            const std::optional<double> value = TextToDouble(text, separator);
            // This SweepError passes the catch below, which takes UnitError only.
            if (!value || *value != std::floor(*value)) {
                throw SweepError(Quoted(text) + " is not a whole number");
            }
            kind = Quantity::Dimensionless;
            return *value;
        }
        if (*quantity == Quantity::VolumeFlowRate) {
            // Here the text decides the kind, not the field, so callers must compare the kinds of
            // the values they put on one axis.
            const FlowRate flow = ParseFlowRate(text, separator);
            kind = flow.kind;
            return flow.value;
        }
        kind = *quantity;
        return ParseQuantity(text, *quantity, separator);
    } catch (const UnitError& e) {
        throw SweepError(e.what());
    }
}

std::size_t ReadCount(std::string_view text) {
    const std::optional<double> count = TextToDouble(text, '.');
    // The limits are tested before the cast to an integer. The lower limit of 2 also keeps the
    // division by count - 1 in ReadSweepValues away from zero.
    if (!count || *count != std::floor(*count) || *count < 2.0 ||
        *count > static_cast<double>(MaximumSweepCases)) {
        throw SweepError("the count " + Quoted(text) + " is not a whole number from 2 to " +
                         std::to_string(MaximumSweepCases));
    }
    return static_cast<std::size_t>(*count);
}

}  // namespace

SweepAxis ReadSweepValues(InputField field, std::string_view values, char separator) {
    SweepAxis axis;
    axis.field = field;
    std::string_view text = Trim(values);
    const bool logarithmic = text.substr(0, 4) == "log:";
    // The prefix has to go before the split, as its own colon would make a fourth part:
    // "log:0.1:10:5" becomes "0.1:10:5".
    if (logarithmic) {
        text.remove_prefix(4);
    }
    if (logarithmic || text.find(':') != std::string_view::npos) {
        const std::vector<std::string_view> parts = Split(text, ":");
        if (parts.size() != 3) {
            throw SweepError("a range is FIRST:LAST:COUNT or log:FIRST:LAST:COUNT");
        }
        Quantity firstKind = Quantity::Dimensionless;
        Quantity lastKind = Quantity::Dimensionless;
        const double first = ReadValue(field, parts[0], separator, firstKind);
        const double last = ReadValue(field, parts[1], separator, lastKind);
        // Only a flow rate can get here with two kinds; for other fields ReadValue sets the same
        // kind each time.
        if (firstKind != lastKind) {
            throw SweepError("a range of flow rates cannot run from a volume flow to a mass flow");
        }
        const std::size_t count = ReadCount(parts[2]);
        // Written as a negated test so that a NaN end is refused as well.
        if (logarithmic && !(first > 0.0 && last > 0.0)) {
            throw SweepError("a logarithmic range needs values above 0");
        }
        axis.kind = firstKind;
        axis.values.reserve(count);
        // `count` points have count - 1 gaps between them: 1:10:19 has 18 steps, and point 2 is 1
        // + 9 * 2 / 18 = 2.
        const double steps = static_cast<double>(count - 1);
        for (std::size_t i = 0; i < count; ++i) {
            const double step = static_cast<double>(i);
            double value = 0.0;
            if (i == 0) {
                value = first;
            } else if (i + 1 == count) {
                value = last;  // the ends as written, not as the arithmetic rounds them
            } else if (logarithmic) {
                // Equal steps in the logarithm: for log:0.1:10:5 the middle point, step 2 of 4,
                // lies halfway between log 0.1 and log 10, which is about 1.
                value =
                    std::exp(std::log(first) + (std::log(last) - std::log(first)) * step / steps);
            } else {
                // The product first: a range of whole numbers gives whole numbers exactly.
                value = first + (last - first) * step / steps;
            }
            axis.values.push_back(value);
        }
    } else {
        // A comma can separate values only when it is not the decimal separator: with ',' as
        // decimal separator "2,5;3" is the two values 2.5 and 3.
        const std::vector<std::string_view> parts = Split(text, separator == '.' ? ",;" : ";");
        if (parts.size() > MaximumSweepCases) {
            throw SweepError("a list has more than " + std::to_string(MaximumSweepCases) +
                             " values");
        }
        for (std::size_t i = 0; i < parts.size(); ++i) {
            Quantity kind = Quantity::Dimensionless;
            axis.values.push_back(ReadValue(field, parts[i], separator, kind));
            // The first value sets the kind of the axis and each later one must match it.
            if (i > 0 && kind != axis.kind) {
                throw SweepError("a list of flow rates cannot mix volume and mass flows");
            }
            axis.kind = kind;
        }
    }
    // ReadValue has checked only the values as written; the inner points of a range are computed.
    // For a count, 1:4:3 gives 1, 2.5 and 4 and is refused here.
    if (!FieldQuantity(field)) {
        for (const double value : axis.values) {
            if (value != std::floor(value)) {
                throw SweepError("the point " + FieldTextOf(value, separator) +
                                 " is not a whole number: a count takes whole numbers");
            }
        }
    }
    return axis;
}

std::string SweepOptionNames() {
    std::string names;
    for (const CommandLineOption& option : CommandLineOptions()) {
        // ParseSweepAxis leaves out the same field; the two tests must agree, or the message would
        // offer a name that is then refused.
        if (option.field == InputField::Edit18) {
            continue;
        }
        names += names.empty() ? "" : ", ";
        names += option.name;
    }
    return names;
}

SweepAxis ParseSweepAxis(std::string_view spec, char separator) {
    const std::string place = "--sweep " + Quoted(spec) + ": ";
    const std::size_t equals = spec.find('=');
    if (equals == std::string_view::npos) {
        throw SweepError(place + "an axis is NAME=VALUES, such as flow-rate=1:10:19");
    }
    const std::string_view name = Trim(spec.substr(0, equals));
    const CommandLineOption* found = nullptr;
    for (const CommandLineOption& option : CommandLineOptions()) {
        if (option.name == name && option.field != InputField::Edit18) {
            // Keeps a pointer into the option list, which must therefore outlive the loop. If a
            // name came twice, the later entry would win.
            found = &option;
        }
    }
    if (found == nullptr) {
        throw SweepError(place + Quoted(name) + " is no input to sweep; an axis takes one of " +
                         SweepOptionNames());
    }
    try {
        SweepAxis axis = ReadSweepValues(found->field, spec.substr(equals + 1), separator);
        axis.name = std::string(found->name);
        return axis;
    } catch (const SweepError& e) {
        throw SweepError(place + e.what());
    }
}

std::string SweepValueText(const SweepAxis& axis, std::size_t index, char separator) {
    // An index past the end throws std::out_of_range.
    const double value = axis.values.at(index);
    // The unit has to be in the text, since a bare number would be read in the option's own unit.
    if (axis.kind == Quantity::MassFlowRate) {
        return FieldTextOf(value, separator) + " g/s";
    }
    return FieldTextOf(value, separator);
}

}  // namespace vellmar
