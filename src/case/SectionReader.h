#pragma once
// One section of a flow path read from its keys, wherever they come from: a [[section]]
// table of a case file or a dict of Python's sections=[...]. Both take the same keys, the
// same values (a number in the model's unit or a text with its unit) and give the same
// reasons for a refusal, each naming the key with the caller's prefix ("section[2].length",
// "sections[1].length").

#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "solver/FlowPath.h"

namespace vellmar {

//! One key of a section as given.
struct SectionKeyValue {
    enum class Kind {
        Number,  //!< a real or an integer, in the model's unit
        Text,    //!< a text: a number with its unit, or a wall's name
        Other,   //!< anything else (a boolean, a list, a table)
    };
    std::string key;
    Kind kind = Kind::Other;
    double number = 0.0;  //!< for Number, in the key's internal unit
    std::string text;     //!< for Text
    int line = 0;         //!< where it was written (0 where there are no lines)
};

//! The keys a section takes, in the order a message lists them.
const std::vector<std::string_view>& SectionKeys();

//! Reports a refusal: `line` and `key` (with the prefix) of the fault, `what` is wrong, and
//! whether it is the value's type rather than its value. Must throw.
using SectionFailure =
    std::function<void(int line, const std::string& key, const std::string& what, bool type)>;

//! The section of `entries` (keys in any order, each once). `prefix` goes before every key
//! a message names, `line` is the section's own line (for a key that is missing). Calls
//! `fail` for an unknown key, a value of the wrong kind or out of range, a missing key or
//! one the wall does not use.
PathSection ReadPathSection(const std::vector<SectionKeyValue>& entries, const std::string& prefix,
                            int line, const SectionFailure& fail);

}  // namespace vellmar
