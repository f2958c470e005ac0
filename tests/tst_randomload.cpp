// SPDX-License-Identifier: GPL-3.0-or-later
#include "harness/AppFixture.h"
#include "model/Globals.h"
#include "platform/Random.h"
#include "ui/form1/Unit1.h"

#include <QSet>
#include <QTest>

#include <algorithm>

namespace {
// Answers the draws from a script and records what was asked.
class ScriptedRandom final : public RandomSource {
public:
    // Handed out first to last, whatever range is asked for, so a script has to hold values below
    // the n of its draw: 0..66 for Draw(67).
    QList<int> answers;
    QList<int> asked;
    // A reseed is counted here and does not rewind answers, so a script runs straight on through
    // the click's reseed.
    int reseeds = 0;

    void Reseed() override { ++reseeds; }
    int Draw(int n) override
    {
        asked << n;
        // A script that has run out answers 0, which suits any range, even n = 0. Tests that do
        // not care about the numbers can click without a script.
        return answers.isEmpty() ? 0 : answers.takeFirst();
    }
};

// Records the draws of another source.
class RecordingRandom final : public RandomSource {
public:
    explicit RecordingRandom(RandomSource& inner) : inner_(inner) {}
    QList<int> drawn;

    void Reseed() override
    {
        // Each reseed starts a new record. As a click reseeds once before it draws, drawn holds
        // just the last click's draws, and drawn[0] is the one for N.
        drawn.clear();
        inner_.Reseed();
    }
    // emplace_back returns the stored element, so the value recorded and the value handed to the
    // program are the same.
    int Draw(int n) override { return drawn.emplace_back(inner_.Draw(n)); }

private:
    RandomSource& inner_;
};
} // namespace

// The random load: the draws go in through the sliders, whose handlers clamp every value
// to the limits of the load set so far.
class TestRandomLoad : public AppFixture {
    Q_OBJECT
private slots:
    void init();
    // Qt Test finds init and cleanup by name and runs them around each data row, not just around
    // each test function.
    void cleanup();
    void generator();
    void workedExamples_data();
    void workedExamples();
    void levelButtons();
    void staysWithinLimits_data();
    void staysWithinLimits();
    void baggageInPoundsAfterSettingsWindow();
    void reseedsAtEveryClick();

private:
    // A member rather than a local, so that the pointer given to SetRandomSource stays valid for
    // the whole of a test.
    ScriptedRandom scripted_;
};

