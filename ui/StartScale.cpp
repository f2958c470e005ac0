// SPDX-License-Identifier: GPL-3.0-or-later
#include "ui/StartScale.h"

#include "controls/ScreenFit.h"
#include "platform/Screen.h"

#include <QByteArray>
#include <QtGlobal>

#include <string_view>

namespace {
// The design's client area (the central widget), and room for the menu bar in the system's
// menu font: a little more than Qt's styles give it at 96 dpi, so that an estimate too
// small never lets the window spill (tst_mainwindow checks it against the real window).
constexpr int kClientWidth = 519;
constexpr int kClientHeight = 632;
constexpr int kMenuBarRoom = 26;

// The value of Qt's option `name` ("-name value", "--name value", "-name=value"), else
// the environment variable's.
QByteArray QtOption(int argc, char* argv[], std::string_view name, const char* variable)
{
    for (int i = 1; i < argc; ++i) {
        std::string_view arg(argv[i]);
        if (arg.size() < 2 || arg[0] != '-')
            continue;
        arg.remove_prefix(arg.starts_with("--") ? 2 : 1);
        if (arg == name && i + 1 < argc)
            return argv[i + 1];
        if (arg.starts_with(name) && arg.size() > name.size() && arg[name.size()] == '=')
            return QByteArray(arg.substr(name.size() + 1).data(),
                              qsizetype(arg.size() - name.size() - 1));
    }
    return qgetenv(variable);
}
} // namespace

QSize MainFormDesignSize()
{
    return {kClientWidth, kClientHeight + kMenuBarRoom};
}

void FitMainFormToScreen(int argc, char* argv[])
{
    const QByteArray platform = QtOption(argc, argv, "platform", "QT_QPA_PLATFORM");
    const QByteArray display = QtOption(argc, argv, "display", "DISPLAY");
    FitScaleToScreen(MainFormDesignSize(), PrimaryScreenFacts(platform, display));
}
