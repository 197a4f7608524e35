#include "gui/Accessibility.h"

#include <QLabel>
#include <QLineEdit>
#include <QRegularExpression>
#include <QString>
#include <QWidget>

namespace vellmar {

int NameFieldsAfterLabels(QWidget& window) {
    static const QRegularExpression labelName(QStringLiteral("^Label(\\d+)$"));
    int named = 0;
    for (QLabel* label : window.findChildren<QLabel*>()) {
        const QRegularExpressionMatch match = labelName.match(label->objectName());
        if (!match.hasMatch()) {
            continue;
        }
        auto* edit = window.findChild<QLineEdit*>(QStringLiteral("Edit") + match.captured(1));
        if (edit == nullptr) {
            continue;
        }
        // The blanks around some captions only space them out on the screen; a screen
        // reader need not read them.
        edit->setAccessibleName(label->text().trimmed());
        label->setBuddy(edit);
        ++named;
    }
    return named;
}

}  // namespace vellmar
