// vellmar-screenshot --screenshot DIR: saves pictures of the main window and of the
// completion dialog as DIR/main-window.png and DIR/finish-form.png, for the documentation.
// The file controls show the current directory.

#include <QApplication>
#include <QDir>
#include <QPixmap>
#include <QStringList>
#include <QTextStream>
#include <clocale>

#include "app/Locale.h"
#include "gui/F_Form.h"
#include "gui/MainForm.h"

namespace {

bool Save(QWidget& window, const QString& path) {
    window.show();
    QApplication::processEvents();
    return window.grab().save(path, "PNG");
}

}  // namespace

int main(int argc, char** argv) {
    QApplication application(argc, argv);
    std::setlocale(LC_NUMERIC, "");
    const QStringList args = QApplication::arguments();
    QTextStream err(stderr);
    if (args.size() != 3 || args[1] != QLatin1String("--screenshot")) {
        err << "usage: vellmar-screenshot --screenshot DIR\n";
        return 64;
    }
    const QDir dir(args[2]);
    if (!dir.exists()) {
        err << "vellmar-screenshot: no directory " << args[2] << '\n';
        return 1;
    }

    vellmar::TForm1 Form1(vellmar::LocaleDecimalSeparator());
    vellmar::TFinishForm FinishForm;
    Form1.SetFinishForm(&FinishForm);
    const QString main = dir.filePath(QStringLiteral("main-window.png"));
    const QString finish = dir.filePath(QStringLiteral("finish-form.png"));
    if (!Save(Form1, main) || !Save(FinishForm, finish)) {
        err << "vellmar-screenshot: cannot write the pictures into " << args[2] << '\n';
        return 1;
    }
    QTextStream(stdout) << main << '\n' << finish << '\n';
    return 0;
}
