// SPDX-License-Identifier: GPL-3.0-or-later
#include "controls/Accessibility.h"
#include "controls/Glyphs.h"
#include "harness/AppFixture.h"
#include "harness/Widgets.h"
#include "model/Globals.h"
#include "ui/Startup.h"
#include "ui/Unit2.h"
#include "ui/Unit3.h"
#include "ui/form1/Unit1.h"

#include <QAbstractSlider>
#include <QAccessible>
#include <QApplication>
#include <QTest>
#include <algorithm>

// What the desktop is told about the windows: the names a screen reader speaks, in the
// current language; radio buttons that are radio buttons and act through a click; glyphs
// that stay sharp on a scaled screen. The same seen over the real accessibility bus:
// tst_atspi.py.
class TestDesktop : public AppFixture {
    Q_OBJECT
private slots:
    void names_data();
    void names();
    void everyControlIsNamed_data();
    void everyControlIsNamed();
    void radioButtons();
    void radioActionIsTheUsersClick_data();
    void radioActionIsTheUsersClick();
    void spokenCaption_data();
    void spokenCaption();
    void glyphsPaintedForScaledScreens();
    void windowIconAtEverySize();
};

namespace {
QAccessibleInterface* Accessible(QWidget* w)
{
    return QAccessible::queryAccessibleInterface(w);
}

QString NameOf(QWidget* w)
{
    QAccessibleInterface* iface = Accessible(w);
    return iface ? iface->text(QAccessible::Name) : QString();
}

} // namespace

void TestDesktop::names_data()
{
    QTest::addColumn<QString>("window");
    QTest::addColumn<QString>("control");
    QTest::addColumn<QString>("atStart");
    QTest::addColumn<QString>("english");
    QTest::addColumn<QString>("russian"); // after the Russian switch, where it differs
    auto row = [](const char* window, const char* control, const char* start, const char* english,
                  const char* russian = nullptr) {
        QTest::addRow("%s %s", window, control)
            << QString(window) << QString(control) << QString::fromUtf8(start)
            << QString::fromUtf8(english) << QString::fromUtf8(russian ? russian : start);
    };
    // A field and the slider beside it are named by the label above them...
    row("main", "edt_first", "Первый класс", "First Class");
    row("main", "ScrollBar1", "Первый класс", "First Class");
    row("main", "edt_buisness", "Бизнес класс", "Business Class", "Бизнесс класс");
    row("main", "ScrollBar2", "Бизнес класс", "Business Class", "Бизнесс класс");
    row("main", "edt_econom", "Эконом класс", "Economy Class");
    row("main", "ScrollBar3", "Эконом класс", "Economy Class");
    row("main", "edt_bag", "Багаж пассажирский", "Passangers luggage");
    row("main", "ScrollBar5", "Багаж пассажирский", "Passangers luggage");
    row("main", "edt_cargo", "Груз", "Cargo");
    row("main", "ScrollBar4", "Груз", "Cargo");
    // ...or, without one, by their group box.
    row("main", "edt_fuel", "Топливо", "Fuel");
    row("main", "ScrollBar6", "Топливо", "Fuel");
    row("main", "edt_zfw", "ZFW", "ZFW");
    // A result is named by the label on its row.
    row("main", "edt_pax", "Всего пассажиров", "Total amount of passanngers");
    row("main", "edt_pax_weight", "Вес пассажиров", "Passangers Weight");
    row("main", "edt_pax_cargo", "Вес багажа пассажиров", "Passangers' luggage weight");
    row("main", "edt_cargo_ves", "Вес груза", "Cargo");
    row("main", "edt_fuel_ves", "Вес топлива", "Fuel quantity");
    row("main", "edt_weight", "Загрузка", "Payload");
    row("main", "edt_mtow", "Взлетный вес", "TOW", "Взлётный вес");
    row("main", "edt", "Максимальный взлётный вес", "MTOW");
    // A Settings field by its row and its unit column; the caption's trailing blank unsaid.
    row("settings", "ScrollPerson", "Вес пассажира", "One passanger weight");
    row("settings", "edt_person", "Вес пассажира, Kg", "One passanger weight, Kg");
    row("settings", "edt_person_lbs", "Вес пассажира, Lbs", "One passanger weight, Lbs");
    row("settings", "ScrollBag", "Багаж для одного пассажира", "Luggage for one passanger");
    row("settings", "edt_bag", "Багаж для одного пассажира, Kg", "Luggage for one passanger, Kg");
    row("settings", "edt_bag_lbs", "Багаж для одного пассажира, Lbs",
        "Luggage for one passanger, Lbs");
    row("about", "Edit1", "E-mail", "E-mail");
    row("about", "Edit2", "Messenger", "Messenger");
    // Buttons speak their caption without the accelerator's "&".
    row("main", "BitBtn2", "Выход из программы", "Exit");
    row("settings", "BtnSaveSettings", "Сохранить вес", "Save weights");
}

