#include "gui/DisplayCheck.h"

#include <QList>
#include <QString>
#include <QtGlobal>
#include <cstdio>
#include <cstdlib>
#include <string>

namespace vellmar {

namespace {

bool IsSet(const char* name) {
    const char* value = std::getenv(name);
    return value != nullptr && *value != '\0';
}

std::string ChosenPlatform(int argc, char** argv) {
    std::string platform;
    for (int i = 1; i < argc; ++i) {
        const std::string_view arg = argv[i];
        // Qt takes its options with one dash or two.
        for (const std::string_view name : {"-platform", "--platform"}) {
            if (arg == name && i + 1 < argc) {
                platform = argv[i + 1];
            } else if (arg.starts_with(name) && arg.size() > name.size() &&
                       arg[name.size()] == '=') {
                platform = std::string(arg.substr(name.size() + 1));
            }
        }
    }
    if (platform.empty() && IsSet("QT_QPA_PLATFORM")) {
        platform = std::getenv("QT_QPA_PLATFORM");
    }
    // "xcb:option=value" and a list of fallbacks "wayland;xcb": the first name counts.
    return platform.substr(0, platform.find_first_of(":;"));
}

std::string startHint;
std::string startProgram;
QtMessageHandler previousHandler = nullptr;
//! The first warning of Qt's platform layer while starting, which names the cause (the
//! display that could not be reached, the plugin that could not be found) where the fatal
//! message only says that no platform could be initialised.
QString firstPlatformWarning;
//! The platform layer's messages while starting, held back: after a failed start the
//! message names the cause; after a good one they are passed on.
struct HeldMessage {
    QtMsgType type;
    QString text;
};
QList<HeldMessage> heldMessages;

void FatalStartMessage(QtMsgType type, const QMessageLogContext& context, const QString& text) {
    if (type != QtFatalMsg) {
        const bool platform =
            context.category != nullptr && std::string_view(context.category).starts_with("qt.qpa");
        if (platform) {
            if (firstPlatformWarning.isEmpty()) {
                firstPlatformWarning = text.trimmed();
            }
            heldMessages.append({type, text});
        }
        if (previousHandler != nullptr && !platform) {
            previousHandler(type, context, text);
        }
        return;
    }
    // Qt's reason is its first line; the rest lists plugins and environment variables.
    const QString reason = firstPlatformWarning.isEmpty()
                               ? text.section(QLatin1Char('\n'), 0, 0).trimmed()
                               : firstPlatformWarning;
    std::fprintf(stderr, "%s: cannot show the window: %s\n%s\n", startProgram.c_str(),
                 reason.toLocal8Bit().constData(), startHint.c_str());
    std::fflush(stderr);
    std::_Exit(NoDisplayStatus);
}

}  // namespace

std::string MissingDisplay(int argc, char** argv) {
    const std::string platform = ChosenPlatform(argc, argv);
    const bool x11 = IsSet("DISPLAY");
    const bool wayland = IsSet("WAYLAND_DISPLAY");
    if (platform.empty()) {
        return x11 || wayland ? std::string()
                              : "no display to show the window on (neither DISPLAY nor "
                                "WAYLAND_DISPLAY is set)";
    }
    if (platform == "xcb" && !x11) {
        return "no X display to show the window on (DISPLAY is not set)";
    }
    if (platform.starts_with("wayland") && !wayland) {
        return "no Wayland display to show the window on (WAYLAND_DISPLAY is not set)";
    }
    return {};
}

QtStartGuard::QtStartGuard(std::string_view program, std::string_view hint) {
    startProgram = program;
    startHint = hint;
    previousHandler = qInstallMessageHandler(FatalStartMessage);
}

QtStartGuard::~QtStartGuard() {
    qInstallMessageHandler(previousHandler);
    previousHandler = nullptr;
    for (const HeldMessage& message : heldMessages) {
        switch (message.type) {
            case QtDebugMsg:
                qDebug("%s", qUtf8Printable(message.text));
                break;
            case QtInfoMsg:
                qInfo("%s", qUtf8Printable(message.text));
                break;
            default:
                qWarning("%s", qUtf8Printable(message.text));
                break;
        }
    }
    heldMessages.clear();
    firstPlatformWarning.clear();
}

}  // namespace vellmar
