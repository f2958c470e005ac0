// SPDX-License-Identifier: GPL-3.0-or-later
#include "controls/Guard.h"
#include "harness/AppFixture.h"
#include "model/Globals.h"
#include "model/WeightUnits.h"
#include "platform/AppError.h"
#include "ui/form1/Unit1.h"

#include <QTest>

// Checks the switch between kilograms and pounds, first in the bare conversion functions and then
// through the main window, Form1. The window tests place the sliders, select a unit radio button
// and read sliders and fields back, so an expected number there combines conversion, rounding,
// slider limits and recalculation. Kilograms are the starting unit, which is why several tests
// select pounds first. Passengers go in before baggage and cargo, because the limits of those two
// sliders follow from the passenger count.
class TestUnits : public AppFixture {
    Q_OBJECT
private slots:
    void conversions_data();
    void conversions();
    void conversionOverflow();
    void workedExampleRoundTrips();
    void sliderValues_data();
    void sliderValues();
    void kilogramsRoundTripKeepsEveryUnclampedValue();
    void kilogramSwitchCompletesWithHeavyPassengers();
    void selectedUnitClickedAgainChangesNothing();
    void saveButtonRule();
    void captions_data();
    void captions();
};

namespace {
// pax, bag, bag max, cargo, cargo max, fuel, fuel max, payload, TOW, ZFW, MTOW
QList<int> Sheet()
{
    // Limits are read beside positions because a switch converts a position but works out the
    // baggage and cargo limits anew. toInt() gives 0 for an empty or non-numeric field, so such a
    // field shows up as a 0 in the comparison.
    const TForm1& f = *Form1;
    return {f.edt_pax->Text().toInt(), f.ScrollBar5->Position(),     f.ScrollBar5->Max(),
            f.ScrollBar4->Position(),  f.ScrollBar4->Max(),          f.ScrollBar6->Position(),
            f.ScrollBar6->Max(),       f.edt_weight->Text().toInt(), f.edt_mtow->Text().toInt(),
            f.edt_zfw->Text().toInt(), f.edt->Text().toInt()};
}
} // namespace

void TestUnits::conversions_data()
{
    QTest::addColumn<bool>("toPounds");
    QTest::addColumn<int>("from");
    QTest::addColumn<int>("to");
    // The pairs fit 0.454 kg to the pound: 80 / 0.454 = 176.2, which rounds to 176. The test rows
    // are named after the input value.
    QTest::newRow("80 kg") << true << 80 << 176;
    QTest::newRow("20 kg") << true << 20 << 44;
    QTest::newRow("1 kg") << true << 1 << 2;
    QTest::newRow("fuel limit kg") << true << 73000 << 160793;
    QTest::newRow("payload limit kg") << true << 38100 << 83921;
    QTest::newRow("0 kg") << true << 0 << 0;
    QTest::newRow("negative kg") << true << -5 << -11;
    // Exact halves go to the even neighbour: 250 * 0.454 = 113.5 becomes 114, while 750 * 0.454 =
    // 340.5 becomes 340. Plain rounding up would give 341 for the second.
    QTest::newRow("250 lb: half to even, down") << false << 250 << 114;
    QTest::newRow("750 lb: half to even, up") << false << 750 << 340;
    QTest::newRow("1250 lb: half to even, up") << false << 1250 << 568;
    QTest::newRow("1750 lb: half to even, down") << false << 1750 << 794;
    QTest::newRow("161300 lb") << false << 161300 << 73230;
    QTest::newRow("83920 lb") << false << 83920 << 38100;
    QTest::newRow("1 lb") << false << 1 << 0;
    QTest::newRow("3 lb") << false << 3 << 1;
    QTest::newRow("largest lb") << false << 2147483647 << 974957576;
}

void TestUnits::conversions()
{
    QFETCH(bool, toPounds);
    QFETCH(int, from);
    QTEST(toPounds ? KgToLbs(from) : LbsToKg(from), "to");
}

void TestUnits::conversionOverflow()
{
    // 1000000000 / 0.454 is about 2.2 thousand million, above the int limit of 2147483647. The
    // conversion must report this and not return a wrapped number.
    RunGuarded([] { KgToLbs(1000000000); });
    ExpectBoxes({ErrorBox("Integer overflow.")});
}

