// SPDX-License-Identifier: GPL-3.0-or-later
#include "controls/Colors.h"
#include "controls/Guard.h"
#include "harness/AppFixture.h"
#include "harness/Widgets.h"
#include "model/Globals.h"
#include "model/SettingsFile.h"
#include "model/WeightUnits.h"
#include "pictures/Jpeg.h"
#include "platform/Paths.h"
#include "ui/Unit2.h"
#include "ui/Unit3.h"
#include "ui/form1/LoadSheet.h"
#include "ui/form1/Unit1.h"

#include <QAbstractButton>
#include <QApplication>
#include <QDialog>
#include <QFile>
#include <QFontMetrics>
#include <QGroupBox>
#include <QLabel>
#include <QScopeGuard>
#include <QScreen>
#include <QStyle>
#include <QTest>

#include <algorithm>

// The Settings window (TForm3) and the About window (TForm2), with the About picture.
class TestWindows : public AppFixture {
    Q_OBJECT
private slots:
    // Qt Test runs a function once for each row that its _data partner adds. QTEST compares with
    // the column named in its second argument, so column names are part of the contract between
    // the two.
    void design_data();
    void design();
    void windows_data();
    void windows();
    void tabOrder_data();
    void tabOrder();
    void colorsFollowTheScheme_data();
    void colorsFollowTheScheme();
    void menuShowsOneWindowCentredThenWhereItWas_data();
    void menuShowsOneWindowCentredThenWhereItWas();

    void settingsOpenWithStoredWeights_data();
    void settingsOpenWithStoredWeights();
    void settingsSliderMovesShowKilogramsAndPounds_data();
    void settingsSliderMovesShowKilogramsAndPounds();
    void settingsUnsavedMovesAreReplacedAtReopening_data();
    void settingsUnsavedMovesAreReplacedAtReopening();
    void settingsSaveTakesEffectAtNextRecalculation_data();
    void settingsSaveTakesEffectAtNextRecalculation();

    void aboutFirstFocusOnCloseButton_data();
    void aboutFirstFocusOnCloseButton();
    void aboutPictureAtItsOwnSize();
    void jpegDecodesThePicture();
    void jpegBadDataGivesEmptyPicture_data();
    void jpegBadDataGivesEmptyPicture();
};

