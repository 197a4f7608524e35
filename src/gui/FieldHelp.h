#pragma once
// Help for the window's fields: a tooltip on each field and on its label that names the
// quantity, its unit and what it means for the calculation, and the same text as the
// field's accessible description. The captions themselves stay as they are.

#include <QString>

#include "app/RunInputs.h"

class QWidget;

namespace vellmar {

//! The help text of `field`. For the five material-law fields it also says that they are
//! fixed in the window and how `vellmar-run` computes another material.
QString FieldHelp(InputField field);

//! Gives each field `EditN` among the descendants of `window`, and its label `LabelN`,
//! the help of its field as tooltip, and the field that text as its accessible
//! description. Returns the number of fields given help.
int AddFieldHelp(QWidget& window);

}  // namespace vellmar
