// SPDX-License-Identifier: GPL-3.0-or-later
#include "controls/BitBtn.h"
#include "controls/Edit.h"
#include "controls/Guard.h"
#include "controls/Label.h"
#include "controls/RadioButton.h"
#include "controls/ScreenFit.h"
#include "controls/ScrollBar.h"
#include "harness/AppFixture.h"
#include "model/Globals.h"
#include "platform/AppError.h"
#include "platform/Conversions.h"
#include "ui/form1/Unit1.h"

#include <QGroupBox>
#include <QScreen>
#include <QTest>

#include <cmath>
#include <limits>
#include <optional>

class TestControls : public AppFixture {
    Q_OBJECT
private slots:
    void scrollBarRules_data();
    void scrollBarRules();
    void errorUnwindsWholeChain();
    void nestedEntryPassesErrorUp_data();
    void nestedEntryPassesErrorUp();
    void userMoveEntersGuardedHandler();
    void errorStopsArrowAutoRepeat();
    void radioButtonRules();
    void radioArrowKeys_data();
    void radioArrowKeys();
    void radioArrowKeysInTheMainWindow_data();
    void radioArrowKeysInTheMainWindow();
    void strToInt_data();
    void strToInt();
    void intToStr();
    void fullStopRule_data();
    void fullStopRule();
    void labelTakesSizeOfText();
    void editShowsEachNewText_data();
    void editShowsEachNewText();
    void editRewriteAfterTheUser_data();
    void editRewriteAfterTheUser();
    void bitBtnGlyphAndDefault();
    void startScale_data();
    void startScale();
    void fitScaleToScreen_data();
    void fitScaleToScreen();
};

// Each row: a start (min 0, max, position), one assignment, and what must follow.
void TestControls::scrollBarRules_data()
{
    QTest::addColumn<int>("max");
    QTest::addColumn<int>("position");
    QTest::addColumn<QString>("property");
    QTest::addColumn<int>("value");
    QTest::addColumn<int>("expectedMax");
    QTest::addColumn<int>("expectedPosition");
    QTest::addColumn<int>("changes");
    QTest::addColumn<bool>("error");

    QTest::newRow("position moves") << 100 << 10 << "Position" << 20 << 100 << 20 << 1 << false;
    QTest::newRow("same position fires nothing")
        << 100 << 10 << "Position" << 10 << 100 << 10 << 0 << false;
    QTest::newRow("position above max clamps")
        << 100 << 10 << "Position" << 500 << 100 << 100 << 1 << false;
    QTest::newRow("negative position clamps to min")
        << 100 << 10 << "Position" << -5 << 100 << 0 << 1 << false;
    QTest::newRow("clamped to where it already is")
        << 100 << 100 << "Position" << 500 << 100 << 100 << 0 << false;
    QTest::newRow("max below position clamps")
        << 100 << 50 << "Max" << 30 << 30 << 30 << 1 << false;
    QTest::newRow("max equal to position is silent")
        << 100 << 50 << "Max" << 50 << 50 << 50 << 0 << false;
    QTest::newRow("max above position is silent")
        << 100 << 50 << "Max" << 900 << 900 << 50 << 0 << false;
    QTest::newRow("max of zero empties") << 100 << 50 << "Max" << 0 << 0 << 0 << 1 << false;
    QTest::newRow("max below min refused") << 100 << 50 << "Max" << -1 << 100 << 50 << 0 << true;
}

void TestControls::scrollBarRules()
{
    QFETCH(int, max);
    QFETCH(int, position);
    QFETCH(QString, property);
    QFETCH(int, value);

    ScrollBar bar;
    bar.SetMax(max);
    bar.SetPosition(position);
    bar.setEnabled(false);
    int changes = 0;
    int seenInHandler = -1;
    bar.OnChange = [&](QObject* sender) {
        QCOMPARE(sender, &bar);
        ++changes;
        seenInHandler = bar.Position();
    };
    bool error = false;
    try {
        if (property == u"Max")
            bar.SetMax(value);
        else
            bar.SetPosition(value);
    } catch (const AppError& e) {
        error = true;
        QCOMPARE(e.Message(), QStringLiteral("Scrollbar property out of range"));
    }
    QTEST(error, "error");
    QTEST(bar.Max(), "expectedMax");
    QTEST(bar.Position(), "expectedPosition");
    QTEST(changes, "changes");
    if (changes > 0) {
        // The handler ran before the assignment returned, seeing the new position.
        QCOMPARE(seenInHandler, bar.Position());
        QVERIFY(bar.isEnabled());
    } else {
        QVERIFY(!bar.isEnabled());
    }
}

