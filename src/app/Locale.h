#pragma once

namespace vellmar {

//! The decimal separator of the user's LC_NUMERIC locale (setlocale(LC_NUMERIC, "") must
//! have been called), or a full stop when the locale gives none or a multi-byte one.
char LocaleDecimalSeparator();

}  // namespace vellmar
