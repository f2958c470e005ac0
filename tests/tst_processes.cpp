// SPDX-License-Identifier: GPL-3.0-or-later
// Other processes at the files: a second running copy of the program saving its settings
// at the same time, and saves killed half-way. The test program starts copies of itself
// as the writers ("writer <kind> <path> <count>").
#include "harness/SystemFiles.h"
#include "model/AircraftCfgFile.h"
#include "model/Globals.h"
#include "model/SettingsFile.h"
#include "platform/AppError.h"
#include "platform/Paths.h"

#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QProcess>
#include <QRandomGenerator>
#include <QTemporaryDir>
#include <QTest>

#include <csignal>
#include <cstdio>
#include <string_view>

namespace {
// Saves `count` times (0: until killed), printing "ready" after the first save. Before
// each save it checks that its own last save is still in the file: a writer whose
// rewrite rests on a read made before this one's save would have undone it. Exit code 1
// when a save was undone, 2 when a save failed.
int Writer(const QString& kind, const QString& path, int count)
{
    int undone = 0;
    QString last;
    for (int i = 0; count == 0 || i < count; ++i) {
        const QString value = QString::number(50 + i % 50);
        try {
            if (kind == u"weights") {
                LoadWeightSettings();
                if (!last.isEmpty() && QString::number(PersonWeight) != last)
                    ++undone;
                SaveWeightSettings(value, QStringLiteral("25"));
            } else if (kind == u"path") {
                if (!last.isEmpty() && ReadAircraftCfgPath() != last)
                    ++undone;
                AircraftCfgPath = QStringLiteral("/sim/") + value + QStringLiteral("/AirCraft.cfg");
                StoreAircraftCfgPath();
                last = AircraftCfgPath;
            } else {
                UpdateEmptyWeight(path, value + QStringLiteral(".000000"));
            }
        } catch (const AppError& e) {
            std::fprintf(stderr, "writer: %s\n", e.what());
            return 2;
        }
        if (kind == u"weights")
            last = value;
        if (i == 0) {
            std::puts("ready");
            std::fflush(stdout);
        }
    }
    return undone == 0 ? 0 : 1;
}

// What a writer did, for a failure's message: whether it still runs, how it ended, and what
// it wrote (its error output is read here, since Wine shows a child's own nowhere).
QString WriterReport(QProcess* writer, qint64 waited)
{
    QString report =
        QStringLiteral("writer after %1 ms: pid %2, ").arg(waited).arg(writer->processId());
    if (writer->state() == QProcess::NotRunning)
        report += QStringLiteral("ended, exit status %1, exit code %2, error %3 (%4)")
                      .arg(writer->exitStatus())
                      .arg(writer->exitCode())
                      .arg(writer->error())
                      .arg(writer->errorString());
    else
        report += QStringLiteral("still running");
    return report + QStringLiteral("; stdout: '%1'; stderr: '%2'")
                        .arg(QString::fromLocal8Bit(writer->readAllStandardOutput()),
                             QString::fromLocal8Bit(writer->readAllStandardError()));
}

// Every temporary file of ours in `folder`: hidden, named after a file, with our tag.
QStringList Temporaries(const QString& folder)
{
    QStringList found;
    for (const QString& name : QDir(folder).entryList(QDir::Files | QDir::Hidden | QDir::System))
        if (name.startsWith(u'.') && name.contains(QStringLiteral(".kestavo-")))
            found << name;
    return found;
}
} // namespace

class TestProcesses : public QObject {
    Q_OBJECT
private slots:
    void init();
    void twoCopiesLoseNoSettings();
    void killedSavesLeaveNothingBehind_data();
    void killedSavesLeaveNothingBehind();

private:
    QProcess* StartWriter(const QString& kind, const QString& path, int count);
    std::unique_ptr<QTemporaryDir> config_;
    std::vector<std::unique_ptr<QProcess>> writers_;
    int startFailures_ = 0; // writers that the system did not start
};

void TestProcesses::init()
{
    writers_.clear();
    startFailures_ = 0;
    config_ = std::make_unique<QTemporaryDir>();
    QVERIFY(config_->isValid());
    // The writers inherit it, so that every copy uses the same settings file.
    SetConfigFolder(NativePath(config_->path()));
    ResetGlobals();
}

QProcess* TestProcesses::StartWriter(const QString& kind, const QString& path, int count)
{
    // Wine, on a loaded machine, now and then fails to start a program at all ("Process
    // failed to start: Internal error"): that writer saved nothing and proves nothing, and
    // another is started in its place, a few times at most. A writer that started and then
    // failed fails the test.
    for (int attempt = 1;; ++attempt) {
        auto& writer = writers_.emplace_back(std::make_unique<QProcess>());
        writer->setProcessChannelMode(QProcess::SeparateChannels);
        writer->start(QCoreApplication::applicationFilePath(),
                      {QStringLiteral("writer"), kind, path, QString::number(count)});
        if (writer->waitForStarted(30000) || attempt == 3)
            return writer.get();
        ++startFailures_;
        qWarning("writer %d not started (%s): started again", attempt,
                 qPrintable(writer->errorString()));
    }
}