namespace {
// A window name other than "Settings" leads to the About command, so a misspelt name in a data row
// would open the wrong window without a message.
QAction* MenuCommandOf(const QString& window)
{
    return window == u"Settings" ? Form1->Settings1 : Form1->About;
}

// Serves both to write a settings file and to compare one byte for byte, so the key order and the
// CR LF line ends are part of what is checked. The weights are in kilograms.
QByteArray SettingsContent(int person, int bag)
{
    return QStringLiteral("[Settings]\r\nperson=%1\r\nbag=%2\r\n").arg(person).arg(bag).toLatin1();
}

QByteArray AboutJpeg()
{
    // A resource that cannot be opened gives an empty array. The size checks in the picture tests
    // then fail.
    QFile file(QStringLiteral(":/about.jpg"));
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// The four fields of the Settings window, passenger row first.
QStringList SettingsFields()
{
    // Kilograms stand before pounds in each row, so the default weights read 80, 176, 20, 44.
    return {Form3->edt_person->Text(), Form3->edt_person_lbs->Text(), Form3->edt_bag->Text(),
            Form3->edt_bag_lbs->Text()};
}
} // namespace

void TestWindows::design_data()
{
    QTest::addColumn<QString>("window");
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("parent");
    QTest::addColumn<QRect>("geometry"); // a label's size is -1: it follows the font
    QTest::addColumn<QString>("caption");
    QTest::addColumn<int>("pixelSize");

    // Positions are relative to the parent named in the row, not to the window: Label1 of the
    // Settings window sits at 8,24 inside GroupBox1, which itself starts at 8,8.
    auto row = [](const char* window, const char* name, const char* parent, QRect r,
                  const char* caption, int pixelSize = 11) {
        // The window name goes into the row name because both windows have a Label1. The captions
        // contain Cyrillic letters, so they are read as UTF-8.
        QTest::addRow("%s %s", window, name) << QString(window) << QString(name) << QString(parent)
                                             << r << QString::fromUtf8(caption) << pixelSize;
    };
    // Passes -1 for width and height. design() takes the negative width as the sign to work the
    // size out from the font.
    auto label = [&](const char* window, const char* name, const char* parent, int x, int y,
                     const char* caption, int pixelSize = 11) {
        row(window, name, parent, QRect(x, y, -1, -1), caption, pixelSize);
    };
    const char* s = "Settings";
    row(s, "GroupBox1", "TForm3", {8, 8, 385, 121},
        "Вес одного пассажира и багажа для одного пассажира");
    label(s, "Label1", "GroupBox1", 8, 24, "Вес пассажира");
    label(s, "Label3", "GroupBox1", 192, 32, "Kg");
    label(s, "Label4", "GroupBox1", 232, 32, "Lbs");
    row(s, "ScrollPerson", "GroupBox1", {8, 48, 121, 17}, "");
    // The field captions are the texts shown before any settings are stored: 80 kg beside its 176
    // lb, and 20 kg beside 44 lb below.
    row(s, "edt_person", "GroupBox1", {192, 48, 33, 21}, "80");
    row(s, "edt_person_lbs", "GroupBox1", {232, 48, 33, 21}, "176");
    label(s, "Label2", "GroupBox1", 8, 72, "Багаж для одного пассажира");
    row(s, "ScrollBag", "GroupBox1", {8, 96, 121, 17}, "");
    row(s, "edt_bag", "GroupBox1", {192, 96, 33, 21}, "20");
    row(s, "edt_bag_lbs", "GroupBox1", {232, 96, 33, 21}, "44");
    row(s, "BtnSaveSettings", "GroupBox1", {272, 48, 105, 65}, "&Сохранить вес");
    row(s, "BitBtn2", "TForm3", {8, 136, 385, 33}, "&Закрыть окно");

    const char* a = "About";
    label(a, "Label1", "TForm2", 8, 8, "Kestavo Corvale", 17);
    label(a, "Label7", "TForm2", 72, 32, "Kestavo version 1.6");
    label(a, "Label3", "TForm2", 72, 48, "Author :");
    label(a, "Label4", "TForm2", 120, 48, "the Kestavo developers");
    // The control is 57 by 89 pixels and the picture 60 by 88, so three columns are cut off at the
    // right. aboutPictureAtItsOwnSize() relies on these numbers.
    row(a, "Image1", "TForm2", {8, 32, 57, 89}, "");
    row(a, "Edit1", "TForm2", {72, 72, 121, 21}, "kestavo@example.org");
    row(a, "Edit2", "TForm2", {72, 104, 121, 21}, "ICQ 000-000-000");
    row(a, "BitBtn1", "TForm2", {8, 128, 217, 33}, "&Close About");
}

void TestWindows::design()
{
    // Only the columns used more than once or outside a comparison are fetched. QTEST fetches
    // "parent" and "caption" by itself.
    QFETCH(QString, window);
    QFETCH(QString, name);
    QFETCH(QRect, geometry);
    QFETCH(int, pixelSize);
    QWidget* form = WindowNamed(window);
    // As the user first sees it.
    form->show();
    QVERIFY(QTest::qWaitForWindowExposed(form));
    // The search also goes into group boxes, so a row's name finds its widget at any depth. The
    // parent check below then tells whether it sits in the right container.
    auto* w = form->findChild<QWidget*>(name);
    QVERIFY2(w, qPrintable(name));
    QTEST(w->parentWidget()->objectName(), "parent");
    QCOMPARE(w->pos(), geometry.topLeft());
    if (geometry.width() >= 0) {
        QCOMPARE(w->size(), geometry.size());
    } else {
        // A label takes the size of its one line of text in its own face.
        const QFontMetrics fm(w->font());
        const QSize text = fm.size(Qt::TextSingleLine, CaptionOf(w));
        QCOMPARE(w->size(), QSize(text.width(), std::max(fm.height(), text.height())));
    }
    QTEST(CaptionOf(w), "caption");
    QVERIFY(w->isEnabled());
    QVERIFY(w->isVisibleTo(form));
    QCOMPARE(w->font().pixelSize(), pixelSize);
    QVERIFY(w->font().bold());
    QCOMPARE(w->font().family(), QStringLiteral("Liberation Sans"));
    // Nothing may stick out of the window or its group box (labels grow with their text).
    QVERIFY2(w->parentWidget()->rect().contains(w->geometry()),
             qPrintable(QStringLiteral("%1 ends at x=%2").arg(name).arg(w->geometry().right())));
}

void TestWindows::windows_data()
{
    QTest::addColumn<QString>("window");
    QTest::addColumn<QSize>("client");
    QTest::addColumn<QString>("title");
    QTest::addColumn<bool>("minimise");
    QTest::newRow("Settings") << "Settings" << QSize(400, 175) << "Settings" << true;
    QTest::newRow("About") << "About" << QSize(227, 167) << "About" << false;
}

void TestWindows::windows()
{
    QFETCH(QString, window);
    QFETCH(QSize, client);
    QFETCH(bool, minimise);
    QWidget* form = WindowNamed(window);
    // A top-level window that is not a QDialog gets none of a dialog's key handling, which is what
    // the Escape check further down depends on.
    QVERIFY(form->isWindow() && !qobject_cast<QDialog*>(form));
    QCOMPARE(form->size(), client);
    // Minimum and maximum equal to the current size mean that the user cannot resize the window.
    QCOMPARE(form->minimumSize(), client);
    QCOMPARE(form->maximumSize(), client);
    QTEST(form->windowTitle(), "title");
    const Qt::WindowFlags flags = form->windowFlags();
    QVERIFY(flags & Qt::WindowSystemMenuHint);
    QVERIFY(!(flags & Qt::WindowMaximizeButtonHint));
    // The flag test yields a set of flags, so it is turned into a bool before it is compared with
    // the column.
    QCOMPARE(bool(flags & Qt::WindowMinimizeButtonHint), minimise);
    QCOMPARE(form->palette().color(QPalette::Window), QApplication::palette().color(clBtnFace));

    // Escape does not close these windows: they are not dialogs.
    MenuCommandOf(window)->trigger();
    // Without an active window focusWidget() may be null, and the key click needs a widget to go
    // to.
    QVERIFY(QTest::qWaitForWindowActive(form));
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Escape);
    QVERIFY(form->isVisible());
    QVERIFY(Form1->isEnabled()); // modeless: the main window stays usable

