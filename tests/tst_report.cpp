// SPDX-License-Identifier: GPL-3.0-or-later
#include "ReportFixture.h"
#include "harness/FileFaults.h"
#include "model/Globals.h"
#include "model/ReportFile.h"
#include "ui/form1/Unit1.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QScopeGuard>
#include <QTemporaryDir>
#include <QTest>

// The button end to end: the values it gathers from the window, the report's language and
// unit it picks, the files and boxes, the faults of the shared table. The report's format is
// the model's (tst_reportfile).
class TestReport : public ReportFixture {
    Q_OBJECT
private slots:
    void oneReport_data();
    void oneReport();
    void unitFlags_data();
    void unitFlags();
    void reportLandsInTheFolderOfTheLastChosenFile();
    void workedExample();
    void faults_data();
    void faults();
};

namespace {
// What one report of `sheet` adds to the report file, at the test's clock: the model's
// bytes, written in a folder of their own (tst_reportfile holds them to the letter).
QByteArray ExpectedReport(ReportLanguage language, ReportUnit unit, const ReportSheet& sheet)
{
    QTemporaryDir scratch;
    const QString here = QDir::currentPath();
    QDir::setCurrent(scratch.path());
    const auto back = qScopeGuard([&] { QDir::setCurrent(here); });
    AppendReport(language, unit, sheet);
    return AppFixture::ReadFile(QStringLiteral("report.txt"));
}
} // namespace

void TestReport::oneReport_data()
{
    QTest::addColumn<Flags>("flags");
    QTest::addColumn<ReportLanguage>("language");
    QTest::addColumn<ReportUnit>("unit");
    QTest::addColumn<QString>("saved");

    QTest::newRow("Russian, kg, three-class") << kRussianKgThreeClass << ReportLanguage::Russian
                                              << ReportUnit::Kilograms << kRussianSaved;
    QTest::newRow("Russian, lbs, two-class, overweight")
        << Flags{.russian = true,
                 .english = false,
                 .kg = false,
                 .threeClass = false,
                 .overweight = true}
        << ReportLanguage::Russian << ReportUnit::Pounds << kRussianSaved;
    QTest::newRow("English, kg, two-class")
        << Flags{.russian = false,
                 .english = true,
                 .kg = true,
                 .threeClass = false,
                 .overweight = false}
        << ReportLanguage::English << ReportUnit::Kilograms << kEnglishSaved;
    QTest::newRow("English, lbs, three-class, overweight")
        << Flags{.russian = false,
                 .english = true,
                 .kg = false,
                 .threeClass = true,
                 .overweight = true}
        << ReportLanguage::English << ReportUnit::Pounds << kEnglishSaved;
    // Only LangRussian decides.
    QTest::newRow("neither language flag: English")
        << Flags{.russian = false,
                 .english = false,
                 .kg = true,
                 .threeClass = true,
                 .overweight = false}
        << ReportLanguage::English << ReportUnit::Kilograms << kEnglishSaved;
}

// The first report in a new file, of the window's fields in the language, unit and layout
// the flags give, and the confirmation only once the file is whole.
void TestReport::oneReport()
{
    QFETCH(Flags, flags);
    QFETCH(ReportLanguage, language);
    QFETCH(ReportUnit, unit);
    QFETCH(QString, saved);
    FillSheet();
    SetFlags(flags);
    QByteArray onDiskAtBox;
    dialogs.onBox = [&](const ShownBox&) { onDiskAtBox = ReadFile(QStringLiteral("report.txt")); };

    Form1->BtnReport->click();
    ExpectBoxes({InfoBox(saved)});
    const QByteArray expected =
        ExpectedReport(language, unit, Sheet(flags.threeClass, flags.overweight));
    QCOMPARE(ReadFile(WorkDir() + QStringLiteral("/report.txt")), expected);
    QCOMPARE(onDiskAtBox, expected);
}

void TestReport::unitFlags_data()
{
    QTest::addColumn<bool>("kg");
    QTest::addColumn<bool>("lbs");
    QTest::newRow("both: kilograms, then pounds") << true << true;
    QTest::newRow("neither: no report") << false << false;
}

// Each unit flag is tested on its own: one report for each flag that is set, kilograms
// first, each confirmed once it is on disk.
void TestReport::unitFlags()
{
    QFETCH(bool, kg);
    QFETCH(bool, lbs);
    FillSheet();
    SetFlags(kRussianKgThreeClass);
    UnitKg = kg;
    UnitLbs = lbs;
    QByteArrayList onDiskAtBoxes;
    dialogs.onBox = [&](const ShownBox&) {
        onDiskAtBoxes << ReadFile(QStringLiteral("report.txt"));
    };

    Form1->BtnReport->click();
    QByteArray file;
    QByteArrayList expected;
    QList<ShownBox> boxes;
    for (const auto& [set, unit] :
         {std::pair(kg, ReportUnit::Kilograms), std::pair(lbs, ReportUnit::Pounds)}) {
        if (!set)
            continue;
        file += ExpectedReport(ReportLanguage::Russian, unit, Sheet(true, false));
        expected << file;
        boxes << InfoBox(kRussianSaved);
    }
    ExpectBoxes(boxes);
    QCOMPARE(onDiskAtBoxes, expected);
    QCOMPARE(QFileInfo::exists(QStringLiteral("report.txt")), kg || lbs);
    QCOMPARE(ReadFile(QStringLiteral("report.txt")), file);
}

