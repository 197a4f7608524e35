/*
 * Prepares the inputs of a sweep that depend on how numbers are written: a case's values as input
 * field texts, and the swept values with a unit on each bare number. Both use the given decimal
 * separator, and the SweepBase also carries the case itself.
 */
#include "app/CaseSweep.h"

#include <string>
#include <vector>

#include "app/QuantityOptions.h"
#include "app/RunInputs.h"
#include "kernels/Convert.h"

namespace vellmar {

namespace {

std::string_view Trim(std::string_view text) {
    const std::size_t first = text.find_first_not_of(" \t");
    if (first == std::string_view::npos) {
        return {};
    }
    const std::size_t last = text.find_last_not_of(" \t");
    return text.substr(first, last - first + 1);
}

//! `part` in `unit` when it is a bare number, else as it is.
std::string WithUnit(std::string_view part, std::string_view unit, char separator) {
    // The unit goes only to a plain number: with mm, 5 becomes 5 mm, while 5 in keeps the unit it
    // has.
    const std::string_view number = Trim(part);
    if (!TextToDouble(number, separator)) {
        return std::string(part);
    }
    std::string text(number);
    text += ' ';
    text += unit;
    return text;
}

}  // namespace

SweepBase SweepBaseOfCase(const Case& c, char separator) {
    const RunParameters p = ParametersOf(c);
    InputTexts texts;
    const auto exact = [separator](double value) { return ExactFieldText(value, separator); };
    texts[InputField::Edit2] = exact(p.TubeDiameter);
    texts[InputField::Edit3] = exact(p.TubeLength);
    // A mass flow is written with its own unit instead of as the volume flow in p, so the text
    // states what the case states.
    texts[InputField::Edit4] =
        c.flow.massFlowRate ? exact(*c.flow.massFlowRate) + " g/s" : exact(p.FlowRate);
    texts[InputField::Edit5] = std::to_string(p.NumLayers);
    texts[InputField::Edit6] = std::to_string(p.NumLengthDivisions);
    texts[InputField::Edit7] = exact(p.Eta0);
    texts[InputField::Edit8] = exact(p.SutterbyA);
    texts[InputField::Edit9] = exact(p.SutterbyB);
    texts[InputField::Edit10] = exact(p.ShiftAA);
    texts[InputField::Edit11] = exact(p.ShiftBB);
    texts[InputField::Edit12] = exact(p.Density);
    texts[InputField::Edit13] = exact(p.SpecificHeat);
    texts[InputField::Edit14] = exact(p.ThermalConductivity);
    texts[InputField::Edit15] = exact(p.WallTemperature);
    texts[InputField::Edit16] = exact(p.InitialTemperature);
    texts[InputField::Edit18] = p.SaveFileName;
    return SweepBase{texts, true, separator, c};
}

std::string SweepValuesInUnit(std::string_view values, std::string_view unit, char separator) {
    if (Trim(unit).empty()) {
        return std::string(values);
    }
    std::string_view text = Trim(values);
    std::string out;
    if (text.substr(0, 4) == "log:") {
        out = "log:";
        text.remove_prefix(4);
    }
    const bool range = !out.empty() || text.find(':') != std::string_view::npos;
    // With a decimal comma the comma belongs to the number, so only the semicolon parts a list:
    // 1,5;2 is the two values 1,5 and 2.
    const std::string_view seps = range              ? std::string_view(":")
                                  : separator == '.' ? std::string_view(",;")
                                                     : std::string_view(";");
    std::vector<std::string_view> parts;
    std::vector<char> between;
    std::size_t start = 0;
    // Runs one step past the end so that the last part is stored too; between therefore holds one
    // mark fewer than parts.
    for (std::size_t i = 0; i <= text.size(); ++i) {
        if (i == text.size() || seps.find(text[i]) != std::string_view::npos) {
            parts.push_back(text.substr(start, i - start));
            if (i < text.size()) {
                between.push_back(text[i]);
            }
            start = i + 1;
        }
    }
    if (range && parts.size() != 3) {
        return std::string(values);  // the reader names the fault
    }
    // Each part is followed by the mark that stood after it: log:1:100:5 with mm gives log:1
    // mm:100 mm:5.
    for (std::size_t k = 0; k < parts.size(); ++k) {
        // A range's third part is its count, which has no unit.
        out += range && k == 2 ? std::string(parts[k]) : WithUnit(parts[k], unit, separator);
        if (k < between.size()) {
            out += between[k];
        }
    }
    return out;
}

}  // namespace vellmar