    if (window == u"Settings") {
        // Each entry holds minimum, maximum and position. The positions 80 and 20 are the default
        // weights, as no settings file has been written here.
        const QList<std::tuple<ScrollBar*, int, int, int>> sliders = {
            {Form3->ScrollPerson, 45, 120, 80}, {Form3->ScrollBag, 1, 30, 20}};
        for (const auto& [bar, min, max, position] : sliders) {
            QCOMPARE(bar->Min(), min);
            QCOMPARE(bar->Max(), max);
            QCOMPARE(bar->Position(), position);
            QCOMPARE(bar->singleStep(), 1);
            // A page is as small as a single step, so the page keys move a weight by 1 kg, as the
            // slider rows further down expect.
            QCOMPARE(bar->pageStep(), 1);
            QCOMPARE(bar->orientation(), Qt::Horizontal);
            QCOMPARE(bar->focusPolicy(), Qt::StrongFocus); // unlike the main window's sliders
        }
        for (Edit* e :
             {Form3->edt_person, Form3->edt_person_lbs, Form3->edt_bag, Form3->edt_bag_lbs}) {
            QVERIFY(e->isReadOnly());
            QCOMPARE(e->Color(), e->palette().color(cl3DLight));
        }
        QCOMPARE(Form3->BtnSaveSettings->GlyphKind(), BitBtn::Kind::Retry);
        QVERIFY(Form3->BtnSaveSettings->GlyphAbove());
        QCOMPARE(Form3->BitBtn2->GlyphKind(), BitBtn::Kind::Ignore);
        QVERIFY(!Form3->BitBtn2->GlyphAbove());
        // Neither button is the default one, so neither is marked as the button that Enter would
        // press from elsewhere in the window.
        QVERIFY(!Form3->BtnSaveSettings->IsDefault() && !Form3->BitBtn2->IsDefault());
    } else {
        for (Edit* e : {Form2->Edit1, Form2->Edit2}) {
            QVERIFY(e->isReadOnly());
            QCOMPARE(e->Color(), e->palette().color(clScrollBar));
        }
        QCOMPARE(Form2->BitBtn1->GlyphKind(), BitBtn::Kind::Ignore);
        QVERIFY(!Form2->BitBtn1->GlyphAbove());
    }
    ExpectNoBox();
}

void TestWindows::tabOrder_data()
{
    QTest::addColumn<QString>("window");
    QTest::addColumn<QStringList>("expected");
    // The order does not follow the layout: both kilogram fields come before the save button and
    // both pound fields after it. In the About window the close button comes first although it is
    // drawn at the bottom.
    QTest::newRow("Settings") << "Settings"
                              << QStringList{"ScrollPerson", "ScrollBag",       "edt_person",
                                             "edt_bag",      "BtnSaveSettings", "edt_person_lbs",
                                             "edt_bag_lbs",  "BitBtn2"};
    QTest::newRow("About") << "About" << QStringList{"BitBtn1", "Edit1", "Edit2"};
}

void TestWindows::tabOrder()
{
    QFETCH(QString, window);
    QFETCH(QStringList, expected);
    QWidget* form = WindowNamed(window);
    // The walk starts at the first expected name, so that name has to exist in the window. The
    // comparison covers the order as well as the names, and a missing or additional stop fails it.
    QCOMPARE(TabChain(form->findChild<QWidget*>(expected.first()), form), expected);
}

