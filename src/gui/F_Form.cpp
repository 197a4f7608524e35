/*
 * Builds a dialog of fixed texts and one OK button that reports the end of a calculation;
 * everything is set up in the constructor.
 */
#include "gui/F_Form.h"

namespace vellmar {

TFinishForm::TFinishForm()
    : TForm(Kind::Dialog, QStringLiteral("FinishForm"), QStringLiteral("FinishForm"),
            QSize(367, 230)) {
    // Comes first because the other controls are its children, so their coordinates count from
    // this panel's corner and not from the form's.
    Panel1 = new TPanel(this, QStringLiteral("Panel1"));
    Panel1->AlignClient();
    Panel1->SetBevels(Bevel::Lowered, Bevel::Raised);

    Label1 = new TLabel(Panel1, QStringLiteral("Label1"), QStringLiteral("2008.8.3"));
    SetControlFont(Label1, 16, WindowTextColor());
    Label1->Place(139, 146);

    Panel2 = new TPanel(Panel1, QStringLiteral("Panel2"));
    Panel2->setGeometry(22, 19, 328, 50);
    Panel2->SetCaption(QStringLiteral("Calculation is successfully finished !"));
    SetControlFont(Panel2, 19, Qt::blue);

    BitBtn1 = new TBitBtn(Panel1, QStringLiteral("BitBtn1"), BitBtnKind::Ok);
    BitBtn1->setGeometry(126, 178, 100, 29);
    SetControlFont(BitBtn1, 13, Qt::black);
    // As the dialog's default button, it is also pressed by the Enter key.
    BitBtn1->setDefault(true);

    Label3 = new TLabel(Panel1, QStringLiteral("Label3"), QStringLiteral("Ver. 1.2"));
    SetControlFont(Label3, 16, Qt::blue);
    Label3->Place(143, 80);

    // The panels take no focus, so the button has it whenever the dialog is shown.
    BitBtn1->setFocus();
}

}  // namespace vellmar
