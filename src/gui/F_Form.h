#pragma once
// The completion dialog: created once, hidden, at program start and shown modally after
// every completed run.

#include "gui/VclButtons.h"
#include "gui/VclExtCtrls.h"
#include "gui/VclForms.h"
#include "gui/VclStdCtrls.h"

namespace vellmar {

class TFinishForm : public TForm {
    Q_OBJECT
  public:
    TFinishForm();

    TPanel* Panel1;
    TLabel* Label1;
    TPanel* Panel2;
    TBitBtn* BitBtn1;
    TLabel* Label3;
};

}  // namespace vellmar