void TestWindows::colorsFollowTheScheme_data()
{
    QTest::addColumn<QPalette>("scheme");
    QTest::addColumn<bool>("fieldsOnBase"); // the 3-D roles do not carry the text
    const QPalette light = QApplication::style()->standardPalette();
    QTest::newRow("light") << light << false;
    // A dark scheme as the desktops make them: every role derived from a dark face.
    QTest::newRow("dark") << QPalette(QColor(49, 54, 59), QColor(49, 54, 59)) << false;
    // A dark scheme that sets only the main roles and keeps the light 3-D defaults.
    QPalette partial = light;
    // Six roles change and the others keep their light values. White text on a light 3-D shade
    // would be hard to read, so this row expects the fields to use Base and Text.
    for (auto [role, color] : {std::pair{QPalette::Window, QColor(53, 53, 53)},
                               {QPalette::Button, QColor(53, 53, 53)},
                               {QPalette::Base, QColor(35, 35, 35)},
                               {QPalette::WindowText, QColor(Qt::white)},
                               {QPalette::Text, QColor(Qt::white)},
                               {QPalette::ButtonText, QColor(Qt::white)}})
        partial.setColor(role, color);
    QTest::newRow("dark, main roles only") << partial << true;
}

void TestWindows::colorsFollowTheScheme()
{
    QFETCH(QPalette, scheme);
    QFETCH(bool, fieldsOnBase);
    const QPalette before = QApplication::palette();
    // A failed check returns from the test at once. The guard still puts the old palette back, so
    // the tests that follow do not run under this scheme.
    const auto restore = qScopeGuard([&] { QApplication::setPalette(before); });
    // An overweight load: the take-off weight turns red.
    const auto overweight = [] {
        RunGuarded([] {
            Form1->ScrollBar4->SetPosition(Form1->ScrollBar4->Max());
            Form1->ScrollBar6->SetPosition(Form1->ScrollBar6->Max());
        });
        // Overweight is an 8-bit number, and QCOMPARE wants the same type on both sides.
        QCOMPARE(Overweight, std::uint8_t(1));
    };
    const QColor face = scheme.color(clBtnFace);
    // Reads Form1, Form2 and Form3 at each call and keeps no widget pointers, so it can be used
    // again after RestartProgram(). It must return void, because QCOMPARE leaves a function with a
    // plain return.
    const auto check = [&](const char* when) {
        for (QWidget* window :
             {Form1->centralWidget(), static_cast<QWidget*>(Form2), static_cast<QWidget*>(Form3)}) {
            const QString where = window->objectName() + u' ' + QLatin1String(when);
            // The window paints the scheme's face, not a colour of its own.
            QCOMPARE(window->grab().toImage().pixelColor(3, 3), face);
            // Captions are drawn in the scheme's text colours on that face.
            for (QWidget* w : window->findChildren<QWidget*>()) {
                // Labels, buttons and group boxes name their text role through foregroundRole(),
                // so one check covers all three kinds. The edit fields have a background of their
                // own and are checked in the next loop.
                const bool caption = qobject_cast<QLabel*>(w) ||
                                     qobject_cast<QAbstractButton*>(w) ||
                                     qobject_cast<QGroupBox*>(w);
                if (!caption || !w->isEnabled()) // a disabled one is greyed on purpose
                    continue;
                const QColor text = w->palette().color(w->foregroundRole());
                QVERIFY2(ContrastRatio(text, face) >= kReadableContrast,
                         qPrintable(w->objectName() + u' ' + where));
            }
            for (Edit* e : window->findChildren<Edit*>()) {
                const QString what = e->objectName() + u' ' + where;
                const QColor text = e->palette().color(QPalette::Text);
                QVERIFY2(ContrastRatio(e->Color(), text) >= kReadableContrast, qPrintable(what));
                // The red field has passed the contrast check just above and skips only the
                // comparison with the scheme, since its colour comes from the load.
                if (e == Form1->edt_mtow) {
                    QCOMPARE(e->Color(), clRed);
                    continue;
                }
                // Fields in the About window use another background role than those in the other
                // two windows. Both give way to Base where the scheme's 3-D roles do not suit the
                // text.
                const QPalette::ColorRole role = window == Form2 ? clScrollBar : cl3DLight;
                QCOMPARE(e->Color(), scheme.color(fieldsOnBase ? QPalette::Base : role));
                QCOMPARE(text, scheme.color(fieldsOnBase ? QPalette::Text : clWindowText));
            }
        }
    };

    // The user switches the scheme while the program runs...
    overweight();
    // The load is already overweight at this point, so the check also shows that the red field
    // keeps its colour when the palette changes.
    QApplication::setPalette(scheme);
    QCoreApplication::processEvents(); // Qt hands the new palette on to the widgets
    check("after a switch");
    // ...or starts it under that scheme.
    RestartProgram();
    // Loaded again because check() expects a red take-off field, and a restarted program has to be
    // brought into that state first.
    overweight();
    check("from the start");
    // Back to the scheme before: the fields follow again.
    QApplication::setPalette(before);
    QCoreApplication::processEvents();
    // The zero-fuel field is used because the overload does not colour it. The take-off field is
    // still red here.
    QCOMPARE(Form1->edt_zfw->Color(), before.color(cl3DLight));
    QCOMPARE(Form1->edt_zfw->palette().color(QPalette::Text), before.color(clWindowText));
    // A lighter load takes the red off in the scheme now in force.
    RunGuarded([] { Form1->ScrollBar6->SetPosition(0); });
    QCOMPARE(Overweight, std::uint8_t(0));
    QCOMPARE(Form1->edt_mtow->Color(), before.color(cl3DLight));
}

