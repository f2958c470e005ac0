#include "controls/Colors.h"
#include "controls/Guard.h"
#include "core/Globals.h"
#include "harness/AppFixture.h"
#include "ui/Unit1.h"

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

// bag, bag max, cargo, cargo max, pax, pax weight, payload
QList<int> State()
{
    const TForm1& f = *Form1;
    return {f.ScrollBar5->Position(),    f.ScrollBar5->Max(),
            f.ScrollBar4->Position(),    f.ScrollBar4->Max(),
            f.edt_pax->Text().toInt(),   f.edt_pax_weight->Text().toInt(),
            f.edt_weight->Text().toInt()};
}
} // namespace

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
    QTest::addColumn<QList<int>>(
        "state"); // bag, bag max, cargo, cargo max, pax, pax weight, payload

    QTest::newRow("fewer passengers clamp the baggage")
        << 3 << 50 << QStringList{"3", "5"}
        << QList<int>{1880, 1880, 23700, 28700, 94, 7520, 33100};
    QTest::newRow("more passengers clamp the cargo")
        << 3 << 120 << QStringList{"3", "4"}
        << QList<int>{2880, 3280, 22100, 22100, 164, 13120, 38100};
    QTest::newRow("economy emptied")
        << 3 << 0 << QStringList{"3", "5"} << QList<int>{880, 880, 23700, 33700, 44, 3520, 28100};
    QTest::newRow("baggage down raises the cargo limit only")
        << 5 << 1000 << QStringList{"5"} << QList<int>{1000, 2880, 23700, 25580, 144, 11520, 36220};
    QTest::newRow("cargo changes no limit")
        << 4 << 100 << QStringList{"4"} << QList<int>{2880, 2880, 100, 23700, 144, 11520, 14500};
    QTest::newRow("fuel changes no limit")
        << 6 << 5000 << QStringList{"6"} << QList<int>{2880, 2880, 23700, 23700, 144, 11520, 38100};
    QTest::newRow("a limit equal to the position is silent")
        << 2 << 34 << QStringList{} << QList<int>{2880, 2880, 23700, 23700, 144, 11520, 38100};
}

void TestSliders::chains()
{
    QFETCH(int, slider);
    QFETCH(int, position);
    LoadStart();
    QCOMPARE(State(), (QList<int>{2880, 2880, 23700, 23700, 144, 11520, 38100}));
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
    QTest::addColumn<QList<int>>("after");  // bag, bag max, cargo, cargo max after 9 at 200/10
    QTest::addColumn<QStringList>("handlers");
    // 10 aboard with baggage and cargo at their limits; then the stored weights become
    // 200 and 10 and one passenger leaves: the new allowance clamps the baggage, and the
    // nested baggage handler's limit, heavier per passenger, clamps the cargo too.
    QTest::newRow("kilograms") << false << QList<int>{200, 37100}
                               << QList<int>{90, 90, 36210, 36210} << QStringList{"3", "5", "4"};
    // In pounds: 44 and 176 per passenger, then 22 and 441.
    QTest::newRow("pounds") << true << QList<int>{440, 81720} << QList<int>{198, 198, 79753, 79753}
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
    const QList<int> after = {Form1->ScrollBar5->Position(), Form1->ScrollBar5->Max(),
                              Form1->ScrollBar4->Position(), Form1->ScrollBar4->Max()};
    QTEST(after, "after");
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
    QCOMPARE(State(), (QList<int>{2880, 2900, 23620, 23620, 145, 11600, 38100}));

    // A click in the trough moves by the large step, 1; a drag sets the position.
    log_.clear();
    economy->triggerAction(QAbstractSlider::SliderPageStepSub);
    QCOMPARE(economy->Position(), 100);
    economy->setSliderPosition(50);
    QCOMPARE(log_, QStringList({"3", "3", "5"}));
    QCOMPARE(State(), (QList<int>{1880, 1880, 23620, 28700, 94, 7520, 33020}));
    ExpectNoBox();
}

QTEST_MAIN(TestSliders)
#include "tst_sliders.moc"
