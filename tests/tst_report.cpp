// SPDX-License-Identifier: GPL-3.0-or-later
#include "harness/AppFixture.h"
#include "harness/FileFaults.h"
#include "model/Globals.h"
#include "platform/Clock.h"
#include "platform/Conversions.h"
#include "platform/Cp1251.h"
#include "platform/FileWrite.h"
#include "ui/form1/Unit1.h"

#include <QDir>
#include <QFile>
#include <QStringEncoder>
#include <QTest>

#include <ctime>
#include <sys/stat.h>

class TestReport : public AppFixture {
    Q_OBJECT
private slots:
    void init();
    void cleanup();
    void oneReport_data();
    void oneReport();
    void twoReportsInARow();
    void windows1251Bytes();
    void userDateAndTimeFormats();
    void reportLandsInTheFolderOfTheLastChosenFile();
    void workedExample();
    void refusedReports_data();
    void refusedReports();
    void appendFaults_data();
    void appendFaults();
    void appendsThroughASymbolicLink();
};

namespace {
const QString kRussianSaved = QStringLiteral("Отчет сохранен под именем report.txt ");
const QString kEnglishSaved = QStringLiteral("The report is save under a name report.txt ");

// 2024-03-05 14:07:09 UTC.
constexpr std::time_t kMoment = 1709647629;

// What the report's texts look like in the file: Windows-1251 by Qt's own encoder, each
// line ended by CR LF, two line breaks before the first line and none after the last.
QByteArray ReportOf(const QStringList& lines)
{
    QStringEncoder cp1251("windows-1251");
    return "\r\n\r\n" + cp1251.encode(lines.join(QStringLiteral("\r\n")));
}

// Distinct texts in every reported field, and another in the one that is not reported.
void FillSheet()
{
    TForm1& f = *Form1;
    f.edt_pax->SetText(QStringLiteral("144"));
    f.edt_pax_weight->SetText(QStringLiteral("11520"));
    f.edt_pax_cargo->SetText(QStringLiteral("2880"));
    f.edt_cargo_ves->SetText(QStringLiteral("20000"));
    f.edt_fuel_ves->SetText(QStringLiteral("50000"));
    f.edt_weight->SetText(QStringLiteral("34400"));
    f.edt_mtow->SetText(QStringLiteral("166400"));
    f.edt_zfw->SetText(QStringLiteral("116400"));
    f.edt->SetText(QStringLiteral("185300"));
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

constexpr Flags kEnglishKgThreeClass = {
    .russian = false, .english = true, .kg = true, .threeClass = true, .overweight = false};

// The English report of the load most cases use: kilograms, three-class, not overweight.
QStringList EnglishKgThreeClassReport()
{
    return {"Report creation date - 05.03.2024",
            "Report creation time - 14:07:09",
            "Three-class cabin",
            "Total amount of passangers - 144",
            "Passangers weight, kg  - 11520",
            "Passangers' luggage weight, kg - 2880",
            "Cargo, kg - 20000",
            "Fuel quantity, kg - 50000",
            "Payload, kg - 34400",
            "TOW, kg - 166400",
            "Zero Fuel Weight (ZFW), kg - 116400"};
}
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
    QTest::addColumn<QStringList>("lines");
    QTest::addColumn<QString>("saved");

    QTest::newRow("Russian, kg, three-class") << Flags{.russian = true,
                                                       .english = false,
                                                       .kg = true,
                                                       .threeClass = true,
                                                       .overweight = false}
                                              << QStringList{"Дата создания отчета - 05.03.2024",
                                                             "Время создания отчета - 14:07:09",
                                                             "Трёхклассная компоновка",
                                                             "Всего пассажиров - 144",
                                                             "Вес пассажиров, кг  - 11520",
                                                             "Вес багажа, кг - 2880",
                                                             "Вес груза, кг - 20000",
                                                             "Вес топлива, кг - 50000",
                                                             "Загрузка, кг - 34400",
                                                             "Взлетный вес, кг - 166400",
                                                             "Zero Fuel Weight (ZFW), кг - 116400"}
                                              << kRussianSaved;
    QTest::newRow("Russian, lbs, two-class, overweight")
        << Flags{.russian = true,
                 .english = false,
                 .kg = false,
                 .threeClass = false,
                 .overweight = true}
        << QStringList{"Дата создания отчета - 05.03.2024",
                       "Время создания отчета - 14:07:09",
                       "Двухклассная компоновка",
                       "Всего пассажиров - 144",
                       "Вес пассажиров, lbs  - 11520",
                       "Вес багажа, lbs - 2880",
                       "Вес груза, lbs - 20000",
                       "Вес топлива, lbs - 50000",
                       "Загрузка, lbs - 34400",
                       "Взлетный вес, lbs - 166400",
                       "Zero Fuel Weight (ZFW), lbs - 116400",
                       "ВНИМАНИЕ ! Взлетный вес превышает максимально допустимый ! "}
        << kRussianSaved;
    QTest::newRow("English, kg, two-class, overweight")
        << Flags{.russian = false,
                 .english = true,
                 .kg = true,
                 .threeClass = false,
                 .overweight = true}
        << QStringList{"Report creation date - 05.03.2024",
                       "Report creation time - 14:07:09",
                       "Two-class cabin",
                       "Total amount of passangers - 144",
                       "Passangers weight, kg  - 11520",
                       "Passangers' luggage weight, kg - 2880",
                       "Cargo, kg - 20000",
                       "Fuel quantity, kg - 50000",
                       "Payload, kg - 34400",
                       "TOW, kg - 166400",
                       "Zero Fuel Weight (ZFW), kg - 116400",
                       "ATTENTION ! TOW is higher than MTOW ! "}
        << kEnglishSaved;
    QTest::newRow("English, lbs, three-class")
        << Flags{.russian = false,
                 .english = true,
                 .kg = false,
                 .threeClass = true,
                 .overweight = false}
        << QStringList{"Report creation date - 05.03.2024",
                       "Report creation time - 14:07:09",
                       "Three-class cabin",
                       "Total amount of passangers - 144",
                       "Passangers weight , lbs  - 11520",
                       "Passangers' luggage weight, lbs - 2880",
                       "Cargo, lbs - 20000",
                       "Fuel quantity, lbs - 50000",
                       "Payload, lbs - 34400",
                       "TOW, lbs - 166400",
                       "Zero Fuel Weight (ZFW), lbs - 116400"}
        << kEnglishSaved;
    // Only LangRussian decides.
    QTest::newRow("neither language flag: English") << Flags{.russian = false,
                                                             .english = false,
                                                             .kg = true,
                                                             .threeClass = true,
                                                             .overweight = false}
                                                    << EnglishKgThreeClassReport() << kEnglishSaved;
}

// The first report in a new file, and the confirmation only once the file is whole.
void TestReport::oneReport()
{
    QFETCH(Flags, flags);
    QFETCH(QStringList, lines);
    QFETCH(QString, saved);
    FillSheet();
    SetFlags(flags);
    QByteArray onDiskAtBox;
    dialogs.onBox = [&](const ShownBox&) { onDiskAtBox = ReadFile(QStringLiteral("report.txt")); };

    Form1->BtnReport->click();
    ExpectBoxes({InfoBox(saved)});
    const QByteArray expected = ReportOf(lines);
    QCOMPARE(ReadFile(WorkDir() + QStringLiteral("/report.txt")), expected);
    QCOMPARE(onDiskAtBox, expected);
}

void TestReport::twoReportsInARow()
{
    // Earlier content, without a final line end, stays as it was.
    const QByteArray old = "Notes \xff\xfe\r\nlast line";
    WriteFile(QStringLiteral("report.txt"), old);
    FillSheet();
    SetFlags(kEnglishKgThreeClass);
    Form1->BtnReport->click();
    Form1->edt_zfw->SetText(QStringLiteral("116401"));
    SetClockTextsForTests(QStringLiteral("05.03.2024"), QStringLiteral("14:07:10"));
    Form1->BtnReport->click();
    ExpectBoxes({InfoBox(kEnglishSaved), InfoBox(kEnglishSaved)});

    const QStringList first = EnglishKgThreeClassReport();
    QStringList second = first;
    second[1] = "Report creation time - 14:07:10";
    second.last() = "Zero Fuel Weight (ZFW), kg - 116401";
    const QByteArray file = ReadFile(QStringLiteral("report.txt"));
    QCOMPARE(file, old + ReportOf(first) + ReportOf(second));
    // Exactly one empty line between the two reports.
    QVERIFY(file.contains("kg - 116400\r\n\r\nReport creation date"));
}

// The Russian texts in Windows-1251, byte for byte; a character the code page lacks
// becomes "?".
void TestReport::windows1251Bytes()
{
    FillSheet();
    Form1->edt_pax->SetText(QStringLiteral("14\u65e5"));
    SetClockTextsForTests(QStringLiteral("5 марта 2024 г."), QStringLiteral("14:07:09 \u20ac"));
    SetFlags(
        {.russian = true, .english = false, .kg = true, .threeClass = true, .overweight = true});
    Form1->BtnReport->click();
    ExpectBoxes({InfoBox(kRussianSaved)});
    const QByteArray file = ReadFile(QStringLiteral("report.txt"));
    const QList<QByteArray> expected = {
        // "Дата создания отчета - 5 марта 2024 г." CR LF
        QByteArray::fromHex("c4e0f2e020f1eee7e4e0ede8ff20eef2f7e5f2e0202d203520ece0f0f2e020323032"
                            "3420e32e0d0a"),
        // "Время создания отчета - 14:07:09 €" CR LF
        QByteArray::fromHex("c2f0e5ecff20f1eee7e4e0ede8ff20eef2f7e5f2e0202d2031343a30373a3039"
                            "20880d0a"),
        // "Трёхклассная компоновка" CR LF
        QByteArray::fromHex("d2f0b8f5eaebe0f1f1ede0ff20eaeeecefeeedeee2eae00d0a"),
        // "Всего пассажиров - 14?" CR LF
        QByteArray::fromHex("c2f1e5e3ee20efe0f1f1e0e6e8f0eee2202d2031343f0d0a"),
        // "Вес пассажиров, кг  - "
        QByteArray::fromHex("c2e5f120efe0f1f1e0e6e8f0eee22c20eae320202d20"),
    };
    for (const QByteArray& bytes : expected)
        QVERIFY2(file.contains(bytes), bytes.toHex().constData());
    // "ВНИМАНИЕ ! Взлетный вес превышает максимально допустимый ! ", the last line.
    QVERIFY(file.endsWith(
        QByteArray::fromHex("0d0ac2cdc8ccc0cdc8c5202120c2e7ebe5f2edfbe920e2e5f120eff0e5e2fbf8e0e5f2"
                            "20ece0eaf1e8ece0ebfcedee20e4eeeff3f1f2e8ecfbe9202120")));
    // Nothing of it is UTF-8.
    QVERIFY(!file.contains("\xd0"));
}

// Without stand-ins the texts come from strftime's "%x" and "%X" in the user's LC_TIME.
void TestReport::userDateAndTimeFormats()
{
    qputenv("TZ", "UTC");
    qputenv("LC_ALL", "C.UTF-8");
    ::tzset();
    QCOMPARE(FormatShortDate(kMoment), QStringLiteral("03/05/24"));
    QCOMPARE(FormatLongTime(kMoment), QStringLiteral("14:07:09"));

    SetClockTextsForTests(QString(), QString());
    FillSheet();
    SetFlags(kEnglishKgThreeClass);
    Form1->BtnReport->click();
    ExpectBoxes({InfoBox(kEnglishSaved)});
    QVERIFY(ReadFile(QStringLiteral("report.txt"))
                .startsWith("\r\n\r\nReport creation date - 03/05/24\r\n"
                            "Report creation time - 14:07:09\r\n"));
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
    QCOMPARE(
        ReadFile(QStringLiteral("report.txt")),
        ReportOf({"Дата создания отчета - 05.03.2024", "Время создания отчета - 14:07:09",
                  "Трёхклассная компоновка", "Всего пассажиров - 144",
                  "Вес пассажиров, lbs  - 25344", "Вес багажа, lbs - 6336",
                  "Вес груза, lbs - 44053", "Вес топлива, lbs - 160793", "Загрузка, lbs - 75733",
                  "Взлетный вес, lbs - 416526", "Zero Fuel Weight (ZFW), lbs - 255733",
                  "ВНИМАНИЕ ! Взлетный вес превышает максимально допустимый ! "}));
}

void TestReport::refusedReports_data()
{
    QTest::addColumn<QString>("fault");
    QTest::addColumn<QString>("message");
    QTest::newRow("read-only report file") << "read-only"
                                           << "File access denied.";
    QTest::newRow("full disk") << "full disk"
                               << "Disk full.";
    QTest::newRow("report.txt is a folder") << "folder"
                                            << "File access denied.";
}

// Nothing is added, the error is shown, and no confirmation.
void TestReport::refusedReports()
{
    QFETCH(QString, fault);
    QFETCH(QString, message);
    const QByteArray old = "earlier report\r\n";
    if (fault == QLatin1String("folder"))
        QVERIFY(QDir().mkdir(QStringLiteral("report.txt")));
    else
        WriteFile(QStringLiteral("report.txt"), old);
    if (fault == QLatin1String("read-only"))
        QVERIFY(::chmod("report.txt", 0444) == 0);
    const QMap<QString, QByteArray> before = FolderSnapshot(WorkDir());
    FillSheet();
    for (const bool russian : {true, false}) {
        SetFlags({.russian = russian,
                  .english = !russian,
                  .kg = true,
                  .threeClass = true,
                  .overweight = false});
        if (fault == QLatin1String("read-only")) {
            const DacOverrideDropped asUser;
            if (!PermissionsEnforced())
                QSKIP("permission bits cannot be made to bind here");
            Form1->BtnReport->click();
        } else if (fault == QLatin1String("full disk")) {
            const DiskFull full(old.size() + 8);
            Form1->BtnReport->click();
        } else {
            Form1->BtnReport->click();
        }
        ExpectBoxes({ErrorBox(message)});
        QCOMPARE(FolderSnapshot(WorkDir()), before);
    }
}

void TestReport::appendFaults_data()
{
    QTest::addColumn<FileFault>("fault");
    QTest::addColumn<QString>("error"); // empty: appended
    const QMap<QString, QString> errors = {
        {QStringLiteral("read-only file"), QStringLiteral("File access denied")},
        {QStringLiteral("read-only file in a folder without write permission"),
         QStringLiteral("File access denied")},
        {QStringLiteral("read-only file of another owner"), QStringLiteral("File access denied")},
        {QStringLiteral("new file in a folder without write permission"),
         QStringLiteral("File access denied")},
        {QStringLiteral("missing folder"), QStringLiteral("Invalid filename")},
        {QStringLiteral("full disk"), QStringLiteral("Disk full")},
        // A new file that does not fit is removed again.
        {QStringLiteral("full disk, new file"), QStringLiteral("Disk full")},
        {QStringLiteral("name taken by a folder"), QStringLiteral("File access denied")},
        // Appending needs no read permission.
        {QStringLiteral("unreadable file"), QString()},
        {QStringLiteral("symbolic link to a read-only file"), QStringLiteral("File access denied")},
        {QStringLiteral("symbolic link loop"), QStringLiteral("I/O error 40")},
        {QStringLiteral("failing sync"), QStringLiteral("Disk full")},
        // An append renames nothing into the folder.
        {QStringLiteral("failing folder flush"), QString()},
    };
    for (const FileFault& fault : StandardFileFaults() + MoreFileFaults()) {
        if (!errors.contains(fault.name))
            qFatal("no expectation for the fault '%s'", qPrintable(fault.name));
        QTest::addRow("%s", qPrintable(fault.name)) << fault << errors.value(fault.name);
    }
}

// Whole or not at all: under every fault the folder is as it was, byte for byte.
void TestReport::appendFaults()
{
    QFETCH(FileFault, fault);
    QFETCH(QString, error);
    const QString folder = WorkDir() + QStringLiteral("/reports");
    QVERIFY(QDir().mkpath(folder));
    const QString file = folder + QStringLiteral("/report.txt");
    const QByteArray old = "\r\n\r\nReport creation date - 05.03.2024";
    const QByteArray report = QByteArray(200, 'r');
    WriteFile(file, old);
    const QMap<QString, QByteArray> before = FolderSnapshot(folder);
    QString message;
    const bool ran = RunUnderFault(fault, file, [&](const QString& target) {
        message = RaisedMessage([&] { AppendWhole(QFile::encodeName(target), report); });
    });
    if (!ran)
        return;
    QCOMPARE(message, error);
    if (error.isEmpty())
        QCOMPARE(ReadFile(file), old + report);
    else
        QCOMPARE(FolderSnapshot(folder), before);

    // Once the fault is gone, the report is appended.
    const QByteArray now = ReadFile(file);
    AppendWhole(QFile::encodeName(file), "more");
    QCOMPARE(ReadFile(file), now + "more");
}

// A link stays a link; one whose target is missing gets its target created.
void TestReport::appendsThroughASymbolicLink()
{
    QVERIFY(QFile::link(QStringLiteral("kept/report.txt"), QStringLiteral("report.txt")));
    QVERIFY(QDir().mkdir(QStringLiteral("kept")));
    FillSheet();
    for (int i = 0; i < 2; ++i) {
        Form1->BtnReport->click();
        ExpectBoxes({InfoBox(kRussianSaved)});
    }
    QVERIFY(QFileInfo(QStringLiteral("report.txt")).isSymLink());
    const QByteArray file = ReadFile(QStringLiteral("kept/report.txt"));
    QCOMPARE(file.count("\r\n\r\n\xc4\xe0\xf2\xe0"), 2);
}

QTEST_MAIN(TestReport)
#include "tst_report.moc"
