#pragma once
// vellmar-run's inverse questions: --solve-for with --target, --maximize or --minimize with
// --constraint, and --sensitivities, read from their option texts and answered with every
// number in the units of --units.

#include <iosfwd>
#include <string_view>

#include "app/CommandLine.h"
#include "case/Case.h"
#include "inverse/Optimum.h"
#include "inverse/SolveFor.h"

namespace vellmar {

//! A QuestionAnswerer for RunCommandLine: reads the question's texts (a usage error, exit
//! status 64, names the option and what is wrong), answers it about `c` and prints the
//! answer to `out`, notes to `err`. A target or limits that no value of the range meets
//! print why to `err` and give exit status 1.
int AnswerInverseQuestion(const Case& c, const CommandLine& command, std::ostream& out,
                          std::ostream& err, char separator);

//! The text of --target, "OUTPUT=VALUE", read with `separator`. Throws CaseRejected naming
//! what gave the text (`label`; empty: "option '--target'") and what is wrong.
InverseTarget ReadTarget(std::string_view text, char separator, std::string_view label = {});

//! The text of --constraint, "OUTPUT<=VALUE" or "OUTPUT>=VALUE". Throws CaseRejected naming
//! `label` (empty: "option '--constraint'").
OutputLimit ReadLimit(std::string_view text, char separator, std::string_view label = {});

//! The text of --range, "LOW:HIGH", each end a quantity of `input`. Throws CaseRejected
//! naming `label` (empty: "option '--range'").
InputRange ReadRange(std::string_view text, InverseInput input, char separator,
                     std::string_view label = {});

}  // namespace vellmar