// first -> lowers second's range (clamp, nested handler) -> second refuses third's range.
void TestControls::errorUnwindsWholeChain()
{
    ScrollBar first, second, third;
    first.SetMax(10);
    second.SetMax(100);
    second.SetPosition(80);
    third.SetMax(5);
    third.SetPosition(3);
    QStringList log;
    first.OnChange = [&](QObject*) {
        log << "first begins";
        second.SetMax(first.Position() * 10);
        log << "first ends";
    };
    second.OnChange = [&](QObject*) {
        log << "second begins";
        third.SetMax(-1);
        log << "second ends";
    };
    third.OnChange = [&](QObject*) { log << "third"; };

    RunGuarded([&] {
        first.SetPosition(4);
        log << "step after the chain";
    });

    QCOMPARE(log, QStringList({"first begins", "second begins"}));
    QCOMPARE(first.Position(), 4);   // the moved slider keeps its move
    QCOMPARE(second.Position(), 40); // written before the error: stays
    QCOMPARE(third.Max(), 5);        // the refused range: unchanged
    QCOMPARE(third.Position(), 3);
    ExpectBoxes({ErrorBox("Scrollbar property out of range.")}); // one box, full stop added
}

void TestControls::nestedEntryPassesErrorUp_data()
{
    QTest::addColumn<QString>("setter");
    QTest::newRow("a slider's setValue") << "slider";
    QTest::newRow("a button's click") << "button";
    QTest::newRow("a radio button's click") << "radio";
}

// A handler that sets a control through Qt's own setter runs that control's handler
// through a second guarded entry. Its error ends the outer handler too, at its next step,
// and is shown once, by the outer entry.
void TestControls::nestedEntryPassesErrorUp()
{
    QFETCH(QString, setter);
    ScrollBar slider, next;
    BitBtn button;
    RadioButton radio;
    slider.SetMax(10);
    next.SetMax(10);
    const auto fail = [](QObject*) { StrToInt(QStringLiteral("x")); };
    slider.OnChange = fail;
    button.OnClick = fail;
    radio.OnClick = fail;

    QStringList log;
    RunGuarded([&] {
        log << "outer begins";
        if (setter == u"slider")
            slider.setValue(5);
        else if (setter == u"button")
            button.click();
        else
            radio.click();
        log << "after Qt's setter";
        next.SetPosition(3);
        log << "after the next step";
    });
    QCOMPARE(log, QStringList({"outer begins", "after Qt's setter"}));
    QCOMPARE(next.Position(), 0);
    ExpectBoxes({ErrorBox("'x' is not a valid integer value.")});

    // The next event starts afresh.
    RunGuarded([&] { next.SetPosition(4); });
    QCOMPARE(next.Position(), 4);
    ExpectNoBox();
}

void TestControls::userMoveEntersGuardedHandler()
{
    ScrollBar bar;
    bar.SetMax(50);
    bar.setSingleStep(10);
    bar.resize(200, 17);
    QList<int> seen;
    bar.OnChange = [&](QObject*) {
        seen << bar.Position();
        if (bar.Position() >= 20)
            StrToInt(QStringLiteral("x"));
    };
    // The real widget's paths: an arrow step, then a drag to a position.
    bar.triggerAction(QAbstractSlider::SliderSingleStepAdd);
    ExpectNoBox();
    bar.triggerAction(QAbstractSlider::SliderSingleStepAdd);
    ExpectBoxes({ErrorBox("'x' is not a valid integer value.")});
    bar.setSliderPosition(35);
    ExpectBoxes({ErrorBox("'x' is not a valid integer value.")});
    QCOMPARE(seen, QList<int>({10, 20, 35}));
    QCOMPARE(bar.Position(), 35);

    // A program change emits nothing that would run the handler twice.
    seen.clear();
    bar.SetPosition(5);
    QCOMPARE(seen, QList<int>({5}));
}

