// SPDX-License-Identifier: GPL-3.0-or-later
#include "controls/Application.h"
#include "model/AircraftCfgFile.h"
#include "model/Globals.h"
#include "platform/AppError.h"
#include "platform/ConsoleText.h"
#include "platform/Paths.h"
#include "ui/StartScale.h"
#include "ui/Startup.h"

#include <QApplication>
#include <QCommandLineParser>
#include <QDir>
#include <QFileInfo>
#include <algorithm>
#include <iterator>
#include <optional>
#include <string_view>

namespace {
// Qt's own options, as QGuiApplication, QApplication and the X11 platform take them from
// the command line, with one dash or two: those followed by their value (some also take it
// as "-name=value"), and those without one.
constexpr std::string_view kQtValueOptions[] = {"platform",
                                                "platformpluginpath",
                                                "platformtheme",
                                                "plugin",
                                                "qwindowgeometry",
                                                "qwindowtitle",
                                                "qwindowicon",
                                                "session",
                                                "style",
                                                "stylesheet",
                                                "qmljsdebugger",
                                                "display",
                                                "geometry",
                                                "title",
                                                "icon",
                                                "name",
                                                "visual"};
constexpr std::string_view kQtJoinedValueOptions[] = {"style", "stylesheet", "qmljsdebugger"};
constexpr std::string_view kQtFlags[] = {"reverse", "testability", "widgetcount", "nograb",
                                         "dograb"};

template <std::size_t N> bool IsOneOf(std::string_view name, const std::string_view (&names)[N])
{
    return std::find(std::begin(names), std::end(names), name) != std::end(names);
}

struct OurArguments {
    QStringList arguments; // the program's name first
    QString lacksValue;    // a Qt option given without its value, else ""
};

// The command line without Qt's options and their values, as the GUI will take them.
OurArguments WithoutQtOptions(const QStringList& arguments)
{
    OurArguments ours{{arguments.value(0)}, {}};
    for (qsizetype i = 1; i < arguments.size(); ++i) {
        const QByteArray option = arguments[i].toUtf8();
        std::string_view name(option.constData(), std::size_t(option.size()));
        if (name.size() > 1 && name[0] == '-') {
            name.remove_prefix(name.starts_with("--") ? 2 : 1);
            const std::size_t equals = name.find('=');
            if (IsOneOf(name, kQtFlags) || (equals != std::string_view::npos &&
                                            IsOneOf(name.substr(0, equals), kQtJoinedValueOptions)))
                continue;
            if (IsOneOf(name, kQtValueOptions)) {
                if (++i == arguments.size())
                    ours.lacksValue = arguments[i - 1];
                continue;
            }
        }
        ours.arguments.append(arguments[i]);
    }
    return ours;
}

QStringList LocalArguments(int argc, char* argv[])
{
    QStringList arguments;
    for (int i = 0; i < argc; ++i)
        arguments.append(QString::fromLocal8Bit(argv[i]));
    return arguments;
}

// Puts back the aircraft's file as it was before Kestavo first changed it, and says what
// it did: 0, or 1 with the reason.
int Restore(const QString& file)
{
    // The command line speaks English, as its help does.
    LangRussian = 0;
    LangEnglish = 1;
    // A name as typed, against the current folder: the package is found above it.
    const QString path = QDir::cleanPath(QFileInfo(file).absoluteFilePath());
    try {
        ShowCommandLineText(RestoreOriginal(path) + QStringLiteral(".\n"), false);
        return 0;
    } catch (const AppError& error) {
        ShowCommandLineText(QStringLiteral("Kestavo: %1.\n").arg(error.Message()), true);
        return 1;
    }
}

void SetApplicationNames()
{
    QCoreApplication::setApplicationName(QStringLiteral("Kestavo"));
    QCoreApplication::setApplicationVersion(QStringLiteral(KESTAVO_VERSION));
}

// Every argument is checked before the GUI starts, so that help, version and a wrong
// option get the same answer with a display or without one (over ssh, in a script, for a
// packager's tools). The program takes no arguments: help and version end it at once (0)
// and win over anything else on the line; anything else but Qt's own options is an error
// (2), so that a mistyped option is not silently ignored. --restore does its work without
// the GUI and ends the program (0, or 1 when it cannot).
std::optional<int> HandleCommandLine(int argc, char* argv[])
{
    const OurArguments ours = WithoutQtOptions(LocalArguments(argc, argv));
    QCommandLineParser parser;
    parser.setApplicationDescription(
        QStringLiteral("Computes the load sheet of a simulated wide-body airliner."));
    // Our own help option: Qt's would add --help-all, which needs the GUI to answer.
    const QCommandLineOption help({QStringLiteral("h"), QStringLiteral("help")},
                                  QStringLiteral("Displays this help."));
    parser.addOption(help);
    const QCommandLineOption version = parser.addVersionOption();
    const QCommandLineOption restore(
        QStringLiteral("restore"),
        QStringLiteral("Puts back the aircraft's <file> (the aircraft.cfg chosen in Kestavo, or "
                       "the file it wrote the weight into) as it was before Kestavo first "
                       "changed it, from the copy it kept, and exits."),
        QStringLiteral("file"));
    parser.addOption(restore);
    const bool parsed = parser.parse(ours.arguments);
    if (parser.isSet(help)) {
        // The help names the program as it was started.
        const QCoreApplication core(argc, argv);
        SetApplicationNames();
        ShowCommandLineText(parser.helpText(), false);
        return 0;
    }
    if (parser.isSet(version)) {
        ShowCommandLineText(QStringLiteral("Kestavo " KESTAVO_VERSION "\n"), false);
        return 0;
    }
    const auto fail = [](const QString& message) {
        ShowCommandLineText(QStringLiteral("Kestavo: %1\nTry 'Kestavo --help' for more "
                                           "information.\n")
                                .arg(message),
                            true);
        return 2;
    };
    if (!ours.lacksValue.isEmpty())
        return fail(QStringLiteral("Missing value after '%1'.").arg(ours.lacksValue));
    if (!parsed)
        return fail(parser.errorText());
    if (const QStringList stray = parser.positionalArguments(); !stray.isEmpty())
        return fail(QStringLiteral("unexpected argument '%1': the program takes no arguments.")
                        .arg(stray.first()));
    if (parser.isSet(restore)) {
        // The wide command line on Windows: a name in any script reaches the file.
        const QCoreApplication core(argc, argv);
        SetApplicationNames();
        QCommandLineParser wide;
        wide.addOption(help);
        wide.addOption(version);
        wide.addOption(restore);
        wide.parse(WithoutQtOptions(QCoreApplication::arguments()).arguments);
        return Restore(wide.value(restore));
    }
    return std::nullopt;
}
} // namespace

int main(int argc, char* argv[])
{
    InitExecutablePath();
    if (const std::optional<int> rc = HandleCommandLine(argc, argv))
        return *rc;
    FitMainFormToScreen(argc, argv);
    QApplication app(argc, argv);
    SetApplicationNames();
    SetAppTitle(QStringLiteral("Kestavo"));
    // Lets the desktop match the windows with the installed desktop entry.
    QGuiApplication::setDesktopFileName(QStringLiteral("org.example.kestavo"));
    // The main window's close ends the program explicitly, whatever else is open.
    QApplication::setQuitOnLastWindowClosed(false);
    CreateForms();
    ShowMainForm();
    const int rc = QApplication::exec();
    DestroyForms();
    return rc;
}