namespace {
RadioButton* LevelButton(const QString& level)
{
    const TForm1& f = *Form1;
    if (level == u"full")
        return f.RadioFull;
    if (level == u"medium")
        return f.RadioMiddle;
    // Any text other than "full" and "medium" ends here, so a new level needs a branch of its own
    // above.
    return f.RadioEmpty;
}

int Field(const Edit* field)
{
    // toInt gives 0 for text that is not a whole number, so an empty field reads as 0.
    return field->Text().toInt();
}

// The passengers in each class and in all.
struct Cabin {
    // The total is kept beside its parts because Result() reads it from its own field. A wrong sum
    // on the sheet therefore shows up in the comparison.
    int first, business, economy, pax;
    bool operator==(const Cabin&) const = default;
    QString Text() const
    {
        return QStringLiteral("{.first = %1, .business = %2, .economy = %3, .pax = %4}")
            .arg(first)
            .arg(business)
            .arg(economy)
            .arg(pax);
    }
};

struct Hold {
    // cargoMax is the payload still free after passengers and baggage. With 195 aboard at 80 kg
    // and 3900 kg of baggage it is 38100 - 15600 - 3900 = 18600.
    int bag, cargo, cargoMax;
    bool operator==(const Hold&) const = default;
    QString Text() const
    {
        return QStringLiteral("{.bag = %1, .cargo = %2, .cargoMax = %3}")
            .arg(bag)
            .arg(cargo)
            .arg(cargoMax);
    }
};

struct Totals {
    // The payload is passengers, baggage and cargo; zfw adds the empty weight, 82000 kg in the
    // examples: 38100 + 82000 = 120100.
    int payload, zfw;
    bool operator==(const Totals&) const = default;
    QString Text() const
    {
        return QStringLiteral("{.payload = %1, .zfw = %2}").arg(payload).arg(zfw);
    }
};

// The load a click leaves on the sheet.
struct Load {
    Cabin cabin;
    Hold hold;
    Totals totals;
    bool operator==(const Load&) const = default;
    // Qt Test finds this overload through the type of its argument and prints both loads when a
    // comparison fails. It frees the text with delete[], hence qstrdup; the buffer behind
    // qPrintable is gone once the statement ends.
    friend char* toString(const Load& l)
    {
        return qstrdup(qPrintable(QStringLiteral("{.cabin = %1, .hold = %2, .totals = %3}")
                                      .arg(l.cabin.Text(), l.hold.Text(), l.totals.Text())));
    }
};

// The slider numbers do not follow the order of the sheet: 1 to 3 are first, business and economy
// class, 4 is cargo, 5 baggage and 6 fuel.
Load Result()
{
    const TForm1& f = *Form1;
    return {.cabin = {.first = f.ScrollBar1->Position(),
                      .business = f.ScrollBar2->Position(),
                      .economy = f.ScrollBar3->Position(),
                      .pax = Field(f.edt_pax)},
            .hold = {.bag = f.ScrollBar5->Position(),
                     .cargo = f.ScrollBar4->Position(),
                     .cargoMax = f.ScrollBar4->Max()},
            .totals = {.payload = Field(f.edt_weight), .zfw = Field(f.edt_zfw)}};
}

// Every input field mirrors its slider and the totals follow the fields.
void CheckSheetConsistent()
{
    // A failing QCOMPARE returns from this helper alone, not from the test that called it. A
    // caller that loops has to ask QTest::currentTestFailed() itself, as staysWithinLimits does.
    const TForm1& f = *Form1;
    QCOMPARE(Field(f.edt_first), f.ScrollBar1->Position());
    QCOMPARE(Field(f.edt_buisness), f.ScrollBar2->Position());
    QCOMPARE(Field(f.edt_econom), f.ScrollBar3->Position());
    QCOMPARE(Field(f.edt_bag), f.ScrollBar5->Position());
    QCOMPARE(Field(f.edt_cargo), f.ScrollBar4->Position());
    QCOMPARE(Field(f.edt_fuel), f.ScrollBar6->Position());
    const int passengers =
        f.ScrollBar1->Position() + f.ScrollBar2->Position() + f.ScrollBar3->Position();
    QCOMPARE(Field(f.edt_pax), passengers);
    QCOMPARE(Field(f.edt_pax_weight), passengers * PersonWeight);
    QCOMPARE(Field(f.edt_weight),
             Field(f.edt_pax_weight) + f.ScrollBar5->Position() + f.ScrollBar4->Position());
    QCOMPARE(Field(f.edt_zfw), Field(f.edt_weight) + EmptyWeight);
    QCOMPARE(Field(f.edt_mtow), Field(f.edt_zfw) + f.ScrollBar6->Position());
}
} // namespace

// Lets a Load be stored as a column of test data. The macro has to stand outside any namespace, so
// it comes after the unnamed one is closed.
Q_DECLARE_METATYPE(Load)

void TestRandomLoad::init()
{
    AppFixture::init();
    // Clears answers, asked and reseeds together, so that a test's counts start from zero whatever
    // the row before it left.
    scripted_ = ScriptedRandom();
    SetRandomSource(&scripted_);
}

void TestRandomLoad::cleanup()
{
    // Runs after a failed test too. That matters where a test has set a local source and a failed
    // check returns early: the pointer to the destroyed object is dropped here before the fixture
    // is taken down.
    SetRandomSource(nullptr);
    AppFixture::cleanup();
}

