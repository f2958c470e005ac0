// SPDX-License-Identifier: GPL-3.0-or-later
#include "controls/Application.h"
#include "platform/Paths.h"
#include "ui/Startup.h"

#include <QApplication>
#include <QCommandLineParser>
#include <cstdio>
#include <optional>
#include <string_view>

namespace {
bool AsksForHelpOrVersion(int argc, char* argv[])
{
    for (int i = 1; i < argc; ++i) {
        const std::string_view argument(argv[i]);
        if (argument == "-h" || argument == "--help" || argument == "-v" || argument == "--version")
            return true;
    }
    return false;
}

void SetApplicationNames()
{
    QCoreApplication::setApplicationName(QStringLiteral("Kestavo"));
    QCoreApplication::setApplicationVersion(QStringLiteral(KESTAVO_VERSION));
}

// The program takes no arguments; only help and version end it at once (0), and they win
// over anything else on the line. Anything else is an error (2), so a mistyped option is
// not silently ignored. Once the GUI has started, Qt's own options (-style, -platform...)
// are gone from the arguments.
std::optional<int> HandleCommandLine()
{
    QCommandLineParser parser;
    parser.setApplicationDescription(
        QStringLiteral("Computes the load sheet of a simulated wide-body airliner."));
    // Our own help option: Qt's would add --help-all, which needs the GUI to answer.
    const QCommandLineOption help({QStringLiteral("h"), QStringLiteral("help")},
                                  QStringLiteral("Displays this help."));
    parser.addOption(help);
    const QCommandLineOption version = parser.addVersionOption();
    const bool parsed = parser.parse(QCoreApplication::arguments());
    if (parser.isSet(help)) {
        std::fputs(qPrintable(parser.helpText()), stdout);
        return 0;
    }
    if (parser.isSet(version)) {
        std::printf("Kestavo %s\n", qPrintable(QCoreApplication::applicationVersion()));
        return 0;
    }
    const auto fail = [](const QString& message) {
        std::fprintf(stderr, "Kestavo: %s\nTry 'Kestavo --help' for more information.\n",
                     qPrintable(message));
        return 2;
    };
    if (!parsed)
        return fail(parser.errorText());
    if (const QStringList stray = parser.positionalArguments(); !stray.isEmpty())
        return fail(QStringLiteral("unexpected argument '%1': the program takes no arguments.")
                        .arg(stray.first()));
    return std::nullopt;
}
} // namespace

int main(int argc, char* argv[])
{
    InitExecutablePath();
    // Help and version are answered before the GUI starts, so that they work without a
    // display too (over ssh, or for a packager's tools).
    if (AsksForHelpOrVersion(argc, argv)) {
        const QCoreApplication core(argc, argv);
        SetApplicationNames();
        return HandleCommandLine().value_or(0);
    }
    QApplication app(argc, argv);
    SetApplicationNames();
    if (const std::optional<int> rc = HandleCommandLine())
        return *rc;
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
