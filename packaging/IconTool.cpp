// vellmar-icon FILE: saves the application icon the windows show, 32 x 32, as a PNG file
// for the desktop's icon theme.

#include <QGuiApplication>
#include <QIcon>
#include <QPixmap>
#include <QString>
#include <QTextStream>

#include "gui/Artwork.h"

int main(int argc, char** argv) {
    QGuiApplication application(argc, argv);
    QTextStream err(stderr);
    if (argc != 2) {
        err << "usage: vellmar-icon FILE\n";
        return 64;
    }
    const QString path = QString::fromLocal8Bit(argv[1]);
    const QPixmap icon = vellmar::ApplicationIcon().pixmap(vellmar::ApplicationIconSize);
    if (icon.size() != vellmar::ApplicationIconSize || !icon.save(path, "PNG")) {
        err << "vellmar-icon: cannot write " << path << '\n';
        return 1;
    }
    return 0;
}
