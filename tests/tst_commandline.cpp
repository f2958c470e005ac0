// SPDX-License-Identifier: GPL-3.0-or-later
#include "PackageFixture.h"
#include "harness/FileFaults.h"
#include "harness/SystemFiles.h"
#include "model/AircraftCfgFile.h"
#include "platform/FileAttributes.h"
#include "platform/Paths.h"

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QScopeGuard>
#include <QTemporaryDir>
#include <QTest>

#include <functional>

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
    void restore_data();
    void restore();
};

using Files = QMap<QString, QByteArray>;
Q_DECLARE_METATYPE(Files)

void TestCommandLine::options_data()
{
    QTest::addColumn<QStringList>("arguments");
    QTest::addColumn<int>("exitCode");
    QTest::addColumn<QStringList>("out"); // each must appear on standard output
    QTest::addColumn<QString>("err");     // must appear on standard error; empty: nothing there
    QTest::addColumn<bool>("display");

    const QStringList help = {"Usage:", "Computes the load sheet", "--help", "--version",
                              "--restore <file>"};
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
    QTest::newRow("--restore without its file") << QStringList{"--restore"} << 2 << QStringList{}
                                                << "Missing value after '--restore'" << false;
    QTest::newRow("--restore and an argument")
        << QStringList{"--restore", "aircraft.cfg", "load.ksv"} << 2 << QStringList{}
        << "unexpected argument 'load.ksv'" << false;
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

void TestCommandLine::restore_data()
{
    QTest::addColumn<Files>("files");
    QTest::addColumn<bool>("package");
    QTest::addColumn<QString>("chosen");  // the aircraft.cfg, in the folder
    QTest::addColumn<QString>("written"); // the file that holds the weight
    QTest::addColumn<int>("saves");
    QTest::addColumn<QString>("planted"); // under the copy's name: "folder"; empty: nothing

    const QString aircraft = AircraftFolder() + u'/';
    const QString aircraftCfg = aircraft + QStringLiteral("aircraft.cfg");
    const QString flightModel = aircraft + QStringLiteral("flight_model.cfg");
    QFile older(QStringLiteral(KESTAVO_TEST_DATA "/AirCraft.cfg"));
    if (!older.open(QIODevice::ReadOnly))
        qFatal("no AirCraft.cfg fixture");
    const Files ofOlder = {{QStringLiteral("Corvale/AirCraft.cfg"), older.readAll()}};
    for (int saves : {1, 2}) {
        QTest::addRow("in a package, after %d save(s)", saves)
            << AircraftOf2020() << true << aircraftCfg << flightModel << saves << QString();
        QTest::addRow("older aircraft, no package, after %d save(s)", saves)
            << ofOlder << false << QStringLiteral("Corvale/AirCraft.cfg")
            << QStringLiteral("Corvale/AirCraft.cfg") << saves << QString();
    }
    QTest::newRow("modular, in a package")
        << ModularAircraftOf2024() << true
        << aircraft + QStringLiteral("presets/corvale/wb200/config/aircraft.cfg")
        << aircraft + QStringLiteral("common/config/flight_model.cfg") << 2 << QString();
    QTest::newRow("no copy of the original")
        << AircraftOf2020() << true << aircraftCfg << flightModel << 0 << QString();
    QTest::newRow("a folder in the copy's place")
        << AircraftOf2020() << true << aircraftCfg << flightModel << 0 << QStringLiteral("folder");
    // Another user's file, a link: never restored as the aircraft's own.
    for (const FileFault& fault : PlantedCopyFaults(QStringLiteral(".kestavo-original")))
        QTest::addRow("%s", qPrintable(fault.name))
            << AircraftOf2020() << true << aircraftCfg << flightModel << 0 << fault.name;
}

// The kept original goes back into the file written for the chosen one, with its mode, and
// the package's list tells the file's size and time again; without an original of Kestavo's
// nothing changes and the command says why.
void TestCommandLine::restore()
{
    QFETCH(Files, files);
    QFETCH(bool, package);
    QFETCH(QString, chosen);
    QFETCH(QString, written);
    QFETCH(int, saves);
    QFETCH(QString, planted);
    QTemporaryDir config;
    QTemporaryDir work;
    const QString folder = work.path() + QStringLiteral("/Community/corvale-wide-body");
    WritePackage(folder, files, package);
    const QString writtenPath = folder + u'/' + written;
    QVERIFY(SetModeOf(writtenPath, 0640));
    for (int i = 0; i < saves; ++i)
        UpdateEmptyWeight(folder + u'/' + chosen, QString::number(255733 + i) + ".000000");
    std::function<void()> undo;
    const auto undoPlanted = qScopeGuard([&undo] {
        if (undo)
            undo();
    });
    if (planted == QStringLiteral("folder")) {
        QVERIFY(QDir().mkdir(writtenPath + QStringLiteral(".kestavo-original")));
    } else if (!planted.isEmpty()) {
        for (const FileFault& fault : PlantedCopyFaults(QStringLiteral(".kestavo-original"))) {
            if (fault.name != planted)
                continue;
            const ArrangedFault arranged = fault.arrange(writtenPath);
            if (arranged.path.isEmpty())
                QSKIP("another user's file cannot be planted here");
            undo = arranged.undo;
            // Wine gives every file its user: only this process sees the planted owner.
            if (arranged.thisProcessOnly)
                QSKIP("another user's file is planted for this process only");
        }
    }
    const QMap<QString, QByteArray> before = FolderSnapshot(folder);

    QProcess program;
    Start(program, config,
          {QStringLiteral("--restore"), QDir::toNativeSeparators(folder + u'/' + chosen)}, false);
    QVERIFY(program.waitForFinished(20000));
    const QString out = QString::fromLocal8Bit(program.readAllStandardOutput());
    const QString err = QString::fromLocal8Bit(program.readAllStandardError());
    const QString shown = QDir::toNativeSeparators(writtenPath);
    if (saves == 0) {
        QCOMPARE(program.exitCode(), 1);
        QCOMPARE(out, QString());
        const QString why =
            planted.isEmpty()
                ? QStringLiteral("There is no copy of the original file, %1.kestavo-original: "
                                 "Kestavo has not changed %1. Nothing was written.\n")
                : QStringLiteral("%1.kestavo-original was not made by Kestavo (it is not a "
                                 "plain file, or it belongs to another user), so it cannot "
                                 "serve as the copy of the original file. Nothing was written.\n");
        QCOMPARE(err,
                 QStringLiteral("Kestavo: ") + QString(why).replace(QStringLiteral("%1"), shown));
        QCOMPARE(FolderSnapshot(folder), before);
        return;
    }
    QVERIFY2(program.exitCode() == 0, qPrintable(err));
    QCOMPARE(err, QString());
    QString said =
        QStringLiteral("Restored %1 from %1.kestavo-original").replace(QStringLiteral("%1"), shown);
    if (package)
        said += QStringLiteral("; its entry in %1 is updated")
                    .arg(QDir::toNativeSeparators(folder + QStringLiteral("/layout.json")));
    QCOMPARE(out, said + QStringLiteral(".\n"));
    QFile restored(writtenPath);
    QVERIFY(restored.open(QIODevice::ReadOnly));
    QCOMPARE(restored.readAll(), files[written]);
    QCOMPARE(ModeOf(writtenPath), AsKept(0640));
    if (!package)
        return;
    qint64 date = 0;
    QVERIFY(LastWriteFileTime(NativePath(writtenPath), date));
    QCOMPARE(date / 10000 * 10000, FileTimeToTheMillisecond(writtenPath));
    QFile layout(folder + QStringLiteral("/layout.json"));
    QVERIFY(layout.open(QIODevice::ReadOnly));
    QCOMPARE(layout.readAll(),
             LayoutOf(WithRow(RowsOf(files), written, files[written].size(), date)));
}

QTEST_GUILESS_MAIN(TestCommandLine)
#include "tst_commandline.moc"