void TestControls::errorStopsArrowAutoRepeat()
{
    ScrollBar bar;
    bar.SetMax(100);
    bar.resize(200, 17);
    bar.show();
    QVERIFY(QTest::qWaitForWindowExposed(&bar));
    bar.OnChange = [&](QObject*) {
        if (bar.Position() >= 3)
            throw AppError(QStringLiteral("Disk full"));
    };
    // The user holds the right arrow: the steps repeat until the error box ends them.
    QTest::mousePress(&bar, Qt::LeftButton, {}, QPoint(bar.width() - 4, bar.height() / 2));
    QTRY_COMPARE_WITH_TIMEOUT(bar.Position(), 3, 3000);
    QTest::qWait(600);
    QCOMPARE(bar.Position(), 3);
    QTest::mouseRelease(&bar, Qt::LeftButton, {}, QPoint(bar.width() - 4, bar.height() / 2));
    ExpectBoxes({ErrorBox("Disk full.")});
}

void TestControls::radioButtonRules()
{
    QWidget group;
    RadioButton a(&group), b(&group), c(&group);
    QWidget otherGroup;
    RadioButton elsewhere(&otherGroup);
    a.SetChecked(true);
    elsewhere.SetChecked(true);
    QStringList clicks;
    a.OnClick = [&](QObject*) { clicks << "a"; };
    b.OnClick = [&](QObject*) {
        clicks << "b";
        QVERIFY(b.Checked() && !a.Checked()); // siblings already unchecked
    };
    c.OnClick = [&](QObject*) { clicks << "c"; };

    b.SetChecked(true);
    QCOMPARE(clicks, QStringList({"b"}));
    b.SetChecked(true); // already checked: nothing
    QCOMPARE(clicks, QStringList({"b"}));

    group.show();
    QTest::mouseClick(&b, Qt::LeftButton); // a user click on the checked one: nothing
    QVERIFY(b.Checked());
    QTest::mouseClick(&c, Qt::LeftButton);
    QCOMPARE(clicks, QStringList({"b", "c"}));
    QVERIFY(c.Checked() && !a.Checked() && !b.Checked());
    QVERIFY(elsewhere.Checked()); // another parent is another group
    QTest::mouseClick(&c, Qt::LeftButton);
    QVERIFY(c.Checked());
    QCOMPARE(clicks, QStringList({"b", "c"}));
}

void TestControls::radioArrowKeys_data()
{
    QTest::addColumn<QString>("start");
    QTest::addColumn<int>("key");
    QTest::addColumn<int>("modifiers");
    QTest::addColumn<QString>("checkedBefore");
    QTest::addColumn<bool>("handlerFails"); // the handler of the button reached raises
    QTest::addColumn<QString>("focused");
    QTest::addColumn<QString>("checked");
    QTest::addColumn<QStringList>("clicks");
    // The group in tab order: a, b (disabled), c, d (hidden), e; from the top of the box
    // they stand c, e, a, so the order is not the layout's.
    const int none = Qt::NoModifier;
    QTest::newRow("Down: next, a disabled one passed by")
        << "a" << int(Qt::Key_Down) << none << "" << false << "c"
        << "c" << QStringList{"c"};
    QTest::newRow("Right: as Down") << "a" << int(Qt::Key_Right) << none << "" << false << "c"
                                    << "c" << QStringList{"c"};
    QTest::newRow("a hidden one passed by")
        << "c" << int(Qt::Key_Down) << none << "" << false << "e"
        << "e" << QStringList{"e"};
    QTest::newRow("Down from the last: round to the first, not into another group")
        << "e" << int(Qt::Key_Down) << none << "" << false << "a"
        << "a" << QStringList{"a"};
    QTest::newRow("Up from the first: round to the last")
        << "a" << int(Qt::Key_Up) << none << "" << false << "e"
        << "e" << QStringList{"e"};
    QTest::newRow("Left: previous") << "c" << int(Qt::Key_Left) << none << "" << false << "a"
                                    << "a" << QStringList{"a"};
    QTest::newRow("the button reached is already checked: focus only")
        << "a" << int(Qt::Key_Down) << none << "c" << false << "c"
        << "c" << QStringList{};
    QTest::newRow("the checked one moves on")
        << "c" << int(Qt::Key_Down) << none << "c" << false << "e"
        << "e" << QStringList{"e"};
    // A keypad arrow with Num Lock off carries the keypad modifier.
    QTest::newRow("keypad Down") << "a" << int(Qt::Key_Down) << int(Qt::KeypadModifier) << ""
                                 << false << "c"
                                 << "c" << QStringList{"c"};
    QTest::newRow("with Alt: nothing")
        << "a" << int(Qt::Key_Down) << int(Qt::AltModifier) << "" << false << "a"
        << "" << QStringList{};
    QTest::newRow("a failing handler ends in the error box")
        << "a" << int(Qt::Key_Down) << none << "" << true << "c"
        << "c" << QStringList{"c"};
}

