// SPDX-License-Identifier: GPL-3.0-or-later
#include "controls/Colors.h"
#include "controls/Guard.h"
#include "harness/AppFixture.h"
#include "model/Globals.h"
#include "ui/form1/Unit1.h"

#include <QTest>

// The load sliders: each step mirrors its position, keeps the baggage and cargo limits
// in step with the load (clamping runs the other handlers inside the step) and
// recalculates.
class TestSliders : public AppFixture {
    Q_OBJECT
private slots:
    void init();
    void chains_data();
    void chains();
    void weightsReadAtEveryStep_data();
    void weightsReadAtEveryStep();
    void negativeLimitStopsTheChain();
    void userMovesRunTheSameChain();

private:
    QStringList log_; // handlers in the order they ran
};

namespace {
ScrollBar* Slider(int n)
{
    const TForm1& f = *Form1;
    return QList<ScrollBar*>{f.ScrollBar1, f.ScrollBar2, f.ScrollBar3,
                             f.ScrollBar4, f.ScrollBar5, f.ScrollBar6}[n - 1];
}

// The worked example's start: 10 + 34 + 100 aboard, baggage and cargo at their limits.
void LoadStart()
{
    Form1->ScrollBar1->SetPosition(10);
    Form1->ScrollBar2->SetPosition(34);
    Form1->ScrollBar3->SetPosition(100);
    Form1->ScrollBar5->SetPosition(2880);
    Form1->ScrollBar4->SetPosition(1000000);
}

// The baggage and cargo sliders: positions and limits.
struct Hold {
    int bag, bagMax, cargo, cargoMax;
    bool operator==(const Hold&) const = default;
    QString Text() const
    {
        return QStringLiteral("{.bag = %1, .bagMax = %2, .cargo = %3, .cargoMax = %4}")
            .arg(bag)
            .arg(bagMax)
            .arg(cargo)
            .arg(cargoMax);
    }
    friend char* toString(const Hold& h) { return qstrdup(qPrintable(h.Text())); }
};

// The passengers and the payload as their fields show them.
struct Totals {
    int pax, paxWeight, payload;
    bool operator==(const Totals&) const = default;
    QString Text() const
    {
        return QStringLiteral("{.pax = %1, .paxWeight = %2, .payload = %3}")
            .arg(pax)
            .arg(paxWeight)
            .arg(payload);
    }
};

// What State() reads after a step.
struct Sheet {
    Hold hold;
    Totals totals;
    bool operator==(const Sheet&) const = default;
    friend char* toString(const Sheet& s)
    {
        return qstrdup(qPrintable(
            QStringLiteral("{.hold = %1, .totals = %2}").arg(s.hold.Text(), s.totals.Text())));
    }
};

Hold HoldNow()
{
    const TForm1& f = *Form1;
    return {.bag = f.ScrollBar5->Position(),
            .bagMax = f.ScrollBar5->Max(),
            .cargo = f.ScrollBar4->Position(),
            .cargoMax = f.ScrollBar4->Max()};
}

Sheet State()
{
    const TForm1& f = *Form1;
    return {.hold = HoldNow(),
            .totals = {.pax = f.edt_pax->Text().toInt(),
                       .paxWeight = f.edt_pax_weight->Text().toInt(),
                       .payload = f.edt_weight->Text().toInt()}};
}

// LoadStart() as State() shows it.
constexpr Sheet kStart = {.hold = {.bag = 2880, .bagMax = 2880, .cargo = 23700, .cargoMax = 23700},
                          .totals = {.pax = 144, .paxWeight = 11520, .payload = 38100}};
} // namespace

Q_DECLARE_METATYPE(Hold)
Q_DECLARE_METATYPE(Sheet)

void TestSliders::init()
{
    AppFixture::init();
    log_.clear();
    // Record every handler run while keeping the real handler.
    for (int n = 1; n <= 6; ++n) {
        ScrollBar* bar = Slider(n);
        bar->OnChange = [this, n, handler = bar->OnChange](QObject* s) {
            log_ << QString::number(n);
            handler(s);
        };
    }
}

void TestSliders::chains_data()
{
    QTest::addColumn<int>("slider");
    QTest::addColumn<int>("position");
    QTest::addColumn<QStringList>("handlers");
    QTest::addColumn<Sheet>("state");

    QTest::newRow("fewer passengers clamp the baggage")
        << 3 << 50 << QStringList{"3", "5"}
        << Sheet{.hold = {.bag = 1880, .bagMax = 1880, .cargo = 23700, .cargoMax = 28700},
                 .totals = {.pax = 94, .paxWeight = 7520, .payload = 33100}};
    QTest::newRow("more passengers clamp the cargo")
        << 3 << 120 << QStringList{"3", "4"}
        << Sheet{.hold = {.bag = 2880, .bagMax = 3280, .cargo = 22100, .cargoMax = 22100},
                 .totals = {.pax = 164, .paxWeight = 13120, .payload = 38100}};
    QTest::newRow("economy emptied")
        << 3 << 0 << QStringList{"3", "5"}
        << Sheet{.hold = {.bag = 880, .bagMax = 880, .cargo = 23700, .cargoMax = 33700},
                 .totals = {.pax = 44, .paxWeight = 3520, .payload = 28100}};
    QTest::newRow("baggage down raises the cargo limit only")
        << 5 << 1000 << QStringList{"5"}
        << Sheet{.hold = {.bag = 1000, .bagMax = 2880, .cargo = 23700, .cargoMax = 25580},
                 .totals = {.pax = 144, .paxWeight = 11520, .payload = 36220}};
    QTest::newRow("cargo changes no limit")
        << 4 << 100 << QStringList{"4"}
        << Sheet{.hold = {.bag = 2880, .bagMax = 2880, .cargo = 100, .cargoMax = 23700},
                 .totals = {.pax = 144, .paxWeight = 11520, .payload = 14500}};
    QTest::newRow("fuel changes no limit") << 6 << 5000 << QStringList{"6"} << kStart;
    QTest::newRow("a limit equal to the position is silent") << 2 << 34 << QStringList{} << kStart;
}

