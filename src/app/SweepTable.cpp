/*
 * Expands the axes of a sweep into cases, runs them as one batch and lays out the outcomes as CSV
 * text. The case number ties the steps together: SweepPoint turns it into one value index per
 * axis, RunSweep stores the outcome in the row of that number, and SweepTableText prints the rows
 * in that order. Cases whose texts do not convert stay out of the batch, so a second list leads
 * from batch positions back to rows. Axis values keep their internal units until the table is
 * written, where numbers and header units are converted together.
 */
#include "app/SweepTable.h"

#include <algorithm>
#include <optional>

#include "app/CommandLine.h"
#include "app/QuantityOptions.h"
#include "report/JsonWriter.h"
#include "units/QuantityFormat.h"

namespace vellmar {

namespace {

//! A column of the outputs: the headline item it shows and what its number is.
struct OutputColumn {
    // Begins the column's header, and also tells the two residence times apart in OutputValue.
    std::string_view name;
    // Must equal the label of the headline item exactly, or the column stays empty.
    std::string_view label;  //!< of the headline item; empty for a residence time
    Quantity kind;
    bool error = false;  //!< the item's error estimate rather than its value
};

// The order here is the order in the table. Pressure drop must stay first, because the reader in
// SweepTableFile.cpp takes that column as the end of the axes. The error of a temperature has the
// kind TemperatureDifference, since a difference must not be shifted by the zero point of a
// temperature scale.
constexpr OutputColumn OutputColumns[] = {
    {"pressure_drop", "Pressure drop", Quantity::Pressure},
    {"pressure_drop_error", "Pressure drop", Quantity::Pressure, true},
    {"exit_bulk_temperature", "Exit bulk temperature", Quantity::Temperature},
    {"exit_bulk_temperature_error", "Exit bulk temperature", Quantity::TemperatureDifference, true},
    {"largest_melt_temperature", "Largest melt temperature", Quantity::Temperature},
    {"wall_shear_rate_inlet", "Wall shear rate, inlet", Quantity::ShearRate},
    {"wall_shear_rate_outlet", "Wall shear rate, outlet", Quantity::ShearRate},
    {"wall_shear_stress_inlet", "Wall shear stress, inlet", Quantity::Pressure},
    {"wall_shear_stress_outlet", "Wall shear stress, outlet", Quantity::Pressure},
    {"min_residence_time", "", Quantity::Time},
    {"mean_residence_time", "", Quantity::Time},
};

std::string ColumnName(std::string_view name, Quantity kind, UnitSystem units) {
    std::string column(name);
    if (kind != Quantity::Dimensionless) {
        column += " [";
        column += UnitText(kind, units, UnitSpelling::Ascii);
        column += ']';
    }
    return column;
}

// A flow given by mass gets a column name of its own in place of the option's, as its values are a
// different quantity. Other names only change their hyphens: "wall-temperature" becomes
// "wall_temperature".
std::string AxisColumnName(const SweepAxis& axis, UnitSystem units) {
    std::string name = axis.kind == Quantity::MassFlowRate ? "mass-flow-rate" : axis.name;
    std::replace(name.begin(), name.end(), '-', '_');
    return ColumnName(name, axis.kind, units);
}

std::string Number(double value, Quantity kind, UnitSystem units) {
    return JsonNumber(InUnitSystem(value, kind, units));
}

//! A CSV field: quoted when it holds a comma, a quote or a line break.
std::string CsvField(const std::string& text) {
    if (text.find_first_of(",\"\n\r") == std::string::npos) {
        return text;
    }
    std::string quoted = "\"";
    for (const char c : text) {
        // A quote inside the field is written twice, so that a reader does not take it for the
        // closing one: 5" pipe becomes "5"" pipe".
        quoted += c;
        if (c == '"') {
            quoted += '"';
        }
    }
    quoted += '"';
    return quoted;
}

// Finds the number for one cell. Residence times come from the outcome's own members, the rest
// from the headline item with the column's label; without such an item the result is empty and so
// is the cell.
std::optional<double> OutputValue(const OutputColumn& column, const BatchOutcome& outcome) {
    if (column.label.empty()) {
        return column.name == "min_residence_time" ? outcome.minResidenceTime
                                                   : outcome.meanResidenceTime;
    }
    for (const HeadlineItem& item : outcome.headline) {
        if (item.label == column.label) {
            return column.error ? item.error : std::optional<double>(item.value);
        }
    }
    return std::nullopt;
}

}  // namespace

std::size_t SweepCaseCount(const std::vector<SweepAxis>& axes) {
    // No axes at all give one case, the base itself.
    std::size_t count = 1;
    for (const SweepAxis& axis : axes) {
        // Divides the limit rather than multiplying the count, so the product cannot overflow: at
        // 400 cases an axis of 300 values is refused because 400 > 100000 / 300 = 333. The test
        // for an empty axis must come first, as it guards that division.
        if (axis.values.empty() || count > MaximumSweepCases / axis.values.size()) {
            throw SweepError("the sweep has more than " + std::to_string(MaximumSweepCases) +
                             " cases");
        }
        count *= axis.values.size();
    }
    return count;
}

// Reads the case number as digits whose bases are the axis sizes, the last axis being the lowest
// digit. With sizes 2 and 3, case 4 gives 4 % 3 = 1 for the last axis, then 4 / 3 = 1 for the
// first. Each axis must have a value, or this divides by zero.
std::vector<std::size_t> SweepPoint(const std::vector<SweepAxis>& axes, std::size_t index) {
    std::vector<std::size_t> point(axes.size(), 0);
    for (std::size_t a = axes.size(); a-- > 0;) {
        point[a] = index % axes[a].values.size();
        index /= axes[a].values.size();
    }
    return point;
}

void CheckSweepAxes(const std::vector<SweepAxis>& axes, const Case& base) {
    // A flow path's bores, lengths and walls are its sections' own: the case's one tube
    // length, diameter and wall temperature do not reach its run.
    if (!IsMoreThanOneTube(base.sections)) {
        return;
    }
    for (const SweepAxis& axis : axes) {
        if (axis.field == InputField::Edit2 || axis.field == InputField::Edit3 ||
            axis.field == InputField::Edit15) {
            throw SweepError("--sweep " + axis.name + ": the case is a flow path of " +
                             std::to_string(base.sections.size()) +
                             " sections, each with its own length, bore and wall; sweep the "
                             "flow rate, the inlet temperature or the material instead");
        }
    }
}

std::vector<SweepRow> RunSweep(const std::vector<SweepAxis>& axes, const SweepBase& base,
                               CaseBatchOptions options) {
    CheckSweepAxes(axes, base.base);
    // This also refuses empty axes, which SweepPoint relies on.
    const std::size_t count = SweepCaseCount(axes);
    bool densityGiven = base.densityGiven;
    for (const SweepAxis& axis : axes) {
        // An axis on Edit12 puts a density into every case, so it counts as given even when the
        // base has none.
        densityGiven = densityGiven || axis.field == InputField::Edit12;
    }
    std::vector<SweepRow> rows(count);
    std::vector<Case> cases;
    std::vector<std::size_t> caseRow;  // the row of each case run
    for (std::size_t c = 0; c < count; ++c) {
        const std::vector<std::size_t> point = SweepPoint(axes, c);
        // A fresh copy for each case, so that nothing converted for one case carries over to the
        // next.
        InputTexts texts = base.texts;
        // All axes are put in before any text is converted, because a mass flow rate needs the
        // density of its own case, and another axis may supply it. The values go into the row
        // first, so a refused case still shows its point in the table.
        for (std::size_t a = 0; a < axes.size(); ++a) {
            rows[c].values.push_back(axes[a].values[point[a]]);
            texts[axes[a].field] = SweepValueText(axes[a], point[a], base.separator);
        }
        // Each case's texts convert as one run's options would.
        if (const std::optional<std::string> detail =
                ConvertQuantityTexts(texts, base.separator, densityGiven)) {
            rows[c].outcome.kind = BatchOutcome::Kind::InputRejected;
            rows[c].outcome.message = std::string(InputNotCorrectMessage) + " " + *detail;
            continue;
        }
        RunParameters params;
        if (const std::optional<InputField> field =
                ConvertRunParameters(texts, params, base.separator)) {
            rows[c].outcome.kind = BatchOutcome::Kind::InputRejected;
            rows[c].outcome.message = std::string(InputNotCorrectMessage) + " " +
                                      UnreadableFieldText(*field, texts[*field], base.separator);
            continue;
        }
        // The two lists grow together: `cases[k]` belongs to row `caseRow[k]`. If case 1 of four
        // is refused, `caseRow` is 0, 2, 3, and the second outcome goes to row 2.
        cases.push_back(WithParameters(base.base, params));
        caseRow.push_back(c);
    }
    // OutputValue looks up most columns in the headline, so it is asked for whatever the caller
    // has set.
    options.headline = true;
    if (options.progress) {
        // The cases refused before the run count as finished.
        const std::size_t refused = count - cases.size();
        // The old callback is copied into the new one before being replaced; captured by reference
        // it would call itself. With 10 cases and 2 refused, a batch count of 8 is passed on as
        // 10.
        options.progress = [progress = options.progress, refused](std::size_t finished) {
            progress(finished + refused);
        };
    }
    std::vector<BatchOutcome> outcomes = RunCases(cases, options);
    for (std::size_t k = 0; k < outcomes.size(); ++k) {
        rows[caseRow[k]].outcome = std::move(outcomes[k]);
    }
    return rows;
}

std::string_view SweepStatusWord(BatchOutcome::Kind kind) {
    switch (kind) {
        case BatchOutcome::Kind::Completed:
            return "completed";
        case BatchOutcome::Kind::InputRejected:
            return "rejected";
        case BatchOutcome::Kind::ComputationFailed:
            return "failed";
        case BatchOutcome::Kind::Failed:
            return "error";
        case BatchOutcome::Kind::NotRun:
            break;
    }
    // Reached for NotRun, and for a value outside the enumeration.
    return "not run";
}

std::string SweepTableText(const std::vector<SweepAxis>& axes, const std::vector<SweepRow>& rows,
                           bool accurate, UnitSystem units) {
    // The header and every row go through this one list, which keeps their columns in step.
    std::vector<const OutputColumn*> outputs;
    for (const OutputColumn& column : OutputColumns) {
        if (accurate || !column.error) {
            outputs.push_back(&column);
        }
    }
    std::string text;
    for (const SweepAxis& axis : axes) {
        text += AxisColumnName(axis, units);
        text += ',';
    }
    for (const OutputColumn* column : outputs) {
        text += ColumnName(column->name, column->kind, units);
        text += ',';
    }
    text += "status,message\n";
    for (const SweepRow& row : rows) {
        for (std::size_t a = 0; a < axes.size() && a < row.values.size(); ++a) {
            text += Number(row.values[a], axes[a].kind, units);
            text += ',';
        }
        const bool completed = row.outcome.kind == BatchOutcome::Kind::Completed;
        for (const OutputColumn* column : outputs) {
            // The number is written only for a completed case, but the comma after it always, so
            // that each row keeps the header's number of fields. Without error columns there are
            // nine outputs: a refused case of one axis is its value, ten commas and "rejected".
            if (const std::optional<double> value = OutputValue(*column, row.outcome);
                completed && value) {
                text += Number(*value, column->kind, units);
            }
            text += ',';
        }
        text += SweepStatusWord(row.outcome.kind);
        text += ',';
        text += CsvField(row.outcome.message);
        text += '\n';
    }
    return text;
}

}  // namespace vellmar
