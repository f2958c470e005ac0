// SPDX-License-Identifier: GPL-3.0-or-later
#include "harness/SystemFiles.h"

#include <QProcess>
#include <QTemporaryDir>
#include <QTest>

namespace {
// Starts the built program with config and runtime folders of its own (without the
// latter Qt warns on standard error).
// Without a display, the program finds no platform to show windows on.
void Start(QProcess& program, const QTemporaryDir& config, const QStringList& arguments,
           bool display = true)
{
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    SetConfigFolder(env, config.path());
    env.insert(QStringLiteral("XDG_RUNTIME_DIR"), config.path());
    if (!display) {
        for (const char* name : {"QT_QPA_PLATFORM", "DISPLAY", "WAYLAND_DISPLAY"})
            env.remove(QString::fromLatin1(name));
    }
    program.setProcessEnvironment(env);
    program.start(QStringLiteral(KESTAVO_EXE), arguments);
}
} // namespace

// The program's command line, run as the user runs it: the built executable.
class TestCommandLine : public QObject {
    Q_OBJECT
private slots:
    void options_data();
    void options();
    void startsTheProgram_data();
    void startsTheProgram();
};

void TestCommandLine::options_data()
{
    QTest::addColumn<QStringList>("arguments");
    QTest::addColumn<int>("exitCode");
    QTest::addColumn<QStringList>("out"); // each must appear on standard output
    QTest::addColumn<QString>("err");     // must appear on standard error; empty: nothing there
    QTest::addColumn<bool>("display");

    const QStringList help = {"Usage:", "Computes the load sheet", "--help", "--version"};
    const QStringList version = {QStringLiteral("Kestavo " KESTAVO_VERSION "\n")};
    QTest::newRow("--help") << QStringList{"--help"} << 0 << help << "" << true;
    QTest::newRow("-h") << QStringList{"-h"} << 0 << help << "" << true;
    QTest::newRow("--version") << QStringList{"--version"} << 0 << version << "" << true;
    QTest::newRow("-v") << QStringList{"-v"} << 0 << version << "" << true;
    // Qt's own options are Qt's business, not unknown ones.
    QTest::newRow("Qt's -style, then --version")
        << QStringList{"-style", "Fusion", "--version"} << 0 << version << "" << true;
    QTest::newRow("unknown long option") << QStringList{"--frobnicate"} << 2 << QStringList{}
                                         << "Unknown option 'frobnicate'" << true;
    QTest::newRow("unknown short option")
        << QStringList{"-x"} << 2 << QStringList{} << "Unknown option 'x'" << true;
    QTest::newRow("an argument") << QStringList{"load.ksv"} << 2 << QStringList{}
                                 << "unexpected argument 'load.ksv'" << true;
    QTest::newRow("help before anything else")
        << QStringList{"--help", "load.ksv"} << 0 << help << "" << true;
    QTest::newRow("--help-all is no option of ours")
        << QStringList{"--help-all"} << 2 << QStringList{} << "Unknown option 'help-all'" << true;
    // Help and version answer before the GUI starts: no display is needed for them.
    QTest::newRow("--help without a display") << QStringList{"--help"} << 0 << help << "" << false;
    QTest::newRow("--version without a display")
        << QStringList{"-style", "Fusion", "--version"} << 0 << version << "" << false;
    // Every argument is checked before the GUI starts: a wrong one gets its message, not
    // Qt's abort for want of a display.
    QTest::newRow("unknown option without a display")
        << QStringList{"--bogus"} << 2 << QStringList{} << "Unknown option 'bogus'" << false;
    QTest::newRow("unknown option after Qt's, without a display")
        << QStringList{"-platform", "xcb", "-style=Fusion", "-x"} << 2 << QStringList{}
        << "Unknown option 'x'" << false;
    QTest::newRow("an argument without a display") << QStringList{"load.ksv"} << 2 << QStringList{}
                                                   << "unexpected argument 'load.ksv'" << false;
    QTest::newRow("Qt's option without its value") << QStringList{"-platform"} << 2 << QStringList{}
                                                   << "Missing value after '-platform'" << false;
    // A Qt option's value is its own, even when it looks like an option.
    QTest::newRow("a value that looks like an option")
        << QStringList{"-qwindowtitle", "--bogus", "--version"} << 0 << version << "" << false;
}

void TestCommandLine::options()
{
    QFETCH(QStringList, arguments);
    QFETCH(QStringList, out);
    QFETCH(QString, err);
    QFETCH(bool, display);
    QTemporaryDir config;
    QProcess program;
    Start(program, config, arguments, display);
    if (!program.waitForFinished(20000)) {
        program.kill();
        program.waitForFinished();
        QFAIL("the program opened its window instead of ending");
    }
    QCOMPARE(program.exitStatus(), QProcess::NormalExit);
    QTEST(program.exitCode(), "exitCode");
    const QString stdOut = QString::fromLocal8Bit(program.readAllStandardOutput());
    const QString stdErr = QString::fromLocal8Bit(program.readAllStandardError());
    for (const QString& part : out)
        QVERIFY2(stdOut.contains(part), qPrintable(stdOut));
    if (out.isEmpty())
        QCOMPARE(stdOut, QString());
    if (err.isEmpty()) {
        QCOMPARE(stdErr, QString());
    } else {
        QVERIFY2(stdErr.startsWith(QStringLiteral("Kestavo: ")) && stdErr.contains(err),
                 qPrintable(stdErr));
        QVERIFY2(stdErr.contains(QStringLiteral("--help")), qPrintable(stdErr)); // what to do
    }
}

void TestCommandLine::startsTheProgram_data()
{
    QTest::addColumn<QStringList>("arguments");
    QTest::newRow("no arguments") << QStringList{};
    // Qt's own options, each as QGuiApplication, QApplication or the X11 platform takes it,
    // are no unknown ones (those of X11 are left unused on the test's platform).
    QTest::newRow("Qt's options with a value") << QStringList{
        "-platform", "offscreen", "--style",   "Fusion", "-qwindowtitle", "Load sheet",
        "-session",  "s1",        "-geometry", "+10+20", "-display",      ":0",
        "-name",     "kestavo",   "-visual",   "0x21",   "-title",        "Load sheet"};
    QTest::newRow("Qt's options with a joined value")
        << QStringList{"-style=Fusion", "--stylesheet=/dev/null"};
    QTest::newRow("Qt's flags") << QStringList{"-reverse", "--widgetcount", "-nograb"};
}

void TestCommandLine::startsTheProgram()
{
    QFETCH(QStringList, arguments);
    QTemporaryDir config;
    QProcess program;
    Start(program, config, arguments);
    QVERIFY(program.waitForStarted());
    QVERIFY2(!program.waitForFinished(1500), "the program ended instead of showing its window");
    program.kill();
    program.waitForFinished();
}

QTEST_GUILESS_MAIN(TestCommandLine)
#include "tst_commandline.moc"