// Two copies save their settings at the same time, over and over: one the weights, the
// other the AirCraft.cfg path. Neither ever undoes the other's save.
void TestProcesses::twoCopiesLoseNoSettings()
{
    for (int run = 0; run < 20; ++run) {
        QFile::remove(QString::fromUtf8(SettingsFilePath()));
        QProcess* weights = StartWriter(QStringLiteral("weights"), QString(), 25);
        QProcess* path = StartWriter(QStringLiteral("path"), QString(), 25);
        for (QProcess* writer : {weights, path}) {
            QElapsedTimer waited;
            waited.start();
            const bool finished = writer->waitForFinished(60000);
            const QString report = WriterReport(writer, waited.elapsed());
            QVERIFY2(finished, qPrintable(report));
            QVERIFY2(writer->exitStatus() == QProcess::NormalExit && writer->exitCode() == 0,
                     qPrintable(report));
        }
        LoadWeightSettings();
        QCOMPARE(PersonWeight, 74);
        QCOMPARE(ReadAircraftCfgPath(), QStringLiteral("/sim/74/AirCraft.cfg"));
    }
    qInfo("%d writers were not started by the system and started again", startFailures_);
}

void TestProcesses::killedSavesLeaveNothingBehind_data()
{
    QTest::addColumn<QString>("kind");
    QTest::newRow("settings") << QStringLiteral("path");
    QTest::newRow("AirCraft.cfg") << QStringLiteral("cfg");
}

// Saves killed at random moments leave a whole file; the next save removes whatever
// temporary files they left, in the user's config folder as in the aircraft's folder.
void TestProcesses::killedSavesLeaveNothingBehind()
{
    QFETCH(QString, kind);
    const QString cfg = config_->path() + QStringLiteral("/sim/AirCraft.cfg");
    QVERIFY(QDir().mkpath(config_->path() + QStringLiteral("/sim")));
    QFile file(cfg);
    QVERIFY(file.open(QIODevice::WriteOnly));
    file.write("[WEIGHT_AND_BALANCE]\r\nempty_weight = 7\r\n");
    file.close();
    const QString folder =
        kind == u"cfg" ? config_->path() + QStringLiteral("/sim") : config_->path();

    int left = 0;
    qint64 slowest = 0;
    for (int kill = 0; kill < 60; ++kill) {
        QProcess* writer = StartWriter(kind, cfg, 0);
        QElapsedTimer waited;
        waited.start();
        // "ready" comes after the writer's first save; a writer that ends without it
        // says why on its error output.
        const bool ready =
            writer->waitForReadyRead(30000) && writer->readAllStandardOutput().startsWith("ready");
        QVERIFY2(ready, qPrintable(WriterReport(writer, waited.elapsed())));
        slowest = std::max(slowest, waited.elapsed());
        QTest::qSleep(QRandomGenerator::global()->bounded(1, 15));
        writer->kill();
        QVERIFY2(writer->waitForFinished(30000), qPrintable(WriterReport(writer, -1)));
        left = std::max(left, int(Temporaries(folder).size()));
    }
    qInfo("at most %d temporary files were left behind by a killed save; the slowest writer "
          "was ready after %lld ms; %d writers were not started by the system and started "
          "again",
          left, qlonglong(slowest), startFailures_);

    if (kind == u"cfg") {
        UpdateEmptyWeight(cfg, QStringLiteral("255733.000000"));
        QFile updated(cfg);
        QVERIFY(updated.open(QIODevice::ReadOnly));
        QCOMPARE(updated.readAll(), "[WEIGHT_AND_BALANCE]\r\nempty_weight = 255733.000000\r\n");
    } else {
        QVERIFY(ReadAircraftCfgPath().startsWith(QStringLiteral("/sim/"))); // whole
        AircraftCfgPath = QStringLiteral("/sim/Corvale/AirCraft.cfg");
        StoreAircraftCfgPath();
        QCOMPARE(ReadAircraftCfgPath(), AircraftCfgPath);
    }
    QCOMPARE(Temporaries(folder), QStringList());
}

int main(int argc, char* argv[])
{
    if (argc == 5 && std::string_view(argv[1]) == "writer")
        return Writer(QString::fromLocal8Bit(argv[2]), QString::fromLocal8Bit(argv[3]),
                      std::atoi(argv[4]));
    QCoreApplication app(argc, argv);
    TestProcesses test;
    return QTest::qExec(&test, argc, argv);
}

#include "tst_processes.moc"