void TestWindows::menuShowsOneWindowCentredThenWhereItWas_data()
{
    QTest::addColumn<QString>("window");
    QTest::newRow("Settings") << "Settings";
    QTest::newRow("About") << "About";
}

void TestWindows::menuShowsOneWindowCentredThenWhereItWas()
{
    QFETCH(QString, window);
    QWidget* form = WindowNamed(window);
    QAction* command = MenuCommandOf(window);
    QVERIFY(!form->isVisible());

    command->trigger();
    QVERIFY(form->isVisible());
    // The available area leaves out task bars and panels. The tolerance of 2 is the sum of both
    // axes and absorbs the rounding when an odd remainder is halved.
    const QPoint centre = QGuiApplication::primaryScreen()->availableGeometry().center();
    QVERIFY2((form->geometry().center() - centre).manhattanLength() <= 2,
             qPrintable(QStringLiteral("window centre %1,%2")
                            .arg(form->geometry().center().x())
                            .arg(form->geometry().center().y())));

    command->trigger(); // while open: still one window, brought to the front
    QVERIFY(form->isVisible());
    int shown = 0;
    // Counts the visible top-level windows of the same class, so a second copy made by the second
    // trigger would give 2.
    for (QWidget* w : QApplication::topLevelWidgets())
        shown += w->isVisible() && w->metaObject() == form->metaObject();
    QCOMPARE(shown, 1);

    // A spot far from the centre, so that centring the window again at the next opening would be
    // noticed.
    const QPoint moved(31, 47);
    form->move(moved);
    form->close(); // close box, system menu, Alt+F4: only hides
    QVERIFY(!form->isVisible());
    command->trigger();
    QVERIFY(form->isVisible());
    QCOMPARE(form->pos(), moved);
    ExpectNoBox();
}

void TestWindows::settingsOpenWithStoredWeights_data()
{
    QTest::addColumn<QByteArray>("stored"); // null: no settings file
    QTest::addColumn<bool>("pounds");       // the main window's unit
    QTest::addColumn<QStringList>("fields");
    QTest::addColumn<int>("changes"); // change handler runs while opening
    QTest::addColumn<int>("person");  // PersonWeight and BagWeight afterwards: as stored
    QTest::addColumn<int>("bag");
    QTest::addColumn<QByteArray>("saved");

    // A handler runs only when a slider really moves from its starting 80 or 20. Stored 95 and 25
    // make two runs, while -5 and 20 make one, as only the passenger slider moves, to its limit of
    // 45.
    auto row = [](const char* name, const QByteArray& stored, bool pounds, QStringList fields,
                  int changes, int person, int bag, const QByteArray& saved) {
        QTest::newRow(name) << stored << pounds << fields << changes << person << bag << saved;
    };
    const QStringList defaults = {"80", "176", "20", "44"};
    row("stored 95 and 25", SettingsContent(95, 25), false, {"95", "209", "25", "55"}, 2, 95, 25,
        SettingsContent(95, 25));
    row("main window in pounds: still kilograms", SettingsContent(95, 25), true,
        {"95", "209", "25", "55"}, 2, 95, 25, SettingsContent(95, 25));
    row("no file: the defaults, no handler runs", QByteArray(), false, defaults, 0, 80, 20,
        SettingsContent(80, 20));
    row("80 and 20 stored: no handler runs", SettingsContent(80, 20), false, defaults, 0, 80, 20,
        SettingsContent(80, 20));
    // Shows the three places apart: the file and PersonWeight keep 150, the slider stops at 120,
    // and 120 reaches the file only when the user saves.
    row("passenger above the range shows the limit", SettingsContent(150, 25), false,
        {"120", "264", "25", "55"}, 2, 150, 25, SettingsContent(120, 25));
    row("negative passenger shows the lower limit", SettingsContent(-5, 20), false,
        {"45", "99", "20", "44"}, 1, -5, 20, SettingsContent(45, 20));
    row("baggage above the range shows the limit", SettingsContent(95, 31), false,
        {"95", "209", "30", "66"}, 2, 95, 31, SettingsContent(95, 30));
    // A zero in either weight discards both, so the stored 95 is lost too. A negative weight is
    // not treated this way, as the row with -5 shows.
    row("one zero resets both", SettingsContent(95, 0), false, defaults, 0, 80, 20,
        SettingsContent(80, 20));
}

