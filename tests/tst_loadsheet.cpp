// SPDX-License-Identifier: GPL-3.0-or-later
#include "controls/Colors.h"
#include "controls/Guard.h"
#include "harness/AppFixture.h"
#include "model/Globals.h"
#include "ui/form1/LoadSheet.h"
#include "ui/form1/Unit1.h"

#include <QAccessible>
#include <QTest>

#include <functional>

class TestLoadSheet : public AppFixture {
    Q_OBJECT
private slots:
    void recalculate_data();
    void recalculate();
    void overweightBoundary_data();
    void overweightBoundary();
    void overflowShowsErrorNotWrappedValue();
    void badFieldTextStopsRecalculation();
    void weightsReadAtEveryCall();
    void fieldReadAsItStands_data();
    void fieldReadAsItStands();
};

namespace {
void SetInputs(int first, int business, int economy, int bag, int cargo, int fuel)
{
    Form1->edt_first->SetText(QString::number(first));
    Form1->edt_buisness->SetText(QString::number(business));
    Form1->edt_econom->SetText(QString::number(economy));
    Form1->edt_bag->SetText(QString::number(bag));
    Form1->edt_cargo->SetText(QString::number(cargo));
    Form1->edt_fuel->SetText(QString::number(fuel));
}

QStringList Results()
{
    const TForm1& f = *Form1;
    return {f.edt_pax->Text(),       f.edt_pax_weight->Text(), f.edt_pax_cargo->Text(),
            f.edt_cargo_ves->Text(), f.edt_fuel_ves->Text(),   f.edt_weight->Text(),
            f.edt_mtow->Text(),      f.edt_zfw->Text(),        f.edt->Text()};
}

void UsePounds()
{
    UnitKg = 0;
    UnitLbs = 1;
}
} // namespace

void TestLoadSheet::recalculate_data()
{
    QTest::addColumn<bool>("pounds");
    QTest::addColumn<QByteArray>("settings"); // empty: no settings file
    QTest::addColumn<QList<int>>("inputs");   // first, business, economy, bag, cargo, fuel
    // pax, pax weight, bag copy, cargo copy, fuel copy, payload, TOW, ZFW, MTOW
    QTest::addColumn<QStringList>("results");
    QTest::addColumn<bool>("overweight");

    QTest::newRow("worked example, kg")
        << false << QByteArray() << QList<int>{10, 34, 153, 3940, 18400, 73000}
        << QStringList{"197",   "15760",  "3940",   "18400", "73000",
                       "38100", "193100", "120100", "185300"}
        << true;
    QTest::newRow("empty sheet, kg")
        << false << QByteArray() << QList<int>{0, 0, 0, 0, 0, 0}
        << QStringList{"0", "0", "0", "0", "0", "0", "82000", "82000", "185300"} << false;
    QTest::newRow("empty sheet, lbs")
        << true << QByteArray() << QList<int>{0, 0, 0, 0, 0, 0}
        << QStringList{"0", "0", "0", "0", "0", "0", "180000", "180000", "408200"} << false;
    QTest::newRow("full cabin, lbs: 176 per passenger")
        << true << QByteArray() << QList<int>{10, 34, 153, 8668, 40000, 160793}
        << QStringList{"197",   "34672",  "8668",   "40000", "160793",
                       "83340", "424133", "263340", "408200"}
        << true;
    QTest::newRow("stored weights 95 kg, lbs: 209 per passenger")
        << true << QByteArray("[Settings]\r\nperson=95\r\nbag=25\r\n")
        << QList<int>{0, 2, 1, 0, 0, 0}
        << QStringList{"3", "627", "0", "0", "0", "627", "180627", "180627", "408200"} << false;
}

void TestLoadSheet::recalculate()
{
    QFETCH(bool, pounds);
    QFETCH(QByteArray, settings);
    QFETCH(QList<int>, inputs);
    if (!settings.isEmpty())
        WriteSettings(settings);
    if (pounds)
        UsePounds();
    SetInputs(inputs[0], inputs[1], inputs[2], inputs[3], inputs[4], inputs[5]);

    Recalculate();

    QTEST(Results(), "results");
    QFETCH(bool, overweight);
    QCOMPARE(Overweight, std::uint8_t(overweight));
    QCOMPARE(Form1->edt_mtow->Color(),
             overweight ? clRed : Form1->edt_mtow->palette().color(cl3DLight));
    QCOMPARE(EmptyWeight, pounds ? 180000 : 82000);
    QCOMPARE(MaxTakeoffWeight, pounds ? 408200 : 185300);
    // Converting always starts from freshly read kilograms, so repeated calls agree.
    Recalculate();
    QTEST(Results(), "results");
}