void TestDesktop::names()
{
    QFETCH(QString, window);
    QFETCH(QString, control);
    QWidget* w = WindowNamed(window)->findChild<QWidget*>(control);
    QVERIFY(w);
    QTEST(NameOf(w), "atStart");
    ChooseLanguage(true);
    QTEST(NameOf(w), "english");
    ChooseLanguage(false);
    QTEST(NameOf(w), "russian");
}

void TestDesktop::everyControlIsNamed_data()
{
    QTest::addColumn<bool>("english");
    QTest::newRow("Russian") << false;
    QTest::newRow("English") << true;
}

void TestDesktop::everyControlIsNamed()
{
    QFETCH(bool, english);
    if (english)
        ChooseLanguage(true);
    // Whatever takes input or shows a value: a nameless one is a riddle to a screen reader.
    QStringList nameless;
    for (QWidget* window : {static_cast<QWidget*>(Form1), static_cast<QWidget*>(Form2),
                            static_cast<QWidget*>(Form3)}) {
        for (QWidget* w : window->findChildren<QWidget*>()) {
            const bool control = qobject_cast<QAbstractButton*>(w) ||
                                 qobject_cast<QAbstractSlider*>(w) || qobject_cast<QLineEdit*>(w) ||
                                 (w->focusPolicy() & Qt::TabFocus);
            if (control && w->isVisibleTo(window) && NameOf(w).trimmed().isEmpty())
                nameless << window->objectName() + u'.' + w->objectName();
        }
    }
    QVERIFY2(nameless.isEmpty(), qPrintable(nameless.join(u", ")));

    // A value field gives its value as its text.
    QAccessibleInterface* zfw = Accessible(Form1->edt_zfw);
    QCOMPARE(zfw->text(QAccessible::Value), QStringLiteral("82000"));
    QVERIFY(zfw->state().readOnly);
}

void TestDesktop::radioButtons()
{
    const QList<RadioButton*> all = Form1->findChildren<RadioButton*>();
    QCOMPARE(all.size(), 7);
    for (RadioButton* b : all) {
        QAccessibleInterface* iface = Accessible(b);
        QVERIFY(iface);
        QCOMPARE(iface->role(), QAccessible::RadioButton);
        QVERIFY(iface->state().checkable);
        QCOMPARE(bool(iface->state().checked), b->isChecked());
        QCOMPARE(iface->text(QAccessible::Name), b->text().simplified());
    }
    Form1->Radio_lbs->SetChecked(true);
    QVERIFY(Accessible(Form1->Radio_lbs)->state().checked);
    QVERIFY(!Accessible(Form1->Radio_kg)->state().checked);
}

void TestDesktop::radioActionIsTheUsersClick_data()
{
    QTest::addColumn<QString>("button");
    QTest::addColumn<bool>("spaceBar"); // else the accessible action
    QTest::addColumn<QString>("zfw");
    QTest::addColumn<bool>("twoClass");
    QTest::newRow("pounds by action") << "Radio_lbs" << false << "180000" << false;
    QTest::newRow("pounds by space bar") << "Radio_lbs" << true << "180000" << false;
    QTest::newRow("two-class cabin by action") << "Radiocharter" << false << "82000" << true;
    QTest::newRow("kilograms again: nothing") << "Radio_kg" << false << "82000" << false;
}

void TestDesktop::radioActionIsTheUsersClick()
{
    QFETCH(QString, button);
    QFETCH(bool, spaceBar);
    auto* b = Form1->findChild<RadioButton*>(button);
    QVERIFY(b);
    if (spaceBar) {
        Form1->show();
        QVERIFY(QTest::qWaitForWindowActive(Form1));
        b->setFocus();
        QTest::keyClick(b, Qt::Key_Space);
    } else {
        QAccessibleActionInterface* action = Accessible(b)->actionInterface();
        QVERIFY(action);
        QVERIFY(action->actionNames().contains(QAccessibleActionInterface::toggleAction()));
        action->doAction(QAccessibleActionInterface::toggleAction());
    }
    // The handler ran: its sibling is unchecked and the load sheet followed.
    QVERIFY(b->isChecked());
    for (RadioButton* sibling :
         b->parentWidget()->findChildren<RadioButton*>(Qt::FindDirectChildrenOnly))
        QCOMPARE(sibling->isChecked(), sibling == b);
    QTEST(Form1->edt_zfw->Text(), "zfw");
    QTEST(LayoutTwoClass == 1, "twoClass");
    ExpectNoBox();
}

