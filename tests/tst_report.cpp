// SPDX-License-Identifier: GPL-3.0-or-later
#include "harness/AppFixture.h"
#include "harness/FileFaults.h"
#include "model/Globals.h"
#include "model/ReportFile.h"
#include "platform/Clock.h"
#include "ui/form1/Unit1.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QScopeGuard>
#include <QTemporaryDir>
#include <QTest>

#include <ctime>

// The button end to end: the values it gathers from the window, the report's language and
// unit it picks, the files and boxes. The report's format is the model's (tst_reportfile).
class TestReport : public AppFixture {
    Q_OBJECT
private slots:
    void init();
    void cleanup();
    void oneReport_data();
    void oneReport();
    void unitFlags_data();
    void unitFlags();
    void reportLandsInTheFolderOfTheLastChosenFile();
    void workedExample();
};

Q_DECLARE_METATYPE(ReportLanguage)
Q_DECLARE_METATYPE(ReportUnit)

namespace {
const QString kRussianSaved = QStringLiteral("Отчет сохранен под именем report.txt ");
const QString kEnglishSaved = QStringLiteral("The report is save under a name report.txt ");

// 2024-03-05 14:07:09 UTC.
constexpr std::time_t kMoment = 1709647629;

// Distinct texts in every reported field, and another in the one that is not reported.
void FillSheet()
{
    TForm1& f = *Form1;
    f.edt_pax->SetText(QStringLiteral("207"));
    f.edt_pax_weight->SetText(QStringLiteral("16560"));
    f.edt_pax_cargo->SetText(QStringLiteral("4140"));
    f.edt_cargo_ves->SetText(QStringLiteral("15000"));
    f.edt_fuel_ves->SetText(QStringLiteral("60000"));
    f.edt_weight->SetText(QStringLiteral("35700"));
    f.edt_mtow->SetText(QStringLiteral("177700"));
    f.edt_zfw->SetText(QStringLiteral("117700"));
    f.edt->SetText(QStringLiteral("185300"));
}

// What a report of FillSheet's fields states.
ReportSheet FilledSheet(bool threeClass, bool overweight)
{
    return {
        .threeClass = threeClass,
        .overweight = overweight,
        .passengers = QStringLiteral("207"),
        .passengerWeight = QStringLiteral("16560"),
        .baggage = QStringLiteral("4140"),
        .cargo = QStringLiteral("15000"),
        .fuel = QStringLiteral("60000"),
        .payload = QStringLiteral("35700"),
        .tow = QStringLiteral("177700"),
        .zfw = QStringLiteral("117700"),
    };
}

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

// The program's flags a report reads.
struct Flags {
    bool russian, english, kg, threeClass, overweight;
};

void SetFlags(const Flags& flags)
{
    LangRussian = flags.russian;
    LangEnglish = flags.english;
    UnitKg = flags.kg;
    UnitLbs = !flags.kg;
    LayoutThreeClass = flags.threeClass;
    LayoutTwoClass = !flags.threeClass;
    Overweight = flags.overweight;
}

constexpr Flags kRussianKgThreeClass = {
    .russian = true, .english = false, .kg = true, .threeClass = true, .overweight = false};
} // namespace

Q_DECLARE_METATYPE(Flags)

void TestReport::init()
{
    AppFixture::init();
    SetClockForTests([] { return kMoment; });
    SetClockTextsForTests(QStringLiteral("05.03.2024"), QStringLiteral("14:07:09"));
}

void TestReport::cleanup()
{
    SetClockForTests(nullptr);
    SetClockTextsForTests(QString(), QString());
    AppFixture::cleanup();
}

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
        ExpectedReport(language, unit, FilledSheet(flags.threeClass, flags.overweight));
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
        file += ExpectedReport(ReportLanguage::Russian, unit, FilledSheet(true, false));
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

QTEST_MAIN(TestReport)
#include "tst_report.moc"
