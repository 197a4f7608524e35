// vellmar: the calculator's window.

#include <QApplication>
#include <clocale>
#include <iostream>
#include <memory>

#include "app/Locale.h"
#include "gui/DisplayCheck.h"
#include "gui/F_Form.h"
#include "gui/MainForm.h"

namespace {

constexpr const char* kNoDisplayHint =
    "vellmar needs a desktop; vellmar-run runs the same calculation without a window.";

}  // namespace

int main(int argc, char** argv) {
    const std::string missing = vellmar::MissingDisplay(argc, argv);
    if (!missing.empty()) {
        std::cerr << "vellmar: " << missing << '\n' << kNoDisplayHint << '\n';
        return vellmar::NoDisplayStatus;
    }
    auto guard = std::make_unique<vellmar::QtStartGuard>("vellmar", kNoDisplayHint);
    QApplication application(argc, argv);
    guard.reset();
    // Lets a Wayland desktop match the window to its menu entry and icon.
    QGuiApplication::setDesktopFileName(QStringLiteral("vellmar"));
    // QApplication has taken every locale category from the environment. The numeric one is
    // named once more because the window reads and the result file writes numbers with its
    // decimal separator, which is handed to the run command; the conversions themselves do
    // not depend on the C library's locale.
    std::setlocale(LC_NUMERIC, "");
    vellmar::TForm1 Form1(vellmar::LocaleDecimalSeparator());
    vellmar::TFinishForm FinishForm;
    Form1.SetFinishForm(&FinishForm);
    Form1.show();
    return application.exec();
}