void TestRandomLoad::generator()
{
    std::uint64_t seed = 7;
    // The seed is read through the reference at each Reseed, so changing the variable takes effect
    // with the next sequence() and not before.
    MersenneRandom random([&seed] { return seed; });
    QCOMPARE(random.Draw(0), 0);
    QCOMPARE(random.Draw(1), 0);
    QCOMPARE(random.Draw(-5), 0);

    // A seed gives its sequence again; another seed another one.
    auto sequence = [&random] {
        random.Reseed();
        QList<int> draws;
        for (int i = 0; i < 20; ++i)
            draws << random.Draw(38100);
        return draws;
    };
    const QList<int> first = sequence();
    QCOMPARE(sequence(), first);
    seed = 8;
    QVERIFY(sequence() != first);
    // The low 32 bits are still 7, so a generator that took in just that half of the seed would
    // repeat the first sequence here.
    seed = 7 + (std::uint64_t(1) << 32); // only the high half differs
    QVERIFY(sequence() != first);

    // Uniform over 0..66: every value drawn, none outside, counts within a chi-square
    // bound (66 degrees of freedom, p = 0.0001 gives about 118).
    constexpr int n = 67;
    // 67000 / 67 is exactly 1000, so the integer division in the sum below loses nothing. A count
    // of 1030 adds 900 / 1000 = 0.9 to chi.
    constexpr int draws = 67000;
    QList<int> counts(n, 0);
    for (int i = 0; i < draws; ++i) {
        const int r = random.Draw(n);
        // This has to come before the count, as r is the index into counts.
        QVERIFY2(r >= 0 && r < n, qPrintable(QString::number(r)));
        ++counts[r];
    }
    double chi = 0;
    for (const int c : counts)
        chi += double(c - draws / n) * (c - draws / n) / (draws / n);
    // The seed is fixed, so chi comes out the same on each run and the check cannot fail by chance
    // now and then.
    QVERIFY2(chi < 118, qPrintable(QString::number(chi)));

    // The clock's seed moves on between two clicks.
    const std::uint64_t a = ClockSeed();
    QTest::qWait(1);
    QVERIFY(ClockSeed() != a);
}