void TestDesktop::spokenCaption_data()
{
    QTest::addColumn<QString>("caption");
    QTest::addColumn<QString>("spoken");
    QTest::newRow("accelerator") << "&Выход из программы"
                                 << "Выход из программы";
    QTest::newRow("inside a word") << "С&охранить AirCraft.cfg"
                                   << "Сохранить AirCraft.cfg";
    QTest::newRow("a real ampersand") << "Fuel && cargo"
                                      << "Fuel & cargo";
    QTest::newRow("trailing blank") << "Вес пассажира "
                                    << "Вес пассажира";
    QTest::newRow("lone ampersand at the end") << "Load&"
                                               << "Load";
    QTest::newRow("empty") << ""
                           << "";
}

void TestDesktop::spokenCaption()
{
    QFETCH(QString, caption);
    QTEST(SpokenCaption(caption), "spoken");
}

void TestDesktop::glyphsPaintedForScaledScreens()
{
    // On a screen scaled by 2 a glyph comes painted at 36 pixels; an icon holding only the
    // 18-pixel picture gives that one, which the button then blows up blurred.
    for (const QIcon& glyph : {OkGlyph(), RetryGlyph(), IgnoreGlyph(), YesGlyph()}) {
        QCOMPARE(glyph.pixmap(QSize(18, 18), 1.0).size(), QSize(18, 18));
        for (const QIcon::Mode mode : {QIcon::Normal, QIcon::Disabled}) {
            const QPixmap scaled = glyph.pixmap(QSize(18, 18), 2.0, mode);
            QCOMPARE(scaled.size(), QSize(36, 36));
            QCOMPARE(scaled.devicePixelRatio(), 2.0);
        }
    }
}

void TestDesktop::windowIconAtEverySize()
{
    // Every window carries the icon theme's sizes, each drawn from a vector picture: a task
    // switcher asking for 256 pixels gets them sharp, not a small picture blown up.
    const QList<int> sizes = {16, 24, 32, 48, 64, 128, 256};
    // They take it once the main window's first frame is out, which needs no icon.
    ShowMainForm();
    QVERIFY(QTest::qWaitForWindowExposed(Form1));
    QTRY_VERIFY(!QApplication::windowIcon().isNull());
    for (QWidget* window : {static_cast<QWidget*>(Form1), static_cast<QWidget*>(Form2),
                            static_cast<QWidget*>(Form3)}) {
        const QIcon icon = window->windowIcon();
        QList<int> available;
        for (const QSize& size : icon.availableSizes()) {
            QCOMPARE(size.height(), size.width());
            available.append(size.width());
        }
        std::sort(available.begin(), available.end());
        QCOMPARE(available, sizes);
        // The picture itself: the gold beam across the middle, nothing in the corner.
        const QImage large = icon.pixmap(QSize(256, 256), 1.0).toImage();
        QCOMPARE(large.size(), QSize(256, 256));
        QCOMPARE(qAlpha(large.pixel(128, 154)), 255);
        QVERIFY(qRed(large.pixel(128, 154)) > qBlue(large.pixel(128, 154)));
        QCOMPARE(qAlpha(large.pixel(0, 255)), 0);
        // The title bar's and task bar's sizes have pictures of their own, on their pixel
        // grid: the beam's rows are whole pixels of one opaque colour, not blurred edges.
        for (const auto& [size, rows] :
             {std::pair{16, QList<int>{10, 11}}, std::pair{24, QList<int>{15, 16, 17}}}) {
            const QImage small = icon.pixmap(QSize(size, size), 1.0).toImage();
            QCOMPARE(small.size(), QSize(size, size));
            const QRgb beam = small.pixel(0, rows.constFirst());
            QCOMPARE(qAlpha(beam), 255);
            for (const int y : rows) {
                for (int x = 0; x < size; ++x)
                    QCOMPARE(small.pixel(x, y), beam);
            }
        }
    }
}

QTEST_MAIN(TestDesktop)
#include "tst_desktop.moc"
