#pragma once
// The texts of values in the TOML files the programs write (material and case files):
// strings escaped so that any name reads back, numbers so that they read back as the very
// same double.

#include <string>

namespace vellmar {

//! A TOML basic string: quotes, backslashes and control characters escaped.
std::string TomlString(const std::string& text);

//! The shortest text that reads back as the same double, always a TOML float ("2.0", not
//! "2"). `value` must be finite.
std::string TomlFloat(double value);

}  // namespace vellmar
