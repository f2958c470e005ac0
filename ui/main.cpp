#include "controls/Application.h"
#include "platform/Paths.h"
#include "ui/Startup.h"

#include <QApplication>

int main(int argc, char* argv[])
{
    InitExecutablePath();
    QApplication app(argc, argv);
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
