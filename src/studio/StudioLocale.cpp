#include "studio/StudioLocale.h"

#include "app/Locale.h"
#include "app/RunReportText.h"

namespace vellmar::studio {

char StudioSeparator() {
    return DecimalSeparatorOf(QLocale().decimalPoint().toStdString());
}

QString ShownText(const std::string& text) {
    return QString::fromStdString(LocalizedDecimals(text, StudioSeparator()));
}

QLocale PlotLocale() {
    // The C locale writes numbers plainly; a comma locale gives the same numbers with its
    // own separator (German: 0,5), neither with thousands' groups.
    QLocale locale = StudioSeparator() == ',' ? QLocale(QLocale::German) : QLocale::c();
    locale.setNumberOptions(QLocale::OmitGroupSeparator);
    return locale;
}

}  // namespace vellmar::studio
