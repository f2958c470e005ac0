// SPDX-License-Identifier: GPL-3.0-or-later
#include "ReportFileFixture.h"
#include "harness/FileFaults.h"
#include "model/ReportFile.h"
#include "platform/Clock.h"
#include "platform/FileWrite.h"
#include "platform/Paths.h"

#include <QDir>
#include <QFile>
#include <QStringEncoder>
#include <QTest>

class TestReportFile : public ReportFileFixture {
    Q_OBJECT
private slots:
    void oneReport_data();
    void oneReport();
    void twoReportsInARow();
    void windows1251Bytes();
    void appendFaults_data();
    void appendFaults();
};

namespace {
// Windows-1251 by Qt's own encoder where Qt has one (built with ICU); else by the code
// page's table for what the reports hold: ASCII, А to я at C0 to FF, Ё at A8, ё at B8.
QByteArray Cp1251(const QString& text)
{
    QStringEncoder cp1251("windows-1251");
    if (cp1251.isValid())
        return cp1251.encode(text);
    QByteArray bytes;
    for (const QChar c : text) {
        const char16_t u = c.unicode();
        if (u < 0x80)
            bytes += char(u);
        else if (u >= 0x410 && u <= 0x44F)
            bytes += char(0xC0 + (u - 0x410));
        else if (u == 0x401 || u == 0x451)
            bytes += char(u == 0x401 ? 0xA8 : 0xB8);
        else
            qFatal("no Windows-1251 byte known here for U+%04X", unsigned(u));
    }
    return bytes;
}

// What the report's texts look like in the file: Windows-1251, each line ended by CR LF,
// two line breaks before the first line and none after the last.
QByteArray ReportOf(const QStringList& lines)
{
    return "\r\n\r\n" + Cp1251(lines.join(QStringLiteral("\r\n")));
}

// The report of Sheet() in each language and unit, three-class and not overweight; the
// two-class layout changes its third line, an overweight load adds the warning.
struct LanguageReports {
    const char* name;
    ReportLanguage language;
    QStringList kg;
    QStringList lbs;
    QString twoClass;
    QString warning;
};

const LanguageReports& RussianReports()
{
    static const LanguageReports reports{
        "Russian",
        ReportLanguage::Russian,
        {"Дата создания отчета - 05.03.2024", "Время создания отчета - 14:07:09",
         "Трёхклассная компоновка", "Всего пассажиров - 144", "Вес пассажиров, кг  - 11520",
         "Вес багажа, кг - 2880", "Вес груза, кг - 20000", "Вес топлива, кг - 50000",
         "Загрузка, кг - 34400", "Взлетный вес, кг - 166400",
         "Zero Fuel Weight (ZFW), кг - 116400"},
        {"Дата создания отчета - 05.03.2024", "Время создания отчета - 14:07:09",
         "Трёхклассная компоновка", "Всего пассажиров - 144", "Вес пассажиров, lbs  - 11520",
         "Вес багажа, lbs - 2880", "Вес груза, lbs - 20000", "Вес топлива, lbs - 50000",
         "Загрузка, lbs - 34400", "Взлетный вес, lbs - 166400",
         "Zero Fuel Weight (ZFW), lbs - 116400"},
        "Двухклассная компоновка",
        "ВНИМАНИЕ ! Взлетный вес превышает максимально допустимый ! ",
    };
    return reports;
}

const LanguageReports& EnglishReports()
{
    static const LanguageReports reports{
        "English",
        ReportLanguage::English,
        {"Report creation date - 05.03.2024", "Report creation time - 14:07:09",
         "Three-class cabin", "Total amount of passangers - 144", "Passangers weight, kg  - 11520",
         "Passangers' luggage weight, kg - 2880", "Cargo, kg - 20000", "Fuel quantity, kg - 50000",
         "Payload, kg - 34400", "TOW, kg - 166400", "Zero Fuel Weight (ZFW), kg - 116400"},
        {"Report creation date - 05.03.2024", "Report creation time - 14:07:09",
         "Three-class cabin", "Total amount of passangers - 144",
         "Passangers weight , lbs  - 11520", "Passangers' luggage weight, lbs - 2880",
         "Cargo, lbs - 20000", "Fuel quantity, lbs - 50000", "Payload, lbs - 34400",
         "TOW, lbs - 166400", "Zero Fuel Weight (ZFW), lbs - 116400"},
        "Two-class cabin",
        "ATTENTION ! TOW is higher than MTOW ! ",
    };
    return reports;
}
} // namespace

