// SPDX-License-Identifier: GPL-3.0-or-later
// The load report, appended to "report.txt" in the current directory in the current
// weight unit, in Windows-1251 with CR LF line ends, and then confirmed in its language.
#include "controls/Dialogs.h"
#include "model/Globals.h"
#include "model/Language.h"
#include "platform/Clock.h"
#include "platform/Cp1251.h"
#include "platform/FileWrite.h"
#include "ui/form1/Unit1.h"

namespace {
const QByteArray kReportFile = QByteArrayLiteral("report.txt");

// The texts of one report language; the unit pairs hold the kilogram label first.
struct ReportTexts {
    QString date;
    QString time;
    QString threeClass;
    QString twoClass;
    QString passengers;
    QString passengerWeight[2];
    QString baggage[2];
    QString cargo[2];
    QString fuel[2];
    QString payload[2];
    QString tow[2];
    QString zfw[2];
    QString overweight;
    QString saved;
};

const ReportTexts& Russian()
{
    static const ReportTexts texts{
        QStringLiteral("Дата создания отчета - "),
        QStringLiteral("Время создания отчета - "),
        QStringLiteral("Трёхклассная компоновка"),
        QStringLiteral("Двухклассная компоновка"),
        QStringLiteral("Всего пассажиров - "),
        {QStringLiteral("Вес пассажиров, кг  - "), QStringLiteral("Вес пассажиров, lbs  - ")},
        {QStringLiteral("Вес багажа, кг - "), QStringLiteral("Вес багажа, lbs - ")},
        {QStringLiteral("Вес груза, кг - "), QStringLiteral("Вес груза, lbs - ")},
        {QStringLiteral("Вес топлива, кг - "), QStringLiteral("Вес топлива, lbs - ")},
        {QStringLiteral("Загрузка, кг - "), QStringLiteral("Загрузка, lbs - ")},
        {QStringLiteral("Взлетный вес, кг - "), QStringLiteral("Взлетный вес, lbs - ")},
        {QStringLiteral("Zero Fuel Weight (ZFW), кг - "),
         QStringLiteral("Zero Fuel Weight (ZFW), lbs - ")},
        QStringLiteral("ВНИМАНИЕ ! Взлетный вес превышает максимально допустимый ! "),
        QStringLiteral("Отчет сохранен под именем report.txt "),
    };
    return texts;
}

const ReportTexts& English()
{
    static const ReportTexts texts{
        QStringLiteral("Report creation date - "),
        QStringLiteral("Report creation time - "),
        QStringLiteral("Three-class cabin"),
        QStringLiteral("Two-class cabin"),
        QStringLiteral("Total amount of passangers - "),
        {QStringLiteral("Passangers weight, kg  - "),
         QStringLiteral("Passangers weight , lbs  - ")},
        {QStringLiteral("Passangers' luggage weight, kg - "),
         QStringLiteral("Passangers' luggage weight, lbs - ")},
        {QStringLiteral("Cargo, kg - "), QStringLiteral("Cargo, lbs - ")},
        {QStringLiteral("Fuel quantity, kg - "), QStringLiteral("Fuel quantity, lbs - ")},
        {QStringLiteral("Payload, kg - "), QStringLiteral("Payload, lbs - ")},
        {QStringLiteral("TOW, kg - "), QStringLiteral("TOW, lbs - ")},
        {QStringLiteral("Zero Fuel Weight (ZFW), kg - "),
         QStringLiteral("Zero Fuel Weight (ZFW), lbs - ")},
        QStringLiteral("ATTENTION ! TOW is higher than MTOW ! "),
        QStringLiteral("The report is save under a name report.txt "),
    };
    return texts;
}

// Text as the report file holds it: Windows-1251, every line break CR LF.
class ReportWriter {
public:
    void Text(const QString& text) { bytes_ += ToCp1251(text); }
    void LineBreak() { bytes_ += "\r\n"; }
    const QByteArray& Bytes() const { return bytes_; }

private:
    QByteArray bytes_;
};

// One report: it begins with two line breaks and its last line has none, so reports in
// a row stand one empty line apart.
QByteArray ReportBytes(const ReportTexts& t, bool kilograms)
{
    const int unit = kilograms ? 0 : 1;
    const TForm1& f = *Form1;
    ReportWriter out;
    out.LineBreak();
    out.LineBreak();
    // The date and the time are each read when their line is written.
    out.Text(t.date + ShortDateText());
    out.LineBreak();
    out.Text(t.time + LongTimeText());
    out.LineBreak();
    out.Text(LayoutThreeClass != 0 ? t.threeClass : t.twoClass);
    out.LineBreak();
    out.Text(t.passengers + f.edt_pax->Text());
    out.LineBreak();
    out.Text(t.passengerWeight[unit] + f.edt_pax_weight->Text());
    out.LineBreak();
    out.Text(t.baggage[unit] + f.edt_pax_cargo->Text());
    out.LineBreak();
    out.Text(t.cargo[unit] + f.edt_cargo_ves->Text());
    out.LineBreak();
    out.Text(t.fuel[unit] + f.edt_fuel_ves->Text());
    out.LineBreak();
    out.Text(t.payload[unit] + f.edt_weight->Text());
    out.LineBreak();
    out.Text(t.tow[unit] + f.edt_mtow->Text());
    out.LineBreak();
    out.Text(t.zfw[unit] + f.edt_zfw->Text());
    if (Overweight != 0) {
        out.LineBreak();
        out.Text(t.overweight);
    }
    return out.Bytes();
}

// The confirmation comes only once the report is closed on disk, whole.
void WriteReport(const ReportTexts& texts)
{
    if (UnitKg != 0) {
        AppendWhole(kReportFile, ReportBytes(texts, true));
        MessageDlgInformation(texts.saved);
    }
    if (UnitLbs != 0) {
        AppendWhole(kReportFile, ReportBytes(texts, false));
        MessageDlgInformation(texts.saved);
    }
}

// The report procedures of the two languages.
void WriteReportRu()
{
    WriteReport(Russian());
}

void WriteReportEn()
{
    WriteReport(English());
}
} // namespace

void TForm1::BtnReportClick(QObject*)
{
    if (ChoosesRussian())
        WriteReportRu();
    else
        WriteReportEn();
}
