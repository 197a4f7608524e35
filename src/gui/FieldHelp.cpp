/*
 * Holds the help text for the window's sixteen input fields in one table and puts it on the
 * widgets. FieldHelp looks a field up in the table and, for the fixed material-law fields, adds a
 * paragraph naming the matching command-line option, which OptionOf finds. AddFieldHelp walks the
 * same table, finds the widgets by object name and gives them the finished text, so it has to run
 * after the edits and labels exist.
 */
#include "gui/FieldHelp.h"

#include <QLabel>
#include <QLineEdit>
#include <QWidget>
#include <array>

#include "app/CommandLine.h"

namespace vellmar {

namespace {

// One row of help. The number is stored because it can't be counted up from the row's position:
// the rows run from 2 to 16 and then jump to 18.
struct Help {
    InputField field;
    int number;  // of the edit and its label: Edit2 and Label2, ...
    const char* text;
    bool material;  // fixed in the window
};

// Rows are looked up by their field, not by index, so their order is free. The array size is
// InputFieldCount: a surplus row does not compile, while a lacking one would leave a zeroed row
// with a null text.
const std::array<Help, InputFieldCount> kHelp = {{
    {InputField::Edit2, 2, "Tube diameter D, in cm: the inside diameter of the tube.", false},
    {InputField::Edit3, 3, "Tube length L, in cm: the heated length from the inlet to the outlet.",
     false},
    {InputField::Edit4, 4,
     "Flow rate Q, in cm³/s: the volume of fluid passing through the tube per second.", false},
    {InputField::Edit5, 5,
     "Number of layers (a count, 2 to 100): the radial grid divides the radius from the axis "
     "to the wall into this many equal layers.",
     false},
    {InputField::Edit6, 6,
     "Number of length divisions (a count, 2 to 1000): the tube is marched from the inlet to "
     "the outlet in this many equal steps; the result file reports every station.",
     false},
    {InputField::Edit7, 7,
     "Zero-shear viscosity η0 of the Sutterby law, in gf·s/cm²: the viscosity at low shear "
     "rates at the reference temperature.",
     true},
    {InputField::Edit8, 8,
     "Exponent A of the Sutterby law (no unit): how strongly the viscosity falls as the "
     "shear rate rises; A = 0 is a Newtonian fluid.",
     true},
    {InputField::Edit9, 9,
     "Time constant B of the Sutterby law, in s: its reciprocal is about the shear rate at "
     "which shear thinning sets in.",
     true},
    {InputField::Edit10, 10,
     "Coefficient AA of the temperature shift factor aT = exp(AA / (T + 273) + BB), in K: how "
     "strongly the viscosity falls as the temperature rises.",
     true},
    {InputField::Edit11, 11,
     "Constant BB of the temperature shift factor aT = exp(AA / (T + 273) + BB) (no unit): it "
     "sets the reference temperature at which aT = 1.",
     true},
    {InputField::Edit12, 12, "Density ρ of the fluid, in g/cm³.", false},
    {InputField::Edit13, 13,
     "Specific heat c of the fluid, in cal/(g·℃): the heat that warms one gram by one degree.",
     false},
    {InputField::Edit14, 14,
     "Thermal conductivity k of the fluid, in cal/(cm·s·℃): how well heat is conducted "
     "across the flow towards or away from the wall.",
     false},
    {InputField::Edit15, 15,
     "Wall temperature Tw, in ℃: the tube wall is held at this temperature along its whole "
     "length.",
     false},
    {InputField::Edit16, 16,
     "Initial temperature T0, in ℃: the temperature of the fluid entering the tube, the same "
     "over the whole cross-section.",
     false},
    {InputField::Edit18, 18,
     "Save file name: the result file. A name without a directory is written into the "
     "directory chosen in the lists below; an existing file is overwritten. The file is "
     "plain text in Shift_JIS (℃ and η need a Shift_JIS-aware viewer).",
     false},
}};

// Gives the option as typed, with its leading dashes, from the command line's own option table, so
// the help follows a renamed option. A field without an option gives a null string.
QString OptionOf(InputField field) {
    for (const CommandLineOption& option : CommandLineOptions()) {
        if (option.field == field) {
            return QStringLiteral("--") +
                   QString::fromLatin1(option.name.data(),
                                       static_cast<qsizetype>(option.name.size()));
        }
    }
    return {};
}

}  // namespace

QString FieldHelp(InputField field) {
    for (const Help& help : kHelp) {
        if (help.field != field) {
            continue;
        }
        // The table's texts hold characters such as η, ³ and ℃, so they are decoded as UTF-8;
        // Latin-1 would garble them.
        QString text = QString::fromUtf8(help.text);
        if (help.material) {
            text += QStringLiteral(
                        "\nFixed in the window: the five material-law fields always hold the "
                        "default material. To compute another material, give its values to "
                        "vellmar-run, for example: vellmar-run %1 VALUE --output other.txt "
                        "(every field has an option; see vellmar-run --help).")
                        .arg(OptionOf(field));
        }
        return text;
    }
    // Reached only for a field that has no row; the caller then gets a null string.
    return {};
}

int AddFieldHelp(QWidget& window) {
    int helped = 0;
    for (const Help& help : kHelp) {
        const QString number = QString::number(help.number);
        // findChild searches all descendants, so edits nested in panels and group boxes are found
        // too. A field missing from this window is skipped and not counted.
        auto* edit = window.findChild<QLineEdit*>(QStringLiteral("Edit") + number);
        if (edit == nullptr) {
            continue;
        }
        const QString text = FieldHelp(help.field);
        edit->setToolTip(text);
        edit->setAccessibleDescription(text);
        // The label is optional: without one the edit still gets its help and counts.
        if (auto* label = window.findChild<QLabel*>(QStringLiteral("Label") + number)) {
            label->setToolTip(text);
        }
        ++helped;
    }
    return helped;
}

}  // namespace vellmar