void TestRandomLoad::workedExamples_data()
{
    QTest::addColumn<QString>("level");
    QTest::addColumn<bool>("twoClass");
    // Names a state that workedExamples sets up before the click; "empty" leaves the sheet as it
    // is.
    QTest::addColumn<QString>("start");
    QTest::addColumn<QList<int>>("draws"); // R values in the order N, cargo, first, business
    QTest::addColumn<QList<int>>("asked"); // the n of each draw R(n)
    QTest::addColumn<Load>("result");

    // Settings 80 and 20 kg, the empty load sheet of start-up (cargo Max 38100), no fuel.
    QTest::newRow("nearly full, three-class: economy, baggage and cargo clamped")
        << "full" << false << "empty" << QList<int>{66, 30000, 9, 33}
        << QList<int>{67, 38100, 10, 34}
        << Load{.cabin = {.first = 9, .business = 33, .economy = 153, .pax = 195},
                .hold = {.bag = 3900, .cargo = 18600, .cargoMax = 18600},
                .totals = {.payload = 38100, .zfw = 120100}};
    // N = 30 + 0 = 30 is less than the 42 drawn for first and business, so 42 are aboard. The
    // baggage stays that of N: 30 * 20 = 600, not 840.
    QTest::newRow("half empty, three-class: economy clamped at 0")
        << "empty" << false << "empty" << QList<int>{0, 1000, 9, 33}
        << QList<int>{40, 38100, 10, 34}
        << Load{.cabin = {.first = 9, .business = 33, .economy = 0, .pax = 42},
                .hold = {.bag = 600, .cargo = 1000, .cargoMax = 34140},
                .totals = {.payload = 4960, .zfw = 86960}};
    QTest::newRow("nearly full, two-class, business 29")
        << "full" << true << "empty" << QList<int>{71, 5000, 29} << QList<int>{72, 38100, 30}
        << Load{.cabin = {.first = 0, .business = 29, .economy = 192, .pax = 221},
                .hold = {.bag = 4420, .cargo = 5000, .cargoMax = 16000},
                .totals = {.payload = 27100, .zfw = 109100}};
    // N = 150 + 71 = 221 would all go to economy, which takes 192. The baggage target of 4420 is
    // then cut to 192 * 20 = 3840.
    QTest::newRow("nearly full, two-class, business 0: economy and baggage clamped")
        << "full" << true << "empty" << QList<int>{71, 5000, 0} << QList<int>{72, 38100, 30}
        << Load{.cabin = {.first = 0, .business = 0, .economy = 192, .pax = 192},
                .hold = {.bag = 3840, .cargo = 5000, .cargoMax = 18900},
                .totals = {.payload = 24200, .zfw = 106200}};
    QTest::newRow("medium, two-class: nothing clamped")
        << "medium" << true << "empty" << QList<int>{59, 100, 29} << QList<int>{60, 38100, 30}
        << Load{.cabin = {.first = 0, .business = 29, .economy = 120, .pax = 149},
                .hold = {.bag = 2980, .cargo = 100, .cargoMax = 23200},
                .totals = {.payload = 15000, .zfw = 97000}};
    // On the way the class sliders hold 9 + 0 + 153, then 9 + 33 + 153 passengers, which
    // clamp the cargo to 22080 and 19440; the final limit is higher.
    QTest::newRow("from 153 aboard: cargo clamped by limits on the way")
        << "full" << false << "153 aboard" << QList<int>{0, 22799, 9, 33}
        << QList<int>{67, 22800, 10, 34}
        << Load{.cabin = {.first = 9, .business = 33, .economy = 88, .pax = 130},
                .hold = {.bag = 2600, .cargo = 19440, .cargoMax = 25100},
                .totals = {.payload = 32440, .zfw = 114440}};
    QTest::newRow("cargo limit 0 gives no cargo")
        << "medium" << false << "cargo limit 0" << QList<int>{30, 0, 0, 0}
        << QList<int>{60, 0, 10, 34}
        << Load{.cabin = {.first = 0, .business = 0, .economy = 100, .pax = 100},
                .hold = {.bag = 2000, .cargo = 0, .cargoMax = 28100},
                .totals = {.payload = 10000, .zfw = 92000}};
    // The 5 already seated lower the cargo limit before the draw, 38100 - 5 * 80 = 37700, and come
    // on top of N = 221. The baggage is still 221 * 20 = 4420.
    QTest::newRow("two-class: hidden first-class passengers count")
        << "full" << true << "5 in first class" << QList<int>{71, 5000, 29}
        << QList<int>{72, 37700, 30}
        << Load{.cabin = {.first = 5, .business = 29, .economy = 192, .pax = 226},
                .hold = {.bag = 4420, .cargo = 5000, .cargoMax = 15600},
                .totals = {.payload = 27500, .zfw = 109500}};
}

void TestRandomLoad::workedExamples()
{
    QFETCH(QString, level);
    QFETCH(bool, twoClass);
    QFETCH(QString, start);
    TForm1& f = *Form1;
    if (twoClass)
        f.Radiocharter->SetChecked(true);
    if (start == u"153 aboard") {
        // Passengers go first because they set the limit for the baggage, 153 * 20 = 3060. The
        // oversized cargo value then runs into what is left: 38100 - 12240 - 3060 = 22800.
        f.ScrollBar3->SetPosition(153);
        f.ScrollBar5->SetPosition(3060);
        f.ScrollBar4->SetPosition(1000000);
        QCOMPARE(f.ScrollBar4->Position(), 22800);
    } else if (start == u"cargo limit 0") {
        // Forces a draw with n = 0. The load works the limit out anew as the sliders move, so the
        // row expects 28100 afterwards and not 0.
        f.ScrollBar4->SetMax(0);
    } else if (start == u"5 in first class") {
        f.ScrollBar1->SetPosition(5);
    }

    LevelButton(level)->SetChecked(true);
    QFETCH(QList<int>, draws);
    scripted_.answers = draws;
    f.btnload->click();

    QTEST(scripted_.asked, "asked");
    QCOMPARE(scripted_.reseeds, 1);
    QTEST(Result(), "result");
    CheckSheetConsistent();
    QCOMPARE(f.ScrollBar6->Position(), 0);
    QCOMPARE(f.edt_mtow->Text(), f.edt_zfw->Text());
    ExpectNoBox();
}

