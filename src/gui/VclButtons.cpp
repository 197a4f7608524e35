/*
 * Builds push buttons whose kind fixes caption, glyph and click action. A click runs ActOnKind,
 * which looks up the form around the button and either hands it a modal result or closes it.
 */
#include "gui/VclButtons.h"

#include <QDialog>
#include <QPainter>

#include "gui/Artwork.h"
#include "gui/VclForms.h"

namespace vellmar {

TBitBtn::TBitBtn(QWidget* parent, const QString& name, BitBtnKind kind)
    : QPushButton(parent), kind_(kind) {
    setObjectName(name);
    switch (kind) {
        case BitBtnKind::Ok:
            setText(QStringLiteral("OK"));
            setIcon(OkGlyph());
            break;
        case BitBtnKind::Close:
            setText(QStringLiteral("&Close"));
            setIcon(CloseGlyph());
            break;
    }
    setIconSize(GlyphSize);
    // The kind acts before any handler the form connects later.
    connect(this, &QPushButton::clicked, this, &TBitBtn::ActOnKind);
}

void TBitBtn::paintEvent(QPaintEvent* event) {
    QPushButton::paintEvent(event);
    if (hasFocus()) {
        // Inside the button's bevel, around the glyph and the caption.
        QPainter painter(this);
        // The mark keeps 4 pixels from each edge: a 75 by 25 button leaves it 67 by 17.
        DrawFocusMark(painter, rect().adjusted(4, 4, -4, -4),
                      palette().color(QPalette::Active, QPalette::ButtonText));
    }
}

void TBitBtn::ActOnKind() {
    // The top-level widget is looked up at each click, so panels may lie between button and form;
    // outside a TForm the kind does nothing.
    auto* form = qobject_cast<TForm*>(window());
    if (form == nullptr) {
        return;
    }
    switch (kind_) {
        case BitBtnKind::Ok:
            // SetModalResult acts only while ShowModal runs, so a form shown any other way stays
            // open.
            form->SetModalResult(QDialog::Accepted);
            break;
        case BitBtnKind::Close:
            form->close();
            break;
    }
}

}  // namespace vellmar