void TestControls::radioArrowKeys()
{
    QFETCH(QString, start);
    QFETCH(int, key);
    QFETCH(int, modifiers);
    QFETCH(QString, checkedBefore);
    QFETCH(bool, handlerFails);
    QWidget window;
    window.resize(300, 200);
    QGroupBox group(&window);
    group.setGeometry(0, 0, 150, 200);
    QStringList clicks;
    QMap<QString, RadioButton*> buttons;
    const QList<std::pair<QString, int>> places = {
        {"a", 120}, {"b", 150}, {"c", 20}, {"d", 90}, {"e", 60}};
    for (const auto& [name, top] : places) {
        auto* button = new RadioButton(&group);
        button->setObjectName(name);
        button->setText(name);
        button->setGeometry(8, top, 100, 17);
        button->OnClick = [&clicks, &handlerFails, name](QObject*) {
            clicks << name;
            if (handlerFails)
                throw AppError(QStringLiteral("Disk full"));
        };
        buttons[name] = button;
    }
    buttons["b"]->setEnabled(false);
    buttons["d"]->hide();
    QGroupBox otherGroup(&window);
    otherGroup.setGeometry(150, 0, 150, 200);
    RadioButton elsewhere(&otherGroup);
    elsewhere.OnClick = [&clicks](QObject*) { clicks << "elsewhere"; };
    if (!checkedBefore.isEmpty()) {
        const bool fails = std::exchange(handlerFails, false);
        buttons[checkedBefore]->SetChecked(true);
        handlerFails = fails;
        clicks.clear();
    }
    window.show();
    QVERIFY(QTest::qWaitForWindowActive(&window));
    buttons[start]->setFocus();

    QTest::keyClick(buttons[start], Qt::Key(key), Qt::KeyboardModifiers(modifiers));

    QTEST(QApplication::focusWidget()->objectName(), "focused");
    QString checked;
    for (RadioButton* b : std::as_const(buttons))
        if (b->Checked())
            checked += b->objectName();
    QTEST(checked, "checked"); // one at most: the others were unchecked
    QTEST(clicks, "clicks");
    if (handlerFails)
        ExpectBoxes({ErrorBox("Disk full.")});
    else
        ExpectNoBox();
}

namespace {
// What the handlers of the main window's radio groups change.
QString RadioState()
{
    return QStringLiteral("%1 %2 %3")
        .arg(UnitKg ? "kg" : "lbs", LayoutThreeClass ? "three-class" : "two-class",
             Form1->btnload->isEnabled() ? "load" : "-");
}
} // namespace

void TestControls::radioArrowKeysInTheMainWindow_data()
{
    QTest::addColumn<QString>("start");
    QTest::addColumn<int>("key");
    QTest::addColumn<QString>("checked");
    QTest::addColumn<QString>("state");
    QTest::newRow("weight unit, Down") << "Radio_kg" << int(Qt::Key_Down) << "Radio_lbs"
                                       << "lbs three-class -";
    QTest::newRow("weight unit, Up round") << "Radio_kg" << int(Qt::Key_Up) << "Radio_lbs"
                                           << "lbs three-class -";
    QTest::newRow("cabin layout, Right") << "Radioregular" << int(Qt::Key_Right) << "Radiocharter"
                                         << "kg two-class -";
    QTest::newRow("cabin layout, Left round")
        << "Radioregular" << int(Qt::Key_Left) << "Radiocharter"
        << "kg two-class -";
    // RadioEmpty stands right of RadioFull, RadioMiddle below it: the tab order decides.
    QTest::newRow("random load, Right in tab order")
        << "RadioFull" << int(Qt::Key_Right) << "RadioMiddle"
        << "kg three-class load";
    QTest::newRow("random load, Down round") << "RadioEmpty" << int(Qt::Key_Down) << "RadioFull"
                                             << "kg three-class load";
    QTest::newRow("random load, Up round") << "RadioFull" << int(Qt::Key_Up) << "RadioEmpty"
                                           << "kg three-class load";
}