void TestSliders::chains()
{
    QFETCH(int, slider);
    QFETCH(int, position);
    LoadStart();
    QCOMPARE(State(), kStart);
    log_.clear();

    Slider(slider)->SetPosition(position);

    QTEST(log_, "handlers");
    QTEST(State(), "state");
    // Every field mirrors its slider, and the totals follow the fields.
    const TForm1& f = *Form1;
    QCOMPARE(f.edt_econom->Text(), QString::number(f.ScrollBar3->Position()));
    QCOMPARE(f.edt_bag->Text(), QString::number(f.ScrollBar5->Position()));
    QCOMPARE(f.edt_cargo->Text(), QString::number(f.ScrollBar4->Position()));
    QCOMPARE(f.edt_fuel->Text(), QString::number(f.ScrollBar6->Position()));
    QCOMPARE(f.edt_pax_cargo->Text(), f.edt_bag->Text());
}

void TestSliders::weightsReadAtEveryStep_data()
{
    QTest::addColumn<bool>("pounds");
    QTest::addColumn<QList<int>>("before"); // bag max, cargo max after 10 economy at 80/20
    QTest::addColumn<Hold>("after");        // after 9 at 200/10
    QTest::addColumn<QStringList>("handlers");
    // 10 aboard with baggage and cargo at their limits; then the stored weights become
    // 200 and 10 and one passenger leaves: the new allowance clamps the baggage, and the
    // nested baggage handler's limit, heavier per passenger, clamps the cargo too.
    QTest::newRow("kilograms") << false << QList<int>{200, 37100}
                               << Hold{.bag = 90, .bagMax = 90, .cargo = 36210, .cargoMax = 36210}
                               << QStringList{"3", "5", "4"};
    // In pounds: 44 and 176 per passenger, then 22 and 441.
    QTest::newRow("pounds") << true << QList<int>{440, 81720}
                            << Hold{.bag = 198, .bagMax = 198, .cargo = 79753, .cargoMax = 79753}
                            << QStringList{"3", "5", "4"};
}

void TestSliders::weightsReadAtEveryStep()
{
    QFETCH(bool, pounds);
    if (pounds)
        Form1->Radio_lbs->SetChecked(true);
    Form1->ScrollBar3->SetPosition(10);
    Form1->ScrollBar5->SetPosition(1000000);
    Form1->ScrollBar4->SetPosition(1000000);
    QFETCH(QList<int>, before);
    QCOMPARE(QList<int>({Form1->ScrollBar5->Max(), Form1->ScrollBar4->Max()}), before);

    WriteSettings("[Settings]\r\nperson=200\r\nbag=10\r\n");
    log_.clear();
    Form1->ScrollBar3->SetPosition(9);
    QTEST(HoldNow(), "after");
    QTEST(log_, "handlers");
    QCOMPARE(Form1->edt_pax_weight->Text(), QString::number(9 * (pounds ? 441 : 200)));
}

void TestSliders::negativeLimitStopsTheChain()
{
    Form1->ScrollBar3->SetPosition(2);
    const QString payload = Form1->edt_weight->Text();
    // A hand-edited weight so high that no cargo is left for three passengers.
    WriteSettings("[Settings]\r\nperson=20000\r\nbag=20\r\n");
    RunGuarded([] { Form1->ScrollBar3->SetPosition(3); });
    ExpectBoxes({ErrorBox("Scrollbar property out of range.")});
    QCOMPARE(Form1->ScrollBar3->Position(), 3);               // the moved slider keeps its move
    QCOMPARE(Form1->edt_econom->Text(), QStringLiteral("3")); // and its field
    QCOMPARE(Form1->ScrollBar4->Max(), 38100 - 2 * 80);       // the refused limit: unchanged
    QCOMPARE(Form1->edt_weight->Text(), payload);             // the last totals stay
}

void TestSliders::userMovesRunTheSameChain()
{
    Form1->show();
    QVERIFY(QTest::qWaitForWindowExposed(Form1));
    LoadStart();
    ScrollBar* economy = Form1->ScrollBar3;
    log_.clear();

    // A click on the right arrow: one seat more, the cargo clamped inside the step.
    QTest::mouseClick(economy, Qt::LeftButton, {},
                      QPoint(economy->width() - 4, economy->height() / 2));
    QCOMPARE(economy->Position(), 101);
    QCOMPARE(log_, QStringList({"3", "4"}));
    QCOMPARE(State(),
             (Sheet{.hold = {.bag = 2880, .bagMax = 2900, .cargo = 23620, .cargoMax = 23620},
                    .totals = {.pax = 145, .paxWeight = 11600, .payload = 38100}}));

    // A click in the trough moves by the large step, 1; a drag sets the position.
    log_.clear();
    economy->triggerAction(QAbstractSlider::SliderPageStepSub);
    QCOMPARE(economy->Position(), 100);
    economy->setSliderPosition(50);
    QCOMPARE(log_, QStringList({"3", "3", "5"}));
    QCOMPARE(State(),
             (Sheet{.hold = {.bag = 1880, .bagMax = 1880, .cargo = 23620, .cargoMax = 28700},
                    .totals = {.pax = 94, .paxWeight = 7520, .payload = 33020}}));
    ExpectNoBox();
}

QTEST_MAIN(TestSliders)
#include "tst_sliders.moc"