void TestUnits::workedExampleRoundTrips()
{
    TForm1& f = *Form1;
    f.ScrollBar1->SetPosition(10);
    f.ScrollBar2->SetPosition(34);
    f.ScrollBar3->SetPosition(100);
    f.ScrollBar5->SetPosition(2880);
    f.ScrollBar4->SetPosition(20000);
    f.ScrollBar6->SetPosition(50000);
    // 144 passengers weigh 144 * 80 = 11520 kg and may bring 144 * 20 = 2880 kg. Cargo may then
    // reach 38100 - 11520 - 2880 = 23700.
    QCOMPARE(Sheet(), (QList<int>{144, 2880, 2880, 20000, 23700, 50000, 73000, 34400, 166400,
                                  116400, 185300}));

    // Baggage shows the clamp: 2880 kg converts to 6344 lb, but the limit is 144 * 44 = 6336. The
    // cargo limit is 83920 - 144 * 176 - 6336 = 52240.
    const QList<int> pounds = {144,    6336,  6336,   44053,  52240, 110132,
                               161300, 75733, 365865, 255733, 408200};
    f.Radio_lbs->SetChecked(true);
    QCOMPARE(Sheet(), pounds);
    QCOMPARE(PersonWeight, 176);
    QCOMPARE(BagWeight, 44);
    QCOMPARE(MaxPayload, 83920);

    f.Radio_kg->SetChecked(true);
    // The clamped baggage does not come back whole: 6336 * 0.454 = 2876.5 gives 2877, 3 kg less.
    // Payload, take-off and zero-fuel weight drop by the same 3, and the cargo limit gains them.
    QCOMPARE(Sheet(), (QList<int>{144, 2877, 2880, 20000, 23703, 50000, 73000, 34397, 166397,
                                  116397, 185300}));
    QCOMPARE(MaxPayload, 38100);

    // The loss happens once: 2877 kg converts to 6337 lb and is clamped to 6336 again.
    f.Radio_lbs->SetChecked(true);
    QCOMPARE(Sheet(), pounds);
    // The passenger counts never change with the unit.
    QCOMPARE(
        QList<int>({f.ScrollBar1->Position(), f.ScrollBar2->Position(), f.ScrollBar3->Position()}),
        QList<int>({10, 34, 100}));
    ExpectNoBox();
}

void TestUnits::sliderValues_data()
{
    QTest::addColumn<bool>("fromPounds");
    QTest::addColumn<int>("cargo");
    QTest::addColumn<int>("fuel");
    QTest::addColumn<QList<int>>("converted"); // cargo, cargo max, fuel, fuel max
    // 161300 lb converts to 73230 kg, above the 73000 limit, so the slider stops there. The
    // reverse case needs no clamp: 160793 lb is below 161300.
    QTest::newRow("fuel limit in pounds clamped in kg")
        << true << 0 << 161300 << QList<int>{0, 38100, 73000, 73000};
    QTest::newRow("fuel limit in kg")
        << false << 0 << 73000 << QList<int>{0, 83920, 160793, 161300};
    QTest::newRow("empty cabin, 30000 kg cargo")
        << false << 30000 << 0 << QList<int>{66079, 83920, 0, 161300};
    QTest::newRow("payload limit clamped in pounds")
        << false << 38100 << 0 << QList<int>{83920, 83920, 0, 161300};
    QTest::newRow("payload limit back in kg")
        << true << 83920 << 0 << QList<int>{38100, 38100, 0, 73000};
    QTest::newRow("exact halves to even")
        << true << 750 << 1250 << QList<int>{340, 38100, 568, 73000};
    QTest::newRow("exact halves to even, other pair")
        << true << 250 << 1750 << QList<int>{114, 38100, 794, 73000};
}

void TestUnits::sliderValues()
{
    QFETCH(bool, fromPounds);
    QFETCH(int, cargo);
    QFETCH(int, fuel);
    TForm1& f = *Form1;
    if (fromPounds)
        f.Radio_lbs->SetChecked(true);
    f.ScrollBar4->SetPosition(cargo);
    f.ScrollBar6->SetPosition(fuel);
    (fromPounds ? f.Radio_kg : f.Radio_lbs)->SetChecked(true);
    const QList<int> converted = {f.ScrollBar4->Position(), f.ScrollBar4->Max(),
                                  f.ScrollBar6->Position(), f.ScrollBar6->Max()};
    QTEST(converted, "converted");
    QCOMPARE(f.edt_cargo->Text(), QString::number(converted[0]));
    QCOMPARE(f.edt_fuel->Text(), QString::number(converted[2]));
}