void TestControls::radioArrowKeysInTheMainWindow()
{
    QFETCH(QString, start);
    QFETCH(int, key);
    QFETCH(QString, checked);
    Form1->show();
    QVERIFY(QTest::qWaitForWindowActive(Form1));
    auto* from = Form1->findChild<RadioButton*>(start);
    QVERIFY(from);
    from->setFocus();

    QTest::keyClick(from, Qt::Key(key));

    auto* to = Form1->findChild<RadioButton*>(checked);
    QCOMPARE(QApplication::focusWidget(), to);
    for (RadioButton* b :
         from->parentWidget()->findChildren<RadioButton*>(Qt::FindDirectChildrenOnly))
        QCOMPARE(b->Checked(), b == to);
    QTEST(RadioState(), "state"); // the handler of the button reached ran
    ExpectNoBox();
}

void TestControls::strToInt_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<bool>("valid");
    QTest::addColumn<int>("value");
    QTest::newRow("plain") << "185300" << true << 185300;
    QTest::newRow("leading blanks") << "   42" << true << 42;
    QTest::newRow("minus") << "-7" << true << -7;
    QTest::newRow("plus") << "+7" << true << 7;
    QTest::newRow("largest") << "2147483647" << true << 2147483647;
    QTest::newRow("smallest") << "-2147483648" << true << int(-2147483648LL);
    QTest::newRow("one above largest") << "2147483648" << false << 0;
    QTest::newRow("one below smallest") << "-2147483649" << false << 0;
    QTest::newRow("many digits") << "99999999999999999999" << false << 0;
    QTest::newRow("empty") << "" << false << 0;
    QTest::newRow("sign only") << "-" << false << 0;
    QTest::newRow("trailing blank") << "12 " << false << 0;
    QTest::newRow("blank after sign") << "- 12" << false << 0;
    QTest::newRow("letters") << "abc" << false << 0;
    QTest::newRow("decimal point") << "1.5" << false << 0;
    QTest::newRow("digits then garbage") << "12a" << false << 0;
}

void TestControls::strToInt()
{
    QFETCH(QString, text);
    QFETCH(bool, valid);
    try {
        const int value = StrToInt(text);
        QVERIFY2(valid, "accepted a text that is not an integer");
        QTEST(value, "value");
    } catch (const AppError& e) {
        QVERIFY2(!valid, qPrintable(e.Message()));
        QCOMPARE(e.Message(), QStringLiteral("'%1' is not a valid integer value").arg(text));
    }
}

void TestControls::intToStr()
{
    QCOMPARE(IntToStr(0), QStringLiteral("0"));
    QCOMPARE(IntToStr(-120), QStringLiteral("-120"));
    QCOMPARE(IntToStr(2147483647), QStringLiteral("2147483647"));
    // The longest text of all: the sign and ten digits.
    QCOMPARE(IntToStr(std::numeric_limits<int>::min()), QStringLiteral("-2147483648"));
}

void TestControls::fullStopRule_data()
{
    QTest::addColumn<QString>("message");
    QTest::addColumn<QString>("shown");
    QTest::newRow("letter") << "Disk full"
                            << "Disk full.";
    QTest::newRow("digit") << "I/O error 5"
                           << "I/O error 5.";
    QTest::newRow("quote") << "'x' is not a valid integer value"
                           << "'x' is not a valid integer value.";
    QTest::newRow("full stop") << "Done."
                               << "Done.";
    QTest::newRow("exclamation") << "Stop!"
                                 << "Stop!";
    QTest::newRow("blank") << "Trailing "
                           << "Trailing ";
    QTest::newRow("cyrillic letter") << "Ошибка"
                                     << "Ошибка.";
}

void TestControls::fullStopRule()
{
    QFETCH(QString, message);
    RunGuarded([&] { throw AppError(message); });
    QFETCH(QString, shown);
    ExpectBoxes({ErrorBox(shown)});
}

void TestControls::labelTakesSizeOfText()
{
    QWidget parent;
    QFont font(QStringLiteral("Liberation Sans"));
    font.setPixelSize(11);
    font.setBold(true);
    parent.setFont(font);
    Label plain(&parent);
    plain.SetCaption(QStringLiteral("Cargo"));
    const QSize shortSize = plain.size();
    plain.SetCaption(QStringLiteral("Passangers' luggage weight"));
    QVERIFY(plain.width() > shortSize.width());
    QCOMPARE(plain.height(), shortSize.height());

    Label wrapped(&parent);
    wrapped.setWordWrap(true);
    wrapped.resize(96, 13);
    wrapped.SetCaption(QStringLiteral("Максимальный взлётный вес"));
    QVERIFY(wrapped.width() <= 96);                               // breaks within its width...
    QVERIFY(wrapped.height() >= 2 * QFontMetrics(font).height()); // ...and grows in height
    wrapped.SetWidth(200);
    QCOMPARE(wrapped.width(), 200); // a width alone does not refit
    wrapped.SetCaption(QStringLiteral("Всего"));
    QVERIFY(wrapped.width() < 200); // the next caption does: one short line
    QVERIFY(wrapped.height() < 2 * QFontMetrics(font).height());
}

