/*
 * Reads the option texts of an inverse question, runs it and prints the answer.
 * AnswerInverseQuestion picks the question, and the texts are turned into inputs, targets, limits
 * and ranges before anything is solved or printed, so a text that cannot be read costs no solve
 * and leaves `out` untouched. Bad text is reported as QuestionUsage, which alone becomes the usage
 * status; other errors pass to the caller. Answers go to `out`, notes and the reason for having no
 * answer to `err`.
 */
#include "inverse/QuestionCommand.h"

#include <algorithm>
#include <cstdio>
#include <ostream>
#include <string>
#include <vector>

#include "inverse/Sensitivities.h"
#include "kernels/Error.h"
#include "laws/ParameterLimits.h"
#include "report/Headline.h"
#include "report/UnitsDisplay.h"
#include "units/QuantityFormat.h"
#include "units/QuantityParse.h"
#include "units/UnitError.h"

namespace vellmar {

namespace {

//! A question's option text that cannot be read: a usage error.
class QuestionUsage : public CaseRejected {
  public:
    using CaseRejected::CaseRejected;
};

// Strips spaces and tabs at the ends only: " 200 bar " has first = 1 and last = 7 and gives the 7
// characters "200 bar". Blank text gives an empty string, since npos cannot be used as a position.
std::string Trimmed(std::string_view text) {
    const std::size_t first = text.find_first_not_of(" \t");
    if (first == std::string_view::npos) {
        return {};
    }
    const std::size_t last = text.find_last_not_of(" \t");
    return std::string(text.substr(first, last - first + 1));
}

InverseInput InputOption(const std::string& option, const std::string& key) {
    const std::optional<InverseInput> input = InputOfKey(Trimmed(key));
    if (!input) {
        throw QuestionUsage("option '--" + option + "' takes one of " + InputKeys() + ", not '" +
                            key + "'");
    }
    return *input;
}

//! "option '--NAME'", as a usage error names the option.
std::string OptionLabel(std::string_view name) {
    return "option '--" + std::string(name) + "'";
}

InverseOutput OutputOption(std::string_view label, const std::string& key) {
    const std::optional<InverseOutput> output = OutputOfKey(Trimmed(key));
    if (!output) {
        throw QuestionUsage(std::string(label) + " takes an output of " + OutputKeys() + ", not '" +
                            key + "'");
    }
    return *output;
}

// Turns a UnitError into QuestionUsage with the label in front. Without this,
// AnswerInverseQuestion would let the error pass instead of printing the usage text.
double QuantityOption(std::string_view label, const std::string& text, Quantity kind,
                      char separator) {
    try {
        return ParseQuantity(Trimmed(text), kind, separator);
    } catch (const UnitError& e) {
        throw QuestionUsage(std::string(label) + ": " + e.what());
    }
}

std::string Capitalised(std::string_view words) {
    std::string text(words);
    if (!text.empty() && text[0] >= 'a' && text[0] <= 'z') {
        text[0] = static_cast<char>(text[0] - 'a' + 'A');
    }
    return text;
}

void PrintNotes(const std::vector<std::string>& notes, std::ostream& err) {
    for (const std::string& note : notes) {
        err << RunProgramName << ": note: " << note << '\n';
    }
}

// Shows the scan's tolerance as Optimize applies it, the larger of the two: a scan tolerance of
// 1e-3 with a case tolerance of 1e-2 is shown as 1e-2.
std::string CountsText(const ForwardCounts& counts, double tolerance, double scanTolerance) {
    return "Forward solves: " + std::to_string(counts.scanSolves) + " at the scan's tolerance " +
           ShortestNumberText(std::max(scanTolerance, tolerance)) + ", " +
           std::to_string(counts.accurateSolves) + " at the tolerance " +
           ShortestNumberText(tolerance) + "\n";
}

// Needs the input already read, because the ends of the range are quantities of that input.
// Without a range, `options.range` stays empty and Optimize falls back to DefaultInputRange.
SolveOptions OptionsOf(const CommandLine& command, InverseInput input, char separator) {
    SolveOptions options;
    options.units = command.units;
    if (command.range) {
        options.range = ReadRange(*command.range, input, separator);
    }
    return options;
}

// Both `solveFor` and `target` must be set, as they are dereferenced directly. When several texts
// are bad, the first in the order input, target, range is the one reported.
int SolveForQuestion(const Case& c, const CommandLine& command, std::ostream& out,
                     std::ostream& err, char separator) {
    const InverseInput input = InputOption("solve-for", *command.solveFor);
    const InverseTarget target = ReadTarget(*command.target, separator);
    const SolveOptions options = OptionsOf(command, input, separator);
    const InverseAnswer answer = SolveFor(c, input, target, options);
    const UnitSystem units = command.units;
    const Quantity inputKind = InputQuantity(input);
    const Quantity outputKind = OutputQuantity(target.output);
    PrintNotes(answer.notes, err);
    if (answer.roots.empty()) {
        err << answer.message << '\n';
        return ExitStatus::InputRejected;
    }
    out << Capitalised(InputWords(input)) << " for a " << OutputWords(target.output) << " of "
        << QuantityText(target.value, outputKind, units) << ", searched from "
        << QuantityText(answer.range.low, inputKind, units) << " to "
        << QuantityText(answer.range.high, inputKind, units) << ": "
        << (answer.roots.size() == 1 ? std::string("one root")
                                     : std::to_string(answer.roots.size()) + " roots")
        << '\n';
    for (std::size_t i = 0; i < answer.roots.size(); ++i) {
        const InverseRoot& root = answer.roots[i];
        std::vector<HeadlineItem> items;
        items.push_back({Capitalised(InputWords(input)), root.input, inputKind,
                         root.inputUncertainty, std::nullopt});
        items.push_back({Capitalised(OutputWords(target.output)) + " reached", root.output.value,
                         outputKind, root.output.error, std::nullopt});
        if (answer.roots.size() > 1) {
            out << "Root " << i + 1 << ":\n";
        }
        out << HeadlineText(items, units, UnitsDisplay);
        out << "Branch: " << (root.branch == Branch::Rising ? "rising" : "falling") << " (the "
            << OutputWords(target.output) << (root.branch == Branch::Rising ? " grows" : " falls")
            << " as the " << InputWords(input) << " grows)\n";
    }
    out << CountsText(answer.counts, c.solution.tolerance, options.scanTolerance);
    return ExitStatus::Completed;
}

// One of `maximize` and `minimize` must be set; when both are, `maximize` decides and the other is
// not read. Without constraints Optimize throws CaseRejected, which is not a QuestionUsage and so
// passes to the caller.
int OptimumQuestion(const Case& c, const CommandLine& command, std::ostream& out, std::ostream& err,
                    char separator) {
    const bool largest = command.maximize.has_value();
    const InverseInput input = InputOption(largest ? "maximize" : "minimize",
                                           largest ? *command.maximize : *command.minimize);
    std::vector<OutputLimit> limits;
    for (const std::string& text : command.constraints) {
        limits.push_back(ReadLimit(text, separator));
    }
    const SolveOptions options = OptionsOf(command, input, separator);
    const OptimumAnswer answer =
        Optimize(c, input, largest ? Extreme::Largest : Extreme::Smallest, limits, options);
    const UnitSystem units = command.units;
    PrintNotes(answer.notes, err);
    if (!answer.optimum) {
        err << answer.message << '\n';
        return ExitStatus::InputRejected;
    }
    out << (largest ? "Largest " : "Smallest ") << InputWords(input) << " with ";
    for (std::size_t k = 0; k < limits.size(); ++k) {
        out << (k == 0                   ? ""
                : k + 1 == limits.size() ? " and "
                                         : ", ")
            << LimitText(limits[k], units);
    }
    out << ":\n";
    std::vector<HeadlineItem> items;
    const Quantity inputKind = InputQuantity(input);
    // The uncertainty belongs to a refined root. With no active limit the value is a scan point or
    // the range's end, so none is shown.
    items.push_back(
        {Capitalised(InputWords(input)), answer.optimum->input, inputKind,
         answer.active ? std::optional<double>(answer.optimum->inputUncertainty) : std::nullopt,
         std::nullopt});
    // Runs over the answer's outputs, not the limits: they are empty when the accurate solve at
    // the optimum failed, and then only the input is listed.
    for (std::size_t k = 0; k < answer.outputs.size(); ++k) {
        items.push_back({Capitalised(OutputWords(limits[k].output)), answer.outputs[k].value,
                         OutputQuantity(limits[k].output), answer.outputs[k].error, std::nullopt});
    }
    out << HeadlineText(items, units, UnitsDisplay);
    out << "Active limit: "
        << (answer.active ? LimitText(limits[*answer.active], units)
                          : std::string("none, the end of the range binds"))
        << '\n';
    out << CountsText(answer.counts, c.solution.tolerance, options.scanTolerance);
    return ExitStatus::Completed;
}

//! Short column heads of the sensitivity table, in the order of SensitivityOutputs.
std::string ColumnHead(InverseOutput output) {
    // These heads have at most 6 characters, which leaves a gap in the table's columns of 9. An
    // output without a case of its own falls back to its key.
    switch (output) {
        case InverseOutput::PressureDrop:
            return "dP";
        case InverseOutput::ExitBulkTemperature:
            return "T_exit";
        case InverseOutput::LargestMeltTemperature:
            return "T_max";
        case InverseOutput::OutletWallShearRate:
            return "rate_w";
        case InverseOutput::OutletWallShearStress:
            return "tau_w";
        case InverseOutput::ShortestResidenceTime:
            return "t_min";
        default:
            return std::string(OutputKey(output));
    }
}

// Pads but never cuts: text of `width` characters or more comes back unchanged and pushes the rest
// of its line to the right. `right` puts the padding in front.
std::string Padded(std::string text, std::size_t width, bool right = false) {
    // Width in characters, not bytes: the units' symbols are UTF-8.
    std::size_t characters = 0;
    for (unsigned char ch : text) {
        // UTF-8 continuation bytes start with the bits 10 and are skipped, so a character counts
        // once, by its first byte. ℃ is E2 84 83: E2 counts, 84 and 83 do not, which gives 1.
        characters += (ch & 0xC0) != 0x80 ? 1 : 0;
    }
    if (characters < width) {
        text = right ? std::string(width - characters, ' ') + text
                     : text + std::string(width - characters, ' ');
    }
    return text;
}

// The solves run at the table's own tolerance, not the case's. A case that Sensitivities refuses
// throws CaseRejected before anything is printed.
int SensitivitiesQuestion(const Case& c, const CommandLine& command, std::ostream& out) {
    const SensitivityTable table = Sensitivities(c);
    out << "Elasticities: the percent change of each output per percent change of an input\n"
        << "(temperatures in kelvin; accurate solutions at the tolerance "
        << ShortestNumberText(table.tolerance) << ", relative step " << FormatNumber(table.step, 2)
        << "), ranked by the largest:\n";
    // The widths 22, 22 and 9 are repeated in the rows below, the last as %9.4f; change them
    // together or the columns no longer line up.
    std::string head = Padded("Input", 22) + Padded("Value", 22);
    for (InverseOutput output : table.outputs) {
        head += Padded(ColumnHead(output), 9, true);
    }
    out << head << '\n';
    for (const SensitivityRow& row : table.rows) {
        // A row without a unit text is printed in the command's units. One that carries its own,
        // such as a law parameter in K, keeps it as stored, and the unit "-" marks a plain number
        // and is left out.
        const std::string value =
            row.unit.empty() ? FormatQuantity(row.value, row.quantity, command.units, 6)
                             : FormatNumber(row.value, 6) + (row.unit == "-" ? "" : " " + row.unit);
        std::string line = Padded(row.name, 22) + Padded(value, 22);
        if (!row.skipped.empty()) {
            line += "  skipped: " + row.skipped;
        } else {
            for (double e : row.elasticity) {
                char number[32];
                // Values that would round to zero at four decimals are set to 0.0 first; otherwise
                // -0.00003 would print as -0.0000.
                std::snprintf(number, sizeof number, "%9.4f", std::abs(e) < 5e-5 ? 0.0 : e);
                line += number;
            }
        }
        out << line << '\n';
    }
    out << "Outputs:";
    for (std::size_t k = 0; k < table.outputs.size(); ++k) {
        out << (k == 0 ? " " : ", ") << ColumnHead(table.outputs[k]) << " "
            << OutputWords(table.outputs[k]) << " ("
            << QuantityText(table.baseline[k].value, OutputQuantity(table.outputs[k]),
                            command.units)
            << ")";
    }
    // One baseline solve and two per varied input: the case's 8 inputs and the 5 Sutterby
    // parameters, with none skipped, give 1 + 2 * 13 = 27.
    out << "\nForward solves: " << table.solves << "\n";
    return ExitStatus::Completed;
}

}  // namespace

// Splits at the first '=' and reads the output before the value, because the output fixes the
// quantity the value is parsed as. "pressure-drop=200 bar" splits into "pressure-drop" and "200
// bar".
InverseTarget ReadTarget(std::string_view text, char separator, std::string_view label) {
    const std::string name = label.empty() ? OptionLabel("target") : std::string(label);
    const std::size_t equals = text.find('=');
    if (equals == std::string_view::npos) {
        throw QuestionUsage(name +
                            " takes OUTPUT=VALUE, such as "
                            "\"pressure-drop=200 bar\", not '" +
                            std::string(text) + "'");
    }
    const InverseOutput output = OutputOption(name, std::string(text.substr(0, equals)));
    return {output, QuantityOption(name, std::string(text.substr(equals + 1)),
                                   OutputQuantity(output), separator)};
}

OutputLimit ReadLimit(std::string_view text, char separator, std::string_view label) {
    const std::string name = label.empty() ? OptionLabel("constraint") : std::string(label);
    // Searches the whole text for "<=" before trying ">=", so a text with both is split at "<=".
    // In "pressure-drop<=200 bar" `at` is 13 and the value starts at 15, past both characters. A
    // lone "<" or ">" matches neither and ends in the usage error.
    for (const bool atMost : {true, false}) {
        const std::size_t at = text.find(atMost ? "<=" : ">=");
        if (at == std::string_view::npos) {
            continue;
        }
        const InverseOutput output = OutputOption(name, std::string(text.substr(0, at)));
        return {output, atMost,
                QuantityOption(name, std::string(text.substr(at + 2)), OutputQuantity(output),
                               separator)};
    }
    throw QuestionUsage(name +
                        " takes OUTPUT<=VALUE or OUTPUT>=VALUE, such as "
                        "\"pressure-drop<=200 bar\", not '" +
                        std::string(text) + "'");
}

// Splits at the first colon. LOW is parsed before HIGH, so its error is the one reported when both
// are bad. The ends are not compared here; Optimize passes the range to detail::CheckQuestion
// before it scans.
InputRange ReadRange(std::string_view text, InverseInput input, char separator,
                     std::string_view label) {
    const std::string name = label.empty() ? OptionLabel("range") : std::string(label);
    const std::size_t colon = text.find(':');
    if (colon == std::string_view::npos) {
        throw QuestionUsage(name + " takes LOW:HIGH, such as \"1:100\", not '" + std::string(text) +
                            "'");
    }
    const Quantity kind = InputQuantity(input);
    return {QuantityOption(name, std::string(text.substr(0, colon)), kind, separator),
            QuantityOption(name, std::string(text.substr(colon + 1)), kind, separator)};
}

// `solveFor` takes precedence over `maximize` and `minimize`, and a command with none of them is
// answered with the sensitivities, so call this only when a question was asked.
int AnswerInverseQuestion(const Case& c, const CommandLine& command, std::ostream& out,
                          std::ostream& err, char separator) {
    try {
        if (command.solveFor) {
            return SolveForQuestion(c, command, out, err, separator);
        }
        if (command.maximize || command.minimize) {
            return OptimumQuestion(c, command, out, err, separator);
        }
        return SensitivitiesQuestion(c, command, out);
    } catch (const QuestionUsage& e) {
        err << RunProgramName << ": " << e.what() << '\n'
            << UsageText() << "Try '" << RunProgramName << " --help' for more information.\n";
        return ExitStatus::Usage;
    }
}

}  // namespace vellmar
