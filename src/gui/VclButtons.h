#pragma once
// Bitmap buttons of the kinds OK and Close.

#include <QPushButton>
#include <QString>

namespace vellmar {

enum class BitBtnKind {
    Ok,     //!< caption "OK", a green check mark; closes a modal form with the result OK
    Close,  //!< caption "&Close", an opening door; closes its form
};

//! A push button with the caption and the glyph of its kind. Inside a form, Enter clicks
//! the focused button, or the default button when the focus is on no button.
class TBitBtn : public QPushButton {
    Q_OBJECT
  public:
    TBitBtn(QWidget* parent, const QString& name, BitBtnKind kind);

    BitBtnKind Kind() const { return kind_; }

  protected:
    void paintEvent(QPaintEvent* event) override;

  private:
    void ActOnKind();

    BitBtnKind kind_;
};

}  // namespace vellmar