void TestRandomLoad::levelButtons()
{
    TForm1& f = *Form1;
    QVERIFY(!f.btnload->isEnabled());
    f.btnload->click(); // disabled: no draw
    QVERIFY(scripted_.asked.isEmpty());

    // Each level enables the button; each click draws N for the level checked then.
    const QList<std::pair<QString, int>> levels = {{"empty", 40}, {"full", 67}, {"medium", 60}};
    for (const auto& [level, spread] : levels) {
        // Switched off by hand, so that the check below shows this level's own choice enabling the
        // button and not the one before it.
        f.btnload->setEnabled(false);
        LevelButton(level)->SetChecked(true);
        QVERIFY(f.btnload->isEnabled());
        scripted_.asked.clear();
        f.btnload->click();
        // value(0) gives 0 when nothing was drawn, so a dead button fails the comparison instead
        // of reading past the end of the list.
        QCOMPARE(scripted_.asked.value(0), spread);
    }
    // Only one level is checked at a time.
    QVERIFY(f.RadioMiddle->Checked() && !f.RadioFull->Checked() && !f.RadioEmpty->Checked());
}

void TestRandomLoad::staysWithinLimits_data()
{
    QTest::addColumn<QString>("level");
    QTest::addColumn<bool>("twoClass");
    QTest::addColumn<bool>("pounds");
    QTest::addColumn<int>("base");     // N = base + the first draw
    QTest::addColumn<int>("fewest");   // passengers aboard afterwards, at least
    QTest::addColumn<int>("most");     // and at most
    QTest::addColumn<int>("business"); // the business class's draw, at most
    // most is the highest N or the number of seats, whichever is less. Full three-class could draw
    // 130 + 66 = 196 but seats 9 + 33 + 153 = 195; medium stops at 70 + 59 = 129.
    struct Spread {
        int base, fewest, most;
    };
    struct Level {
        const char* name;
        Spread three, two; // three-class, two-class
    };
    const Level levels[] = {{.name = "full",
                             .three = {.base = 130, .fewest = 130, .most = 195},
                             .two = {.base = 150, .fewest = 150, .most = 221}},
                            {.name = "medium",
                             .three = {.base = 70, .fewest = 70, .most = 129},
                             .two = {.base = 90, .fewest = 90, .most = 149}},
                            {.name = "empty",
                             .three = {.base = 30, .fewest = 30, .most = 69},
                             .two = {.base = 60, .fewest = 60, .most = 89}}};
    for (const Level& l : levels) {
        for (const bool pounds : {false, true}) {
            const char* unit = pounds ? "lbs" : "kg";
            QTest::addRow("%s, three-class, %s", l.name, unit)
                << l.name << false << pounds << l.three.base << l.three.fewest << l.three.most
                << 33;
            QTest::addRow("%s, two-class, %s", l.name, unit)
                << l.name << true << pounds << l.two.base << l.two.fewest << l.two.most << 29;
        }
    }
}

