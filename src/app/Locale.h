#pragma once

#include <string>
#include <string_view>

namespace vellmar {

//! The decimal separator of the user's LC_NUMERIC locale (setlocale(LC_NUMERIC, "") must
//! have been called), or a full stop when the locale gives none or a multi-byte one.
char LocaleDecimalSeparator();

//! The decimal separator a locale's decimal point text `point` gives ("," for German):
//! the one byte it is, or a full stop when it is empty, longer than one byte (a separator
//! outside ASCII), or a digit, sign, blank or exponent letter that no number could carry.
char DecimalSeparatorOf(std::string_view point);

//! `text`, a number as a field holds it (blanks, a sign, digits, a fraction after `from`,
//! and whatever follows: an exponent, a unit), with the separator of its fraction written
//! `to`. Only the number's own separator changes: a unit's dot ("J/(kg.K)") and a text
//! that is no number stay as they are.
std::string WithDecimalSeparator(std::string_view text, char from, char to);

}  // namespace vellmar
