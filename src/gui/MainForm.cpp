#include "gui/MainForm.h"

#include <QDir>
#include <array>
#include <exception>
#include <string>
#include <vector>

#include "app/RunCommand.h"
#include "app/RunInputs.h"
#include "gui/Accessibility.h"
#include "gui/Artwork.h"
#include "gui/F_Form.h"
#include "gui/FieldHelp.h"
#include "gui/PlotWindow.h"
#include "gui/VclDialogs.h"

namespace vellmar {

RunParameters RunParams;

namespace {

//! One input field of the group box: its label and its edit.
struct InputRow {
    TLabel* TForm1::*label;
    TEdit* TForm1::*edit;
    int number;  // of the label and the edit: Label2 and Edit2, ...
    int labelLeft;
    int labelTop;
    const char* caption;
    int editTop;
    bool enabled;  // the material-law parameters are fixed
};

constexpr int EditLeft = 252;
constexpr int EditWidth = 80;
constexpr int EditHeight = 23;

const std::array<InputRow, 15> InputRows = {{
    {&TForm1::Label2, &TForm1::Edit2, 2, 10, 35, " Tube Diameter (cm) ", 32, true},
    {&TForm1::Label3, &TForm1::Edit3, 3, 10, 61, " Tube Length (cm) ", 57, true},
    {&TForm1::Label4, &TForm1::Edit4, 4, 10, 86, " Flow Rate (cm3/s) ", 83, true},
    {&TForm1::Label5, &TForm1::Edit5, 5, 16, 112, "Number of Layers", 109, true},
    {&TForm1::Label6, &TForm1::Edit6, 6, 16, 137, "Number of Length Division", 134, true},
    {&TForm1::Label7, &TForm1::Edit7, 7, 16, 163, "Sutterby Model Para. (ηo)", 160, false},
    {&TForm1::Label8, &TForm1::Edit8, 8, 16, 189, "Sutterby Model Para. (A)", 185, false},
    {&TForm1::Label9, &TForm1::Edit9, 9, 16, 214, "Sutterby Model Para. (B)", 211, false},
    {&TForm1::Label10, &TForm1::Edit10, 10, 16, 240, "Shift Factor Para. (AA)", 237, false},
    {&TForm1::Label11, &TForm1::Edit11, 11, 16, 265, "Shift Factor Para. (BB)", 262, false},
    {&TForm1::Label12, &TForm1::Edit12, 12, 16, 294, "Density (g/cm3)", 288, true},
    {&TForm1::Label13, &TForm1::Edit13, 13, 16, 317, "Specific Heat (cal/g.℃)", 313, true},
    {&TForm1::Label14, &TForm1::Edit14, 14, 16, 342, "Thermal Conduct. (cal/cm.s.℃)", 339, true},
    {&TForm1::Label15, &TForm1::Edit15, 15, 19, 368, "Wall Temperature (℃)", 365, true},
    {&TForm1::Label16, &TForm1::Edit16, 16, 19, 390, "Initial Temperature (℃)", 390, true},
}};

//! The window's part of a run: plain message boxes, the completion dialog shown modally,
//! and the file list re-read.
class WindowRunUi final : public RunUi {
  public:
    explicit WindowRunUi(TForm1& form) : form_(form) {}

    void ShowMessage(const std::string& text) override {
        MessageBox::ShowMessage(&form_, QString::fromStdString(text));
    }
    void ShowFinishForm() override {
        if (form_.FinishForm() != nullptr) {
            form_.FinishForm()->ShowModal();
        }
    }
    void RefreshFileList() override { form_.FileListBox1->Update(); }

