// SPDX-License-Identifier: GPL-3.0-or-later
// The yardstick for Kestavo's start-up: the least a Qt Widgets program pays to show one
// window of the same size. Arguments: width and height in pixels, and optionally a line
// of text to show in it (which makes Qt load its font database, as any window with text
// must).
#include <QApplication>
#include <QLabel>
#include <QWidget>

#include <cstdlib>

int main(int argc, char* argv[])
{
    QApplication app(argc, argv);
    const int width = argc > 2 ? std::atoi(argv[1]) : 519;
    const int height = argc > 2 ? std::atoi(argv[2]) : 653;
    QWidget window;
    window.setWindowTitle(QStringLiteral("Bare window"));
    window.setFixedSize(width, height);
    if (argc > 3)
        (new QLabel(QString::fromLocal8Bit(argv[3]), &window))->move(8, 8);
    window.show();
    return QApplication::exec();
}