void TestWindows::settingsOpenWithStoredWeights()
{
    QFETCH(QByteArray, stored);
    QFETCH(bool, pounds);
    QFETCH(int, changes);
    // A null array stands for no file at all.
    if (!stored.isNull())
        WriteSettings(stored);
    if (pounds) {
        // The unit flags are set directly and not through the radio button, so the main window
        // converts nothing and its fields can be compared before and after. The two flags must
        // stay opposite.
        UnitKg = 0;
        UnitLbs = 1;
    }
    int runs = 0;
    for (ScrollBar* bar : {Form3->ScrollPerson, Form3->ScrollBag}) {
        // Wraps the handler so that it still does its work while being counted. The old handler is
        // copied into the lambda before the assignment replaces it; a reference to bar->OnChange
        // would make the wrapper call itself.
        bar->OnChange = [&runs, handler = bar->OnChange](QObject* s) {
            ++runs;
            handler(s);
        };
    }
    const QStringList mainFields = {Form1->edt_pax_weight->Text(), Form1->edt_mtow->Text()};

    Form1->Settings1->trigger();
    QVERIFY(Form3->isVisible());
    QTEST(SettingsFields(), "fields");
    QCOMPARE(runs, changes);
    // The file and the load sheet keep what is stored until the user saves.
    QCOMPARE(ReadFile(SettingsFilePath()), stored);
    // Checked apart from the content because a null array compares equal to an empty one, so an
    // empty file created by mistake would pass the line before.
    QCOMPARE(QFile::exists(SettingsFilePath()), !stored.isNull()); // opening creates nothing
    QCOMPARE(QStringList({Form1->edt_pax_weight->Text(), Form1->edt_mtow->Text()}), mainFields);
    QTEST(PersonWeight, "person"); // kilograms as stored: neither clamped nor converted
    QTEST(BagWeight, "bag");

    // Saving takes the weights from the sliders, so a stored value outside the range is replaced
    // by the limit on display.
    QTest::mouseClick(Form3->BtnSaveSettings, Qt::LeftButton);
    ExpectBoxes({InfoBox(QStringLiteral("Настройки сохранены"))});
    QTEST(ReadFile(SettingsFilePath()), "saved");
    QVERIFY(Form3->isVisible()); // saving does not close the window
}

void TestWindows::settingsSliderMovesShowKilogramsAndPounds_data()
{
    QTest::addColumn<QString>("slider");
    QTest::addColumn<int>("key");
    QTest::addColumn<QStringList>("fields");
    auto row = [](const char* name, const char* slider, Qt::Key key, QStringList fields) {
        QTest::newRow(name) << QString(slider) << int(key) << fields;
    };
    row("passenger to its left end", "ScrollPerson", Qt::Key_Home, {"45", "99", "20", "44"});
    row("passenger to its right end", "ScrollPerson", Qt::Key_End, {"120", "264", "20", "44"});
    row("passenger one step right", "ScrollPerson", Qt::Key_Right, {"81", "178", "20", "44"});
    row("baggage to its left end", "ScrollBag", Qt::Key_Home, {"80", "176", "1", "2"});
    row("baggage to its right end", "ScrollBag", Qt::Key_End, {"80", "176", "30", "66"});
    row("baggage one step left", "ScrollBag", Qt::Key_Left, {"80", "176", "19", "42"});
    // Up and Page Up lower the value, Down and Page Down raise it: 80 goes to 79 kg, which shows
    // as 174 lb.
    row("passenger one step up", "ScrollPerson", Qt::Key_Up, {"79", "174", "20", "44"});
    row("baggage one step down", "ScrollBag", Qt::Key_Down, {"80", "176", "21", "46"});
    row("baggage one page down", "ScrollBag", Qt::Key_PageDown, {"80", "176", "21", "46"});
    row("passenger one page up", "ScrollPerson", Qt::Key_PageUp, {"79", "174", "20", "44"});
}

void TestWindows::settingsSliderMovesShowKilogramsAndPounds()
{
    QFETCH(QString, slider);
    QFETCH(int, key);
    Form1->Settings1->trigger();
    // Keyboard focus needs an active window, so the wait comes before setFocus().
    QVERIFY(QTest::qWaitForWindowActive(Form3));
    auto* bar = Form3->findChild<ScrollBar*>(slider);
    bar->setFocus(); // a tab stop: the keyboard moves it
    QTest::keyClick(bar, Qt::Key(key));
    QTEST(SettingsFields(), "fields");
    // A move touches neither the file nor the globals.
    QVERIFY(!QFile::exists(SettingsFilePath()));
    QCOMPARE(PersonWeight, 80);
    QCOMPARE(BagWeight, 20);
    ExpectNoBox();
}

void TestWindows::settingsUnsavedMovesAreReplacedAtReopening_data()
{
    QTest::addColumn<QString>("how");
    QTest::newRow("closed by its button") << "button";
    QTest::newRow("closed by the close box") << "close";
    QTest::newRow("reopened while still open") << "open";
}