  private:
    TForm1& form_;
};

}  // namespace

TForm1::TForm1(char separator)
    : TForm(Kind::MainWindow, QStringLiteral("Form1"), QStringLiteral("Vellmar"), QSize(686, 470)),
      separator_(separator) {
    Panel1 = new TPanel(this, QStringLiteral("Panel1"));
    Panel1->AlignClient();
    Panel1->SetBevels(Bevel::Raised, Bevel::Lowered);

    Panel2 = new TPanel(Panel1, QStringLiteral("Panel2"));
    Panel2->setGeometry(386, 23, 286, 187);
    Panel2->SetBevels(Bevel::Lowered, Bevel::Raised, 2);

    Image1 = new TImage(Panel2, QStringLiteral("Image1"));
    Image1->setGeometry(4, 4, 278, 179);
    Image1->SetPicture(TubePicture());

    BitBtn1 = new TBitBtn(Panel1, QStringLiteral("BitBtn1"), BitBtnKind::Close);
    BitBtn1->setGeometry(561, 427, 90, 32);
    SetControlFont(BitBtn1, 15);

    BitBtn2 = new TBitBtn(Panel1, QStringLiteral("BitBtn2"), BitBtnKind::Ok);
    BitBtn2->setGeometry(423, 428, 90, 32);
    SetControlFont(BitBtn2, 15);
    BitBtn2->setDefault(true);
    connect(BitBtn2, &QPushButton::clicked, this, &TForm1::BitBtn2Click);

    GroupBox1 = new TGroupBox(Panel1, QStringLiteral("GroupBox1"), QStringLiteral(" Input Data "));
    GroupBox1->setGeometry(18, 13, 351, 435);
    SetControlFont(GroupBox1, 16, Qt::blue);
    CreateInputFields();

    FileListBox1 = new TFileListBox(Panel1, QStringLiteral("FileListBox1"));
    FileListBox1->setGeometry(543, 298, 129, 112);
    FileListBox1->SetItemHeight(12);
    // A double-click on a result file shows its plots in a window of their own; a single
    // click still only selects.
    connect(FileListBox1, &QListWidget::itemDoubleClicked, this, [this](QListWidgetItem* item) {
        OpenResultPlots(this, QDir(FileListBox1->Directory()).filePath(item->text()), separator_);
    });

    DirectoryListBox1 = new TDirectoryListBox(Panel1, QStringLiteral("DirectoryListBox1"));
    DirectoryListBox1->setGeometry(389, 321, 139, 90);
    DirectoryListBox1->SetItemHeight(16);
    DirectoryListBox1->setIconSize(QSize(14, 14));
    DirectoryListBox1->SetFileList(FileListBox1);

    DriveComboBox1 = new TDriveComboBox(Panel1, QStringLiteral("DriveComboBox1"));
    DriveComboBox1->setGeometry(386, 298, 139, 18);
    DriveComboBox1->SetDirList(DirectoryListBox1);

    Panel3 = new TPanel(Panel1, QStringLiteral("Panel3"));
    Panel3->setGeometry(387, 234, 286, 49);
    Panel3->SetBevels(Bevel::Raised, Bevel::Lowered);

    Edit18 = new TEdit(Panel3, QStringLiteral("Edit18"));
    Edit18->setGeometry(153, 16, 113, 20);
    Edit18->setText(QString::fromStdString(DefaultInputTexts(separator_)[InputField::Edit18]));

    Label18 = new TLabel(Panel3, QStringLiteral("Label18"), QStringLiteral(" Save File Name "));
    SetControlFont(Label18, 16, Qt::blue);
    Label18->Place(6, 16);
    NameFieldsAfterLabels(*this);  // every field named after its label, for screen readers
    AddFieldHelp(*this);           // what each field means, on pointing and for screen readers

    // The tab order: the buttons, the fields top to bottom (the disabled ones take no
    // focus and are passed over), the file controls, the file name.
    std::vector<QWidget*> order = {BitBtn2, BitBtn1};
    for (const InputRow& row : InputRows) {
        order.push_back(this->*row.edit);
    }
    order.insert(order.end(), {FileListBox1, DirectoryListBox1, DriveComboBox1, Edit18});
    for (std::size_t i = 1; i < order.size(); ++i) {
        setTabOrder(order[i - 1], order[i]);
    }
    BitBtn2->setFocus();
}

void TForm1::CreateInputFields() {
    const InputTexts defaults = DefaultInputTexts(separator_);
    for (std::size_t i = 0; i < InputRows.size(); ++i) {
        const InputRow& row = InputRows[i];
        const QString number = QString::number(row.number);

        TLabel* label =
            new TLabel(GroupBox1, QStringLiteral("Label") + number, QString::fromUtf8(row.caption));
        SetControlFont(label, 15, Qt::black);
        label->Place(row.labelLeft, row.labelTop);
        this->*row.label = label;

        // The fields are in the order of InputField, Edit2 to Edit16.
        TEdit* edit = new TEdit(GroupBox1, QStringLiteral("Edit") + number);
        edit->setGeometry(EditLeft, row.editTop, EditWidth, EditHeight);
        SetControlFont(edit, 15, WindowTextColor());
        edit->setText(QString::fromStdString(defaults[static_cast<InputField>(i)]));
        edit->setEnabled(row.enabled);
        this->*row.edit = edit;
    }
}

void TForm1::BitBtn2Click() {
    InputTexts texts;
    for (std::size_t i = 0; i < InputRows.size(); ++i) {
        texts[static_cast<InputField>(i)] = (this->*InputRows[i].edit)->text().toStdString();
    }
    texts[InputField::Edit18] = Edit18->text().toStdString();

    WindowRunUi ui(*this);
    try {
        RunCommand(texts, RunParams, ui, separator_);
    } catch (const std::exception& error) {
        // A computation fault, a convergence failure or a write error after the file was
        // opened (VellmarError), or anything else: reported, and the window stays ready
        // for the next run, which starts afresh.
        MessageBox::ShowError(this, QString::fromUtf8(error.what()));
    }
}

}  // namespace vellmar