void TestRandomLoad::staysWithinLimits()
{
    QFETCH(QString, level);
    QFETCH(bool, twoClass);
    QFETCH(bool, pounds);
    QFETCH(int, base);
    QFETCH(int, fewest);
    QFETCH(int, most);
    QFETCH(int, business);
    TForm1& f = *Form1;
    if (pounds)
        f.Radio_lbs->SetChecked(true);
    if (twoClass)
        f.Radiocharter->SetChecked(true);
    // Any value other than 0 would do: the load must leave the fuel alone, which the loop checks
    // after each click.
    f.ScrollBar6->SetPosition(12345);
    LevelButton(level)->SetChecked(true);
    const int bagWeight = pounds ? 44 : 20;
    const int maxPayload = pounds ? 83920 : 38100;

    std::uint64_t seed = 0;
    MersenneRandom seeded([&seed] { return seed; });
    RecordingRandom random(seeded);
    SetRandomSource(&random);
    QSet<int> totals;
    // Each load starts from the one before, as the user's clicks do.
    for (seed = 1; seed <= 300; ++seed) {
        f.btnload->click();
        const QString at = QStringLiteral("seed %1").arg(seed);
        // The two-class layout has no draw for first class, hence three draws instead of four.
        QVERIFY2(random.drawn.size() == (twoClass ? 3 : 4), qPrintable(at));
        const int n = base + random.drawn[0];
        const int first = f.ScrollBar1->Position();
        const int passengers = first + f.ScrollBar2->Position() + f.ScrollBar3->Position();
        const int bag = f.ScrollBar5->Position();
        const int cargo = f.ScrollBar4->Position();
        totals.insert(passengers);

        QVERIFY2(passengers >= fewest && passengers <= most, qPrintable(at));
        QVERIFY2(passengers < (twoClass ? 222 : 197), qPrintable(at));
        QVERIFY2(first <= (twoClass ? 0 : 9) && f.ScrollBar2->Position() <= business,
                 qPrintable(at));
        QCOMPARE(BagWeight, bagWeight);
        QCOMPARE(MaxPayload, maxPayload);
        // The baggage is the drawn passengers' allowance, or that of those aboard if less.
        QVERIFY2(bag == std::min(n, passengers) * bagWeight, qPrintable(at));
        QVERIFY2(bag <= passengers * BagWeight, qPrintable(at));
        QVERIFY2(cargo <= f.ScrollBar4->Max(), qPrintable(at));
        QVERIFY2(bag + passengers * PersonWeight + cargo <= MaxPayload, qPrintable(at));
        QVERIFY2(f.ScrollBar6->Position() == 12345, qPrintable(at));
        CheckSheetConsistent();
        // Without this the loop would go on after a failure inside CheckSheetConsistent, whose
        // return ends just the helper.
        if (QTest::currentTestFailed())
            return;
    }
    // The loads are spread over the level's range, not stuck on one value.
    QVERIFY2(totals.size() > (most - fewest) / 3, qPrintable(QString::number(totals.size())));
    // random is a local, so the fixture's source is put back before it goes out of scope.
    SetRandomSource(&scripted_);
    ExpectNoBox();
}

void TestRandomLoad::baggageInPoundsAfterSettingsWindow()
{
    TForm1& f = *Form1;
    f.Radio_lbs->SetChecked(true);
    // Opening the Settings window reads the weights in kilograms whatever the unit.
    f.Settings1->trigger();
    QCOMPARE(BagWeight, 20);

    // N = 100; the cargo stays at 0, so no handler refreshes the weights before the
    // baggage target is taken.
    f.RadioMiddle->SetChecked(true);
    scripted_.answers = {30, 0, 0, 0};
    f.btnload->click();
    QCOMPARE(scripted_.asked, (QList<int>{60, 83920, 10, 34}));
    QCOMPARE(f.ScrollBar3->Position(), 100);
    // 4400 shows that the load took the allowance in pounds; the 20 left by the Settings window
    // would have given 2000.
    QCOMPARE(f.ScrollBar5->Position(), 100 * 44);
    QCOMPARE(f.ScrollBar5->Max(), 100 * 44);
    CheckSheetConsistent();
    ExpectNoBox();
}

void TestRandomLoad::reseedsAtEveryClick()
{
    TForm1& f = *Form1;
    f.RadioFull->SetChecked(true);
    f.btnload->click();
    f.btnload->click();
    QCOMPARE(scripted_.reseeds, 2);

    // The program's own generator, seeded from the clock at each click, draws anew each
    // time (four equal draws in a row would be a chance below one in 10^9).
    SetRandomSource(nullptr);
    // Random() has to be called between the two SetRandomSource calls: earlier it would give the
    // scripted source, later the recorder itself, whose Draw would then call itself without end.
    RecordingRandom recording(Random());
    SetRandomSource(&recording);
    QList<QList<int>> draws;
    for (int i = 0; i < 3; ++i) {
        f.btnload->click();
        QCOMPARE(recording.drawn.size(), 4);
        draws << recording.drawn;
    }
    QVERIFY(draws[0] != draws[1] && draws[1] != draws[2]);
    SetRandomSource(&scripted_);
    ExpectNoBox();
}

// Q_OBJECT in a .cpp file needs the .moc include below, placed after the class, or the build lacks
// the code through which Qt Test finds the slots.
QTEST_MAIN(TestRandomLoad)
#include "tst_randomload.moc"
