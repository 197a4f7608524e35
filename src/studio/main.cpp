// vellmar-studio: the case, its answer as it is typed, and the views of it in one window.
//
//   vellmar-studio [Qt options] [CASE_FILE]

#include <QApplication>
#include <QCommandLineParser>

#include "studio/StudioWindow.h"

int main(int argc, char** argv) {
    QApplication app(argc, argv);
    // The names and version are set before the parser runs, because its version option prints
    // them.
    QApplication::setOrganizationName(QStringLiteral("Vellmar"));
    QApplication::setApplicationName(QStringLiteral("vellmar-studio"));
    QApplication::setApplicationDisplayName(QStringLiteral("Vellmar Studio"));
    QApplication::setApplicationVersion(QStringLiteral(VELLMAR_VERSION));
    QApplication::setWindowIcon(QIcon::fromTheme(QStringLiteral("vellmar-studio")));

    QCommandLineParser parser;
    parser.setApplicationDescription(
        QStringLiteral("Vellmar Studio: the flow of a polymer melt in a heated tube, solved "
                       "as you type."));
    parser.addHelpOption();
    parser.addVersionOption();
    parser.addPositionalArgument(QStringLiteral("case"),
                                 QStringLiteral("A case file (TOML) to open."),
                                 QStringLiteral("[CASE_FILE]"));
    // Help, version and an unknown option end the process inside this call, so no window is built
    // for them. Qt's own options were already taken out by QApplication.
    parser.process(app);

    // Declared after app, so the window is destroyed before the application object that widgets
    // depend on.
    vellmar::studio::StudioWindow window;
    // The first positional argument is opened; further ones are ignored.
    if (!parser.positionalArguments().isEmpty()) {
        window.OpenCase(parser.positionalArguments().front());
    }
    window.show();
    return QApplication::exec();
}
