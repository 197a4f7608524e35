#pragma once
// The decimal separator of what the studio shows and reads in its fields: the one of the
// user's locale (QLocale's default, which follows LC_NUMERIC), as one byte. Files keep
// their own rules; these are for the screen.

#include <QLocale>
#include <QString>
#include <string>

namespace vellmar::studio {

//! The separator of the default QLocale, or a full stop when it is no single ASCII byte.
char StudioSeparator();

//! `text` from the core (full stops) as the studio shows it: each decimal point written
//! with the studio's separator.
QString ShownText(const std::string& text);

//! A locale for plot axes: the studio's separator, no group separators.
QLocale PlotLocale();

}  // namespace vellmar::studio