void TestReportFile::oneReport_data()
{
    QTest::addColumn<ReportLanguage>("language");
    QTest::addColumn<ReportUnit>("unit");
    QTest::addColumn<bool>("threeClass");
    QTest::addColumn<bool>("overweight");
    QTest::addColumn<QStringList>("lines");

    for (const LanguageReports* reports : {&RussianReports(), &EnglishReports()})
        for (const ReportUnit unit : {ReportUnit::Kilograms, ReportUnit::Pounds})
            for (const bool threeClass : {true, false})
                for (const bool overweight : {false, true}) {
                    QStringList lines = unit == ReportUnit::Kilograms ? reports->kg : reports->lbs;
                    if (!threeClass)
                        lines[2] = reports->twoClass;
                    if (overweight)
                        lines << reports->warning;
                    QTest::addRow(
                        "%s, %s, %s%s", reports->name, unit == ReportUnit::Kilograms ? "kg" : "lbs",
                        threeClass ? "three-class" : "two-class", overweight ? ", overweight" : "")
                        << reports->language << unit << threeClass << overweight << lines;
                }
}

// The first report in a new file: its lines in the language and unit asked for; an
// overweight load ends it with the warning after the ZFW line's line break.
void TestReportFile::oneReport()
{
    QFETCH(ReportLanguage, language);
    QFETCH(ReportUnit, unit);
    QFETCH(bool, threeClass);
    QFETCH(bool, overweight);
    QFETCH(QStringList, lines);
    AppendReport(language, unit, Sheet(threeClass, overweight));
    QCOMPARE(ReadBytes(WorkDir() + QStringLiteral("/report.txt")), ReportOf(lines));
}

void TestReportFile::twoReportsInARow()
{
    // Earlier content, without a final line end, stays as it was.
    const QByteArray old = "Notes \xff\xfe\r\nlast line";
    WriteBytes(QStringLiteral("report.txt"), old);
    ReportSheet sheet = Sheet(true, false);
    AppendReport(ReportLanguage::English, ReportUnit::Kilograms, sheet);
    sheet.zfw = QStringLiteral("116401");
    SetClockTextsForTests(QStringLiteral("05.03.2024"), QStringLiteral("14:07:10"));
    AppendReport(ReportLanguage::English, ReportUnit::Kilograms, sheet);

    const QStringList first = EnglishReports().kg;
    QStringList second = first;
    second[1] = "Report creation time - 14:07:10";
    second.last() = "Zero Fuel Weight (ZFW), kg - 116401";
    const QByteArray file = ReadBytes(QStringLiteral("report.txt"));
    QCOMPARE(file, old + ReportOf(first) + ReportOf(second));
    // Exactly one empty line between the two reports.
    QVERIFY(file.contains("kg - 116400\r\n\r\nReport creation date"));
}

// The Russian texts in Windows-1251, byte for byte; a character the code page lacks
// becomes "?".
void TestReportFile::windows1251Bytes()
{
    ReportSheet sheet = Sheet(true, true);
    sheet.passengers = QStringLiteral("14\u65e5");
    SetClockTextsForTests(QStringLiteral("5 марта 2024 г."), QStringLiteral("14:07:09 \u20ac"));
    AppendReport(ReportLanguage::Russian, ReportUnit::Kilograms, sheet);
    const QByteArray file = ReadBytes(QStringLiteral("report.txt"));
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

void TestReportFile::appendFaults_data()
{
    QTest::addColumn<FileFault>("fault");
    QTest::addColumn<QString>("error"); // empty: appended
    const QMap<QString, QString> errors = AppendErrors();
    for (const FileFault& fault : StandardFileFaults() + MoreFileFaults()) {
        if (!errors.contains(fault.name))
            qFatal("no expectation for the fault '%s'", qPrintable(fault.name));
        QTest::addRow("%s", qPrintable(fault.name)) << fault << errors.value(fault.name);
    }
}

// Whole or not at all: under every fault the folder is as it was, byte for byte.
void TestReportFile::appendFaults()
{
    QFETCH(FileFault, fault);
    QFETCH(QString, error);
    const QString folder = WorkDir() + QStringLiteral("/reports");
    QVERIFY(QDir().mkpath(folder));
    const QString file = folder + QStringLiteral("/report.txt");
    const QByteArray old = "\r\n\r\nReport creation date - 05.03.2024";
    const QByteArray report = QByteArray(200, 'r');
    WriteBytes(file, old);
    const QMap<QString, QByteArray> before = FolderSnapshot(folder);
    QString message;
    const bool ran = RunUnderFault(fault, file, [&](const QString& target) {
        message = RaisedMessage([&] { AppendWhole(NativePath(target), report); });
    });
    if (!ran)
        return;
    QCOMPARE(message, error);
    if (error.isEmpty())
        QCOMPARE(ReadBytes(file), old + report);
    else
        QCOMPARE(FolderSnapshot(folder), before);

    // Once the fault is gone, the report is appended.
    const QByteArray now = ReadBytes(file);
    AppendWhole(NativePath(file), "more");
    QCOMPARE(ReadBytes(file), now + "more");
}

QTEST_GUILESS_MAIN(TestReportFile)
#include "tst_reportfile.moc"