void TestWindows::settingsUnsavedMovesAreReplacedAtReopening()
{
    QFETCH(QString, how);
    WriteSettings(SettingsContent(95, 25));
    Form1->Settings1->trigger();
    // 110 and 5 differ from the stored 95 and 25 and from the defaults 80 and 20, so the fields
    // show which source they were filled from.
    Form3->ScrollPerson->setValue(110); // as a drag of the thumb
    Form3->ScrollBag->setValue(5);
    const QStringList moved = {"110", "242", "5", "11"};
    QCOMPARE(SettingsFields(), moved);

    if (how == u"button")
        QTest::mouseClick(Form3->BitBtn2, Qt::LeftButton);
    else if (how == u"close")
        Form3->close();
    // For "open" nothing is closed, and the second trigger below meets a visible window. It must
    // reload the stored weights all the same.
    if (how != u"open") {
        QVERIFY(!Form3->isVisible());
        QCOMPARE(SettingsFields(), moved); // hidden, it keeps its state
    }
    QCOMPARE(ReadFile(SettingsFilePath()), SettingsContent(95, 25));
    // Recalculating takes the weights from the file, so PersonWeight becomes 95 and the 110 on the
    // slider has no effect.
    Recalculate();
    QCOMPARE(PersonWeight, 95);

    Form1->Settings1->trigger();
    QVERIFY(Form3->isVisible());
    QCOMPARE(SettingsFields(), QStringList({"95", "209", "25", "55"}));
    ExpectNoBox();
}

void TestWindows::settingsSaveTakesEffectAtNextRecalculation_data()
{
    QTest::addColumn<bool>("pounds");
    QTest::addColumn<bool>("russian");
    QTest::addColumn<QString>("before"); // passenger weight of 10 passengers
    QTest::addColumn<QString>("after");
    QTest::addColumn<QString>("box");
    // Ten passengers at 80 kg make 800. In pounds the weight of one passenger is converted and
    // rounded first: 95 kg is 209 lb, so ten make 2090, while converting 950 kg as a whole would
    // give 2093.
    QTest::newRow("kilograms, Russian") << false << true << "800"
                                        << "950"
                                        << "Настройки сохранены";
    QTest::newRow("pounds, English") << true << false << "1760"
                                     << "2090"
                                     << "The Settings are saved";
}

void TestWindows::settingsSaveTakesEffectAtNextRecalculation()
{
    QFETCH(bool, pounds);
    QFETCH(bool, russian);
    QFETCH(QString, box);
    UnitKg = pounds ? 0 : 1;
    UnitLbs = pounds ? 1 : 0;
    LangRussian = russian ? 1 : 0;
    LangEnglish = russian ? 0 : 1;
    // Ten economy passengers are the whole load, so the passenger weight field is ten times the
    // weight of one.
    Form1->edt_econom->SetText(QStringLiteral("10"));
    Recalculate();
    QTEST(Form1->edt_pax_weight->Text(), "before");

    Form1->Settings1->trigger();
    Form3->ScrollPerson->setValue(95);
    Form3->ScrollBag->setValue(12);
    QTest::mouseClick(Form3->BtnSaveSettings, Qt::LeftButton);
    ExpectBoxes({InfoBox(box)}); // exactly one box, in the interface language
    QCOMPARE(ReadFile(SettingsFilePath()), SettingsContent(95, 12)); // kilograms, always
    // Saving recalculates nothing and leaves the globals alone.
    QTEST(Form1->edt_pax_weight->Text(), "before");
    // Holds in pounds too: opening the window loads the weights in kilograms, so the 176 from the
    // earlier recalculation has already been replaced by 80.
    QCOMPARE(PersonWeight, 80);
    QCOMPARE(BagWeight, 20);

    Recalculate();
    QTEST(Form1->edt_pax_weight->Text(), "after");
    // The recalculation reads the new file and converts it to the unit in force: 12 kg stays 12 or
    // becomes 26 lb.
    QCOMPARE(BagWeight, pounds ? KgToLbs(12) : 12);
}

void TestWindows::aboutFirstFocusOnCloseButton_data()
{
    QTest::addColumn<int>("key");
    QTest::newRow("Enter") << int(Qt::Key_Return);
    QTest::newRow("keypad Enter") << int(Qt::Key_Enter);
    QTest::newRow("space bar") << int(Qt::Key_Space);
}

void TestWindows::aboutFirstFocusOnCloseButton()
{
    QFETCH(int, key);
    Form1->show();
    // The main window is active first, so the focus checked below comes from opening the About
    // window.
    QVERIFY(QTest::qWaitForWindowActive(Form1));
    Form1->About->trigger();
    QVERIFY(QTest::qWaitForWindowActive(Form2));
    QCOMPARE(QApplication::focusWidget(), Form2->BitBtn1);
    // The Enter key of the number pad arrives with the keypad modifier, so the click is sent in
    // the same form.
    QTest::keyClick(Form2->BitBtn1, Qt::Key(key),
                    key == Qt::Key_Enter ? Qt::KeypadModifier : Qt::NoModifier);
    QVERIFY(!Form2->isVisible());

    // Enter on a field presses nothing: the window has no default button.
    Form1->About->trigger();
    QVERIFY(QTest::qWaitForWindowActive(Form2));
    Form2->Edit1->setFocus();
    QTest::keyClick(Form2->Edit1, Qt::Key_Return);
    QVERIFY(Form2->isVisible());
    ExpectNoBox();
}