void TestUnits::kilogramsRoundTripKeepsEveryUnclampedValue()
{
    TForm1& f = *Form1;
    f.ScrollBar3->SetPosition(100);
    // Rounding to whole pounds shifts a value by at most half a pound, or 0.227 kg, so rounding
    // back finds the same kilogram. The step of 731 spreads 100 samples over the fuel range.
    for (int fuel = 0; fuel <= 73000; fuel += 731) {
        const int cargo = fuel % 26500;
        // 100 passengers are allowed 4400 lb of baggage. The largest value here, 1990 kg, makes
        // 4383 lb and fits, whereas 2000 kg would make 4405 and be clamped.
        const int bag = fuel % 1991; // within the pound allowance of 100 passengers
        f.ScrollBar5->SetPosition(bag);
        f.ScrollBar4->SetPosition(cargo);
        f.ScrollBar6->SetPosition(fuel);
        f.Radio_lbs->SetChecked(true);
        f.Radio_kg->SetChecked(true);
        QCOMPARE(QList<int>({f.ScrollBar5->Position(), f.ScrollBar4->Position(),
                             f.ScrollBar6->Position()}),
                 QList<int>({bag, cargo, fuel}));
    }
}

// A hand-edited settings file seats passengers heavier than the whole payload ceiling:
// there is no room left for cargo, and the switch must still reach the fuel.
void TestUnits::kilogramSwitchCompletesWithHeavyPassengers()
{
    TForm1& f = *Form1;
    f.Radio_lbs->SetChecked(true);
    f.ScrollBar3->SetPosition(100);
    f.ScrollBar6->SetPosition(110000);
    // Written after the pound values are in place, so the new weights first count at the switch:
    // 100 * 500 = 50000 kg of passengers against a payload ceiling of 38100.
    WriteSettings("[Settings]\r\nperson=500\r\nbag=20\r\n");
    f.show();
    QVERIFY(QTest::qWaitForWindowExposed(&f));
    QTest::mouseClick(f.Radio_kg, Qt::LeftButton);

    ExpectNoBox();
    QVERIFY(f.Radio_kg->Checked());
    QCOMPARE(f.GroupBox4->title(), QStringLiteral("Итоги расчета в кг"));
    // The cargo keeps the limit it had: none in kilograms would be positive.
    QCOMPARE(Sheet(),
             (QList<int>{100, 0, 2000, 0, 66320, 49940, 73000, 50000, 181940, 132000, 185300}));
    QCOMPARE(f.edt_fuel->Text(), QStringLiteral("49940"));
    QCOMPARE(f.edt_fuel_ves->Text(), QStringLiteral("49940"));
}

void TestUnits::selectedUnitClickedAgainChangesNothing()
{
    TForm1& f = *Form1;
    f.ScrollBar6->SetPosition(1000);
    f.show();
    QVERIFY(QTest::qWaitForWindowExposed(&f));
    QTest::mouseClick(f.Radio_kg, Qt::LeftButton);
    QCOMPARE(f.ScrollBar6->Position(), 1000);
    QTest::mouseClick(f.Radio_lbs, Qt::LeftButton);
    // 1000 kg makes 2203 lb. Were the second click to convert again, the slider would show 4852.
    QCOMPARE(f.ScrollBar6->Position(), 2203);
    QTest::mouseClick(f.Radio_lbs, Qt::LeftButton);
    QCOMPARE(f.ScrollBar6->Position(), 2203);
    QVERIFY(f.Radio_lbs->Checked() && !f.Radio_kg->Checked());
}

void TestUnits::saveButtonRule()
{
    TForm1& f = *Form1;
    f.Radio_lbs->SetChecked(true);
    QVERIFY(!f.BitBtn1->isEnabled()); // switching to pounds does not enable it
    // Enabled by hand so that the last check can tell that the switch to kilograms disabled it.
    f.BitBtn1->setEnabled(true);      // as a chosen configuration file does
    f.Radio_kg->SetChecked(true);
    QVERIFY(!f.BitBtn1->isEnabled());
}

void TestUnits::captions_data()
{
    QTest::addColumn<bool>("russian");
    QTest::addColumn<QString>("kg");
    QTest::addColumn<QString>("lbs");
    QTest::newRow("Russian") << true << "Итоги расчета в кг"
                             << "Итоги расчета в фунтах";
    QTest::newRow("English") << false << "Result in Kg"
                             << "Result in Lbs";
}

void TestUnits::captions()
{
    QFETCH(bool, russian);
    // The language is set before the switch because the switch writes the title. Pounds come
    // first, as kilograms are already selected.
    LangRussian = russian;
    LangEnglish = !russian;
    Form1->Radio_lbs->SetChecked(true);
    QTEST(Form1->GroupBox4->title(), "lbs");
    Form1->Radio_kg->SetChecked(true);
    QTEST(Form1->GroupBox4->title(), "kg");
}

QTEST_MAIN(TestUnits)
#include "tst_units.moc"