void TestControls::editShowsEachNewText_data()
{
    QTest::addColumn<QStringList>("texts");
    QTest::addColumn<int>("width");
    QTest::newRow("digits") << QStringList{"100", "99", "255733", "255733", "-12"} << 120;
    QTest::newRow("wider than the field") << QStringList{"1234567890123", "98765432109876"} << 40;
}

// What the window shows of a field after each new text is what the field draws for it,
// from the start of the text, with nothing selected.
void TestControls::editShowsEachNewText()
{
    QFETCH(QStringList, texts);
    QFETCH(int, width);
    QWidget window;
    window.resize(width + 20, 40);
    Edit field(&window);
    field.setGeometry(10, 10, width, 21);
    window.show();
    QVERIFY(QTest::qWaitForWindowExposed(&window));
    const QRect inside = field.rect().adjusted(3, 3, -3, -3); // clear of the frame's corners
    for (qsizetype i = 0; i < texts.size(); ++i) {
        // Every other text arrives while the window holds its repaints.
        window.setUpdatesEnabled(i % 2 == 0);
        field.SetText(texts[i]);
        window.setUpdatesEnabled(true);
        QCoreApplication::processEvents(); // the repaint
        const QImage shown =
            window.screen()
                ->grabWindow(window.winId(), field.x(), field.y(), field.width(), field.height())
                .toImage()
                .convertToFormat(QImage::Format_RGB32);
        const QImage drawn = field.grab().toImage().convertToFormat(QImage::Format_RGB32);
        QCOMPARE(shown.copy(inside), drawn.copy(inside));
        QCOMPARE(field.cursorPosition(), 0);
        QVERIFY(!field.hasSelectedText());
    }
}

void TestControls::editRewriteAfterTheUser_data()
{
    QTest::addColumn<QString>("before");
    QTest::addColumn<int>("start"); // the user's caret or selection: start and length
    QTest::addColumn<int>("length");
    QTest::addColumn<QString>("after");
    QTest::addColumn<QStringList>("told");
    const QString wide = QStringLiteral("98765432109876");
    QTest::newRow("same text, as written") << "255733" << 0 << 0 << "255733" << QStringList{};
    QTest::newRow("same text, caret moved")
        << "255733" << 6 << 0 << "255733" << QStringList{"caret 0"};
    QTest::newRow("same text, selected forwards")
        << "255733" << 1 << 3 << "255733" << QStringList{"selection", "caret 0"};
    QTest::newRow("same text, selected back to the start")
        << "255733" << 4 << -4 << "255733" << QStringList{"selection"};
    QTest::newRow("same text wider than the field, caret at its end")
        << wide << 14 << 0 << wide << QStringList{"caret 0"};
    QTest::newRow("new text, as written") << "255733" << 0 << 0 << "99" << QStringList{"text 99"};
    QTest::newRow("new text, caret moved")
        << "255733" << 6 << 0 << "99" << QStringList{"text 99", "caret 0"};
    QTest::newRow("new text, selected forwards")
        << "255733" << 1 << 3 << "99" << QStringList{"text 99", "selection", "caret 0"};
    QTest::newRow("new text wider than the field")
        << "255733" << 0 << 0 << wide << QStringList{"text " + wide};
}

