// SPDX-License-Identifier: GPL-3.0-or-later
#include "controls/Application.h"
#include "platform/Paths.h"
#include "ui/Startup.h"

#include <QApplication>
#include <QCommandLineParser>
#include <cstdio>
#include <optional>

namespace {
// The program takes no arguments; only help and version end it at once (0). Anything
// else on the command line is an error (2), so a mistyped option is not silently ignored.
// Qt's own options (-style, -platform...) are gone from the arguments by now.
std::optional<int> HandleCommandLine()
{
    QCommandLineParser parser;
    parser.setApplicationDescription(
        QStringLiteral("Computes the load sheet of a simulated wide-body airliner."));
    const QCommandLineOption help = parser.addHelpOption();
    const QCommandLineOption version = parser.addVersionOption();
    const auto fail = [](const QString& message) {
        std::fprintf(stderr, "Kestavo: %s\nTry 'Kestavo --help' for more information.\n",
                     qPrintable(message));
        return 2;
    };
    if (!parser.parse(QCoreApplication::arguments()))
        return fail(parser.errorText());
    if (parser.isSet(help)) {
        std::fputs(qPrintable(parser.helpText()), stdout);
        return 0;
    }
    if (parser.isSet(version)) {
        std::printf("Kestavo %s\n", qPrintable(QCoreApplication::applicationVersion()));
        return 0;
    }
    if (const QStringList stray = parser.positionalArguments(); !stray.isEmpty())
        return fail(QStringLiteral("unexpected argument '%1': the program takes no arguments.")
                        .arg(stray.first()));
    return std::nullopt;
}
} // namespace

int main(int argc, char* argv[])
{
    InitExecutablePath();
    QApplication app(argc, argv);
    QCoreApplication::setApplicationName(QStringLiteral("Kestavo"));
    QCoreApplication::setApplicationVersion(QStringLiteral(KESTAVO_VERSION));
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
