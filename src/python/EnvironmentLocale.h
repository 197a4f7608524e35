#pragma once

namespace vellmar::python {

//! The decimal separator of the numeric locale that the environment names (LC_ALL,
//! LC_NUMERIC, LANG, as setlocale(LC_NUMERIC, "") reads them), without changing the process's
//! locale: vellmar-run started from the same environment reads and writes numbers with the
//! same separator. A full stop when the environment names no installed locale, or one whose
//! separator is missing or takes more than one byte.
char EnvironmentDecimalSeparator();

}  // namespace vellmar::python