// Whatever the user's keys or mouse left in a field, a text written to it leaves no
// selection, the caret at the start and the start of the text in view, and a screen
// reader is told what changed.
void TestControls::editRewriteAfterTheUser()
{
    QFETCH(QString, before);
    QFETCH(int, start);
    QFETCH(int, length);
    QFETCH(QString, after);
    QFETCH(QStringList, told);
    QStringList heard; // outlives the field that tells it
    QWidget window;
    window.resize(60, 40);
    Edit field(&window);
    field.setGeometry(10, 10, 40, 21);
    window.show();
    QVERIFY(QTest::qWaitForWindowExposed(&window));
    field.SetText(before);
    if (length == 0)
        field.setCursorPosition(start);
    else
        field.setSelection(start, length);
    QCoreApplication::processEvents();                // shown as the user left it
    QCOMPARE(field.cursorPosition(), start + length); // a backward selection ends at its start

    // Qt tells a screen reader of each change to a line edit where it sends these signals:
    // the caret moved, the selection changed, the text replaced.
    QObject::connect(&field, &QLineEdit::cursorPositionChanged, &field,
                     [&](int, int to) { heard << QStringLiteral("caret %1").arg(to); });
    QObject::connect(&field, &QLineEdit::selectionChanged, &field,
                     [&] { heard << QStringLiteral("selection"); });
    QObject::connect(&field, &QLineEdit::textChanged, &field,
                     [&](const QString& text) { heard << QStringLiteral("text ") + text; });
    field.SetText(after);
    QCoreApplication::processEvents(); // the repaint

    QCOMPARE(field.text(), after);
    QCOMPARE(field.cursorPosition(), 0);
    QVERIFY(!field.hasSelectedText());
    // The caret, at the start of the text, is inside the field: the start is in view.
    const QRect caret = field.inputMethodQuery(Qt::ImCursorRectangle).toRect();
    QVERIFY2(field.rect().contains(caret.center()), qPrintable(QString::number(caret.x())));
    QCOMPARE(heard, told);
}

void TestControls::bitBtnGlyphAndDefault()
{
    QWidget window;
    window.resize(400, 200);
    BitBtn ok(&window), yes(&window), retry(&window);
    ok.SetGlyphKindName(QStringLiteral("OK"));
    yes.SetGlyphKindName(QStringLiteral("Yes"));
    retry.SetGlyphKindName(QStringLiteral("Retry"));
    retry.SetGlyphAbove(true);
    retry.SetCaption(QStringLiteral("&Report"));
    retry.setGeometry(0, 100, 113, 49);
    QVERIFY(ok.IsDefault() && yes.IsDefault() && !retry.IsDefault());
    QVERIFY(!ok.icon().isNull() && !retry.icon().isNull());

    // Above the caption: the glyph's pixels lie in the upper half, none in the caption row.
    window.show();
    const QImage image = retry.grab().toImage();
    auto coloured = [&](int y0, int y1) {
        for (int y = y0; y < y1; ++y)
            for (int x = 40; x < 73; ++x) {
                const QColor c = image.pixelColor(x, y);
                if (c.saturation() > 80)
                    return true;
            }
        return false;
    };
    QVERIFY(coloured(0, 24));
    QVERIFY(!coloured(30, 49));

    QStringList pressed;
    ok.OnClick = [&](QObject*) { pressed << "ok"; };
    yes.OnClick = [&](QObject*) { pressed << "yes"; };
    ok.setEnabled(false);
    yes.setEnabled(false);
    QVERIFY(!PressDefaultButton(nullptr, {&ok, &yes})); // both disabled: nothing
    yes.setEnabled(true);
    QVERIFY(PressDefaultButton(nullptr, {&ok, &yes}));
    ok.setEnabled(true);
    QVERIFY(PressDefaultButton(nullptr, {&ok, &yes}));
    QVERIFY(PressDefaultButton(&retry, {&ok, &yes})); // a focused button takes Enter itself
    QCOMPARE(pressed, QStringList({"yes", "ok"}));
}

