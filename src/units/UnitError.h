#pragma once
// The error of a quantity's text that cannot be read in the quantity's units.

#include <string>

#include "kernels/Error.h"

namespace vellmar {

//! What is wrong with a quantity's text.
enum class UnitErrorKind {
    Number,       //!< no number, or one a double cannot hold
    Syntax,       //!< a unit text outside the grammar (a stray sign, an open bracket)
    UnknownUnit,  //!< a name that is no unit
    Dimension,    //!< a unit of another kind of quantity
    Range,        //!< a unit or a value beyond what the arithmetic can hold
    Density,      //!< a mass flow rate converted without a usable density
};

//! A quantity's text refused. The message starts with the text in quotes and says what is
//! wrong; a caller adds the field, option, file or line it came from.
class UnitError : public VellmarError {
  public:
    UnitError(UnitErrorKind kind, const std::string& message)
        : VellmarError(message), kind_(kind) {}
    UnitErrorKind kind() const { return kind_; }

  private:
    UnitErrorKind kind_;
};

}  // namespace vellmar
