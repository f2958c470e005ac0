// SPDX-License-Identifier: GPL-3.0-or-later
#include "model/ReportFile.h"

#include "platform/Clock.h"
#include "platform/Cp1251.h"
#include "platform/FileWrite.h"

#include <QByteArray>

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

const ReportTexts& TextsOf(ReportLanguage language)
{
    return language == ReportLanguage::Russian ? Russian() : English();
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

QByteArray ReportBytes(const ReportTexts& t, ReportUnit unitOfReport, const ReportSheet& sheet)
{
    const int unit = unitOfReport == ReportUnit::Kilograms ? 0 : 1;
    ReportWriter out;
    out.LineBreak();
    out.LineBreak();
    out.Text(t.date + ShortDateText());
    out.LineBreak();
    out.Text(t.time + LongTimeText());
    out.LineBreak();
    out.Text(sheet.threeClass ? t.threeClass : t.twoClass);
    out.LineBreak();
    out.Text(t.passengers + sheet.passengers);
    out.LineBreak();
    out.Text(t.passengerWeight[unit] + sheet.passengerWeight);
    out.LineBreak();
    out.Text(t.baggage[unit] + sheet.baggage);
    out.LineBreak();
    out.Text(t.cargo[unit] + sheet.cargo);
    out.LineBreak();
    out.Text(t.fuel[unit] + sheet.fuel);
    out.LineBreak();
    out.Text(t.payload[unit] + sheet.payload);
    out.LineBreak();
    out.Text(t.tow[unit] + sheet.tow);
    out.LineBreak();
    out.Text(t.zfw[unit] + sheet.zfw);
    if (sheet.overweight) {
        out.LineBreak();
        out.Text(t.overweight);
    }
    return out.Bytes();
}
} // namespace

void AppendReport(ReportLanguage language, ReportUnit unit, const ReportSheet& sheet)
{
    AppendWhole(kReportFile, ReportBytes(TextsOf(language), unit, sheet));
}

QString ReportSavedText(ReportLanguage language)
{
    return TextsOf(language).saved;
}