void TestLoadSheet::overweightBoundary_data()
{
    QTest::addColumn<int>("fuel");
    QTest::addColumn<bool>("overweight");
    // No passengers, 20000 cargo: TOW = 102000 + fuel; the limit is 185300.
    QTest::newRow("one below") << 83299 << false;
    QTest::newRow("equal to the limit") << 83300 << false;
    QTest::newRow("one above") << 83301 << true;
}

void TestLoadSheet::overweightBoundary()
{
    QFETCH(int, fuel);
    QFETCH(bool, overweight);
    SetInputs(0, 0, 0, 0, 20000, fuel);
    Recalculate();
    QCOMPARE(bool(Overweight), overweight);
    QCOMPARE(Form1->edt_mtow->Color(),
             overweight ? clRed : Form1->edt_mtow->palette().color(cl3DLight));

    // Back below the limit, the colour and the flag return to normal.
    SetInputs(0, 0, 0, 0, 20000, 0);
    Recalculate();
    QCOMPARE(Overweight, std::uint8_t(0));
    QCOMPARE(Form1->edt_mtow->Color(), Form1->edt_mtow->palette().color(cl3DLight));
}

void TestLoadSheet::overflowShowsErrorNotWrappedValue()
{
    // A hand-edited passenger weight whose product leaves the 32-bit range.
    WriteSettings("[Settings]\r\nperson=20000000\r\nbag=20\r\n");
    SetInputs(10, 34, 153, 0, 0, 0);
    const QStringList before = Results();

    RunGuarded(Recalculate);

    ExpectBoxes({ErrorBox("Integer overflow.")});
    QCOMPARE(Form1->edt_pax->Text(), QStringLiteral("197")); // written before the failing step
    QCOMPARE(Results().mid(1), before.mid(1));               // nothing wrapped was shown
}

void TestLoadSheet::badFieldTextStopsRecalculation()
{
    SetInputs(1, 0, 0, 0, 0, 0);
    Recalculate();
    Form1->edt_cargo->SetText(QStringLiteral("12x"));
    RunGuarded(Recalculate);
    ExpectBoxes({ErrorBox("'12x' is not a valid integer value.")});
    QCOMPARE(Form1->edt_cargo_ves->Text(), QStringLiteral("12x")); // a text copy, made before
    QCOMPARE(Form1->edt_weight->Text(), QStringLiteral("80"));     // the rest as it was
}

void TestLoadSheet::weightsReadAtEveryCall()
{
    SetInputs(0, 0, 2, 0, 0, 0);
    Recalculate();
    QCOMPARE(Form1->edt_pax_weight->Text(), QStringLiteral("160"));
    WriteSettings("[Settings]\r\nperson=100\r\nbag=20\r\n");
    Recalculate();
    QCOMPARE(Form1->edt_pax_weight->Text(), QStringLiteral("200"));
    UsePounds();
    Recalculate();
    QCOMPARE(Form1->edt_pax_weight->Text(), QStringLiteral("440")); // 2 x 220 (100 kg in pounds)
}

// A field shows the number last written to it until its text changes some other way: then
// the text is what counts, whoever changed it.
void TestLoadSheet::fieldReadAsItStands_data()
{
    QTest::addColumn<std::function<void(Edit*)>>("change");
    QTest::newRow("a payload file's text")
        << std::function<void(Edit*)>([](Edit* field) { field->SetText(QStringLiteral("7")); });
    QTest::newRow("Qt's own setter") << std::function<void(Edit*)>(
        [](Edit* field) { static_cast<QLineEdit*>(field)->setText(QStringLiteral("7")); });
    QTest::newRow("a screen reader") << std::function<void(Edit*)>([](Edit* field) {
        QAccessibleInterface* value = QAccessible::queryAccessibleInterface(field);
        QVERIFY(value);
        value->setText(QAccessible::Value, QStringLiteral("7"));
    });
}

void TestLoadSheet::fieldReadAsItStands()
{
    QFETCH(std::function<void(Edit*)>, change);
    Form1->ScrollBar3->SetPosition(5);
    QCOMPARE(Form1->edt_pax->Text(), QStringLiteral("5"));
    change(Form1->edt_econom);
    QCOMPARE(Form1->edt_econom->Text(), QStringLiteral("7"));
    Recalculate();
    QCOMPARE(Form1->edt_pax->Text(), QStringLiteral("7"));
    QCOMPARE(Form1->edt_pax_weight->Text(), QStringLiteral("560"));
}

QTEST_MAIN(TestLoadSheet)
#include "tst_loadsheet.moc"