// The open dialog makes the chosen file's folder the current directory; the report then
// goes there.
void TestReport::reportLandsInTheFolderOfTheLastChosenFile()
{
    const QString sim = WorkDir() + QStringLiteral("/sim/Corvale");
    QVERIFY(QDir().mkpath(sim));
    WriteFile(sim + QStringLiteral("/AirCraft.cfg"), "[WEIGHT_AND_BALANCE]\r\n");
    dialogs.fileAnswers << sim + QStringLiteral("/AirCraft.cfg");
    Form1->Btn_open->click();
    Form1->BtnReport->click();
    ExpectBoxes({InfoBox(kRussianSaved)});
    QVERIFY(QFileInfo::exists(sim + QStringLiteral("/report.txt")));
    QVERIFY(!QFileInfo::exists(WorkDir() + QStringLiteral("/report.txt")));
}

// Straight from the sliders, in pounds: the fields' texts as the load sheet computed them.
void TestReport::workedExample()
{
    TForm1& f = *Form1;
    f.ScrollBar1->SetPosition(10);
    f.ScrollBar2->SetPosition(34);
    f.ScrollBar3->SetPosition(100);
    f.ScrollBar5->SetPosition(2880);
    f.ScrollBar4->SetPosition(20000);
    f.ScrollBar6->SetPosition(73000); // TOW above MTOW
    f.Radio_lbs->SetChecked(true);
    QCOMPARE(Overweight, std::uint8_t(1));
    f.BtnReport->click();
    ExpectBoxes({InfoBox(kRussianSaved)});
    const ReportSheet sheet{.threeClass = true,
                            .overweight = true,
                            .passengers = QStringLiteral("144"),
                            .passengerWeight = QStringLiteral("25344"),
                            .baggage = QStringLiteral("6336"),
                            .cargo = QStringLiteral("44053"),
                            .fuel = QStringLiteral("160793"),
                            .payload = QStringLiteral("75733"),
                            .tow = QStringLiteral("416526"),
                            .zfw = QStringLiteral("255733")};
    QCOMPARE(ReadFile(QStringLiteral("report.txt")),
             ExpectedReport(ReportLanguage::Russian, ReportUnit::Pounds, sheet));
}

// The report's name is fixed: it takes the faults of the shared table that keep the file's
// path, and a folder under its own name.
void TestReport::faults_data()
{
    QList<FileFault> faults;
    for (const FileFault& fault : StandardFileFaults() + MoreFileFaults())
        if (fault.keepsPath)
            faults << fault;
    faults.append({QStringLiteral("report.txt is a folder"),
                   [](const QString& file) {
                       const QByteArray old = ReadBytes(file);
                       if (!QFile::remove(file) || !QDir().mkdir(file))
                           qFatal("cannot put a folder in the place of %s", qPrintable(file));
                       return ArrangedFault{file, [file, old] {
                                                QDir().rmdir(file);
                                                WriteBytes(file, old);
                                            }};
                   },
                   false, true});
    AddFaultRows(faults);
}

// A refused report adds nothing, in either language: the folder is as it was, the error is
// shown and no confirmation; once the fault is gone, the next report is appended.
void TestReport::faults()
{
    QFETCH(FileFault, fault);
    // The append's error in the box, with its full stop; empty: appended. A folder in the
    // report's place refuses it as a folder under any name does.
    QMap<QString, QString> errors = AppendErrors();
    errors.insert(QStringLiteral("report.txt is a folder"),
                  errors.value(QStringLiteral("name taken by a folder")));
    QVERIFY2(errors.contains(fault.name), qPrintable(fault.name));
    const QString error =
        errors.value(fault.name).isEmpty() ? QString() : errors.value(fault.name) + u'.';
    const QString file = WorkDir() + QStringLiteral("/report.txt");
    const QByteArray old = "earlier report\r\n";
    WriteFile(file, old);
    const QMap<QString, QByteArray> before = FolderSnapshot(WorkDir());
    FillSheet();
    const auto reportInBoth = [] {
        for (const bool russian : {true, false}) {
            SetFlags({.russian = russian,
                      .english = !russian,
                      .kg = true,
                      .threeClass = true,
                      .overweight = false});
            Form1->BtnReport->click();
        }
    };
    QString target;
    const bool ran = RunUnderFault(fault, file, [&](const QString& arranged) {
        target = arranged;
        reportInBoth();
    });
    if (!ran)
        return;
    QCOMPARE(target, file);
    const QByteArray reports =
        ExpectedReport(ReportLanguage::Russian, ReportUnit::Kilograms, Sheet(true, false)) +
        ExpectedReport(ReportLanguage::English, ReportUnit::Kilograms, Sheet(true, false));
    if (error.isEmpty()) {
        ExpectBoxes({InfoBox(kRussianSaved), InfoBox(kEnglishSaved)});
        QCOMPARE(ReadFile(file), old + reports);
    } else {
        ExpectBoxes({ErrorBox(error), ErrorBox(error)});
        QCOMPARE(FolderSnapshot(WorkDir()), before);
    }

    const QByteArray now = ReadFile(file);
    reportInBoth();
    ExpectBoxes({InfoBox(kRussianSaved), InfoBox(kEnglishSaved)});
    QCOMPARE(ReadFile(file), now + reports);
}

QTEST_MAIN(TestReport)
#include "tst_report.moc"