// Decoded when the window is first shown, and then right at once.
void TestWindows::aboutPictureAtItsOwnSize()
{
    const QImage picture = AboutPicture();
    QCOMPARE(picture.size(), QSize(60, 88));
    QVERIFY(Form2->Image1->pixmap().isNull()); // hidden since start-up: not decoded
    Form1->About->trigger();
    QVERIFY(QTest::qWaitForWindowExposed(Form2));
    const QPixmap shown = Form2->Image1->pixmap();
    QCOMPARE(shown.size(), QSize(60, 88));
    QVERIFY(!Form2->Image1->hasScaledContents());

    // What the control shows is the picture from its top left corner, pixel for pixel,
    // without its three rightmost columns.
    const QImage drawn = Form2->Image1->grab().toImage();
    QCOMPARE(drawn.size(), QSize(57, 89));
    // Compares the 57 columns that fit and the 88 rows the picture has; the control's last row
    // lies below the picture. pixel() gives both colours in one form, so the two image formats may
    // differ.
    for (int y = 0; y < 88; ++y)
        for (int x = 0; x < 57; ++x)
            QCOMPARE(drawn.pixel(x, y), picture.pixel(x, y));
}

void TestWindows::jpegDecodesThePicture()
{
    const QImage image = DecodeJpeg(AboutJpeg());
    QCOMPARE(image.size(), QSize(60, 88));
    QCOMPARE(image.format(), QImage::Format_RGB888);
    // Adds up the differences of red, green and blue and allows 36 in all, for instance 12 in
    // each. Decoders round a little differently, so exact colours would be too strict.
    auto near = [&](int x, int y, QColor expected) {
        const QColor c = image.pixelColor(x, y);
        const int d = std::abs(c.red() - expected.red()) + std::abs(c.green() - expected.green()) +
                      std::abs(c.blue() - expected.blue());
        QVERIFY2(d <= 36, qPrintable(QStringLiteral("(%1,%2) is %3").arg(x).arg(y).arg(c.name())));
    };
    near(3, 2, QColor(173, 208, 245));           // sky at the top
    near(28, 30, QColor(245, 246, 248));         // fuselage
    near(40, 41, QColor(150, 155, 165));         // right engine
    near(58, 44, QColor(132, 175, 228));         // the cut-off columns hold sky only
    const QColor fin = image.pixelColor(28, 74); // thin, and blurred by the colour subsampling
    // Only the dominance of red is checked here, by more than 60 over green and over blue, because
    // blurring shifts the exact shade.
    QVERIFY2(fin.red() > fin.green() + 60 && fin.red() > fin.blue() + 60, qPrintable(fin.name()));
}

void TestWindows::jpegBadDataGivesEmptyPicture_data()
{
    const QByteArray good = AboutJpeg();
    // Also catches a resource that failed to load, and makes certain that the cut at 100 bytes
    // removes most of the data.
    QVERIFY(good.size() > 600);
    QTest::addColumn<QByteArray>("data");
    QTest::newRow("empty") << QByteArray();
    QTest::newRow("garbage") << QByteArray("not a picture at all, just some text").repeated(20);
    QTest::newRow("start marker only") << good.left(2);
    QTest::newRow("cut inside the header") << good.left(100);
    QTest::newRow("cut in the middle of the image data") << good.left(good.size() / 2);
    // Only the two bytes of the end marker are gone, yet the result must still be empty and not a
    // picture that looks complete.
    QTest::newRow("end marker missing") << good.left(good.size() - 2);
    QByteArray huge = good;
    // Finds the frame header of a baseline JPEG. Two length bytes and one precision byte follow
    // the marker, so the height starts at offset 5 and the width at offset 7, high byte first.
    const qsizetype sof = huge.indexOf("\xFF\xC0");
    QVERIFY(sof > 0);
    // Changing only the high bytes turns a height of 88 into 65368 and a width of 60 into 65340,
    // while the rest of the data stays valid.
    huge[sof + 5] = char(0xFF); // height and width above 65 000 each
    huge[sof + 7] = char(0xFF);
    QTest::newRow("header claiming a huge picture") << huge;
}

void TestWindows::jpegBadDataGivesEmptyPicture()
{
    QFETCH(QByteArray, data);
    // A null image is the only sign of failure, so a partly decoded picture does not pass.
    QVERIFY(DecodeJpeg(data).isNull());
}

// The macro supplies main() with a QApplication, which the widgets need. The class is declared in
// a .cpp file, so its moc output has to be included after it.
QTEST_MAIN(TestWindows)
#include "tst_windows.moc"
