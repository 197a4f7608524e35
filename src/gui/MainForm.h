#pragma once
// The calculator's window: the input fields with their default texts, the picture of the
// tube, the run and close buttons, and the file-browsing controls that choose the directory
// receiving the result file.

#include "gui/VclButtons.h"
#include "gui/VclExtCtrls.h"
#include "gui/VclFileCtrl.h"
#include "gui/VclForms.h"
#include "gui/VclStdCtrls.h"
#include "solver/RunParameters.h"

namespace vellmar {

class TFinishForm;

//! The inputs of the last run command, process-wide. Only the run command writes them; they
//! keep their values until the next run command.
extern RunParameters RunParams;

class TForm1 : public TForm {
    Q_OBJECT
  public:
    //! `separator` is the decimal separator of the user's locale: the default texts are
    //! written with it and the run command reads and writes numbers with it.
    explicit TForm1(char separator = '.');

    //! The completion dialog the run command shows after a completed run.
    void SetFinishForm(TFinishForm* finishForm) { finishForm_ = finishForm; }
    TFinishForm* FinishForm() const { return finishForm_; }

    TPanel* Panel1;
    TPanel* Panel2;
    TImage* Image1;
    TBitBtn* BitBtn1;
    TBitBtn* BitBtn2;
    TGroupBox* GroupBox1;
    TEdit* Edit2;
    TEdit* Edit3;
    TEdit* Edit4;
    TEdit* Edit5;
    TEdit* Edit6;
    TEdit* Edit7;
    TEdit* Edit8;
    TEdit* Edit9;
    TEdit* Edit10;
    TEdit* Edit11;
    TEdit* Edit12;
    TEdit* Edit13;
    TEdit* Edit14;
    TEdit* Edit15;
    TEdit* Edit16;
    TLabel* Label2;
    TLabel* Label3;
    TLabel* Label4;
    TLabel* Label5;
    TLabel* Label6;
    TLabel* Label7;
    TLabel* Label8;
    TLabel* Label9;
    TLabel* Label10;
    TLabel* Label11;
    TLabel* Label12;
    TLabel* Label13;
    TLabel* Label14;
    TLabel* Label15;
    TLabel* Label16;
    TFileListBox* FileListBox1;
    TDirectoryListBox* DirectoryListBox1;
    TDriveComboBox* DriveComboBox1;
    TPanel* Panel3;
    TEdit* Edit18;
    TLabel* Label18;

  public slots:
    //! The run command: reads the fields, converts and checks them, writes the result file,
    //! shows the completion dialog and refreshes the file list. An error the run command
    //! does not handle ends it and is reported in an error box; the window stays usable.
    void BitBtn2Click();

  private:
    void CreateInputFields();

    char separator_;
    TFinishForm* finishForm_ = nullptr;
};

}  // namespace vellmar
