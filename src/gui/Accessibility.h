#pragma once
// Names for screen readers and keyboard users: every edit of a window is named after the
// label in front of it, and that label is made the edit's buddy, so that assistive
// technology announces a field by its caption and finds the label that describes it.

class QWidget;

namespace vellmar {

//! Pairs each label `LabelN` among the descendants of `window` with the edit `EditN`, the
//! toolkit's naming of a field and its caption: the edit's accessible name becomes the
//! label's caption without its surrounding blanks (" Tube Diameter (cm) " names the field
//! "Tube Diameter (cm)"), and the label becomes the edit's buddy. Nothing that shows
//! changes: the captions stay as they are, and as none holds an '&' the buddy adds no
//! mnemonic. A label without an edit of its number is left alone. Returns the number of
//! fields named.
int NameFieldsAfterLabels(QWidget& window);

}  // namespace vellmar