// The main window's contents at 96 dpi (client area and menu bar) on screens of today,
// each with the frame its system gives a fixed-size window at that dpi.
void TestControls::startScale_data()
{
    QTest::addColumn<int>("dpi");
    QTest::addColumn<QSize>("workArea");
    QTest::addColumn<QSize>("frame");
    QTest::addColumn<double>("scale");
    // Worked out for contents of 519 x 658.
    QTest::newRow("100 %, 1920x1040: fits") << 96 << QSize(1920, 1040) << QSize(6, 29) << 1.0;
    QTest::newRow("150 %, 1920x1080 less a task bar of 72: too high, 1.46")
        << 144 << QSize(1920, 1008) << QSize(9, 45) << 1.46;
    QTest::newRow("150 %, exactly high enough: its own")
        << 144 << QSize(1920, 987 + 45) << QSize(9, 45) << 1.5;
    QTest::newRow("150 %, a pixel short: 1.49")
        << 144 << QSize(1920, 987 + 45 - 1) << QSize(9, 45) << 1.49;
    QTest::newRow("125 %, 1366x728: too high, 1.05")
        << 120 << QSize(1366, 728) << QSize(8, 37) << 1.05;
    QTest::newRow("250 %, 2560x1400: too high, 2.03")
        << 240 << QSize(2560, 1400) << QSize(14, 60) << 2.03;
    QTest::newRow("200 %, 3840x2100: fits") << 192 << QSize(3840, 2100) << QSize(12, 50) << 2.0;
    QTest::newRow("150 %, a narrow column: the width decides")
        << 144 << QSize(600, 2000) << QSize(10, 40) << 1.13;
    QTest::newRow("100 %, no frame, exactly the design") << 96 << QSize(519, 658) << QSize() << 1.0;
    QTest::newRow("100 %, 320x240: never below a half")
        << 96 << QSize(320, 240) << QSize(6, 29) << 0.5;
    QTest::newRow("150 %, free area unknown: its own") << 144 << QSize() << QSize(9, 45) << 1.5;
}

void TestControls::startScale()
{
    QFETCH(int, dpi);
    QFETCH(QSize, workArea);
    QFETCH(QSize, frame);
    const QSize design(519, 658);
    ScreenFacts screen;
    screen.workArea = QRect(QPoint(0, 40), workArea);
    screen.dpi = dpi;
    screen.frame = frame;
    const double scale = StartScale(design, screen);
    QTEST(scale, "scale");
    if (scale > 0.5 && !workArea.isEmpty()) { // what it promises: it fits, frame and all
        QVERIFY(std::ceil(design.height() * scale) + frame.height() <= workArea.height());
        QVERIFY(std::ceil(design.width() * scale) + frame.width() <= workArea.width());
    }
}

// Qt's factor is set only where the window would not fit, and never over the user's own.
void TestControls::fitScaleToScreen_data()
{
    QTest::addColumn<QByteArray>("userVariable");
    QTest::addColumn<bool>("screenKnown");
    QTest::addColumn<int>("workHeight");
    QTest::addColumn<QByteArray>("factor"); // QT_SCALE_FACTOR afterwards, "" for unset
    QTest::newRow("too high: 1.46 of 1.5")
        << QByteArray() << true << 1008 << QByteArray("0.973333");
    QTest::newRow("fits: unset") << QByteArray() << true << 1040 << QByteArray();
    QTest::newRow("no screen known: unset") << QByteArray() << false << 1008 << QByteArray();
    QTest::newRow("the user's QT_SCALE_FACTOR stands")
        << QByteArray("QT_SCALE_FACTOR") << true << 1008 << QByteArray("1.25");
    QTest::newRow("the user's QT_SCREEN_SCALE_FACTORS stands")
        << QByteArray("QT_SCREEN_SCALE_FACTORS") << true << 1008 << QByteArray();
    QTest::newRow("the user's QT_ENABLE_HIGHDPI_SCALING stands")
        << QByteArray("QT_ENABLE_HIGHDPI_SCALING") << true << 1008 << QByteArray();
}

void TestControls::fitScaleToScreen()
{
    QFETCH(QByteArray, userVariable);
    QFETCH(bool, screenKnown);
    QFETCH(int, workHeight);
    const QByteArray before = qgetenv("QT_SCALE_FACTOR");
    const bool wasSet = qEnvironmentVariableIsSet("QT_SCALE_FACTOR");
    qunsetenv("QT_SCALE_FACTOR");
    if (!userVariable.isEmpty())
        qputenv(userVariable.constData(), "1.25");
    ScreenFacts screen;
    screen.workArea = QRect(0, 0, 1920, workHeight);
    screen.dpi = 144;
    screen.frame = QSize(9, 45);
    FitScaleToScreen(QSize(519, 658),
                     screenKnown ? std::optional<ScreenFacts>(screen) : std::nullopt);
    const QByteArray after =
        qEnvironmentVariableIsSet("QT_SCALE_FACTOR") ? qgetenv("QT_SCALE_FACTOR") : QByteArray();
    if (!userVariable.isEmpty())
        qunsetenv(userVariable.constData());
    if (wasSet)
        qputenv("QT_SCALE_FACTOR", before);
    else
        qunsetenv("QT_SCALE_FACTOR");
    QTEST(after, "factor");
}

QTEST_MAIN(TestControls)
#include "tst_controls.moc"
