#pragma once
// What a printed run report says, before any page is laid out: the inputs with their units,
// the material and where it comes from, the solution, the headline with its error bars,
// the warnings and the program that made it. A front end lays the sections out (the
// studio prints them to PDF); the words and numbers are made here, once.

#include <string>
#include <string_view>
#include <vector>

#include "app/CaseHeadline.h"
#include "app/CaseRunner.h"
#include "units/Quantity.h"

namespace vellmar {

struct ReportRow {
    std::string label;  //!< "Tube diameter"
    std::string value;  //!< "4 mm", with the report's decimal separator
};

struct ReportSection {
    std::string title;               //!< "Inputs"
    std::vector<ReportRow> rows;     //!< labelled values
    std::vector<std::string> lines;  //!< sentences after the rows
};

//! The sections of the report of `result` (with its `headline`), each number written with
//! `separator` and every quantity in the unit `units` prints it in: Inputs, Material,
//! Solution, Answer, for a flow path its sections and the whole path (whose inputs then
//! leave out the tube's diameter, length and wall temperature), Warnings (a line "none"
//! when there are none) and Program (`program`, e.g. "Vellmar 1.2.0").
std::vector<ReportSection> RunReportSections(const CaseResult& result, const CaseHeadline& headline,
                                             UnitSystem units, char separator,
                                             std::string_view program);

//! `text` with each full stop that stands between two digits as `separator`: a number's
//! decimal point, not a sentence's end or a unit's dot.
std::string LocalizedDecimals(std::string_view text, char separator);

}  // namespace vellmar
