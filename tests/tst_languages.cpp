// SPDX-License-Identifier: GPL-3.0-or-later
#include "harness/AppFixture.h"
#include "harness/Widgets.h"
#include "model/Globals.h"
#include "ui/Unit2.h"
#include "ui/Unit3.h"
#include "ui/form1/Languages.h"
#include "ui/form1/Unit1.h"

#include <QDialogButtonBox>
#include <QFile>
#include <QGroupBox>
#include <QLibraryInfo>
#include <QLocale>
#include <QPushButton>
#include <QTest>

class TestLanguages : public AppFixture {
    Q_OBJECT
private slots:
    void captions_data();
    void captions();
    void geometry_data();
    void geometry();
    void switchesAreRepeatable();
    void resultsCaptionFollowsUnitAndLanguage();
    void whatTheSwitchLeavesAlone();
    void menuCommandsSwitch();
    void qtTextsSpeakTheDesktopsLanguage_data();
    void qtTextsSpeakTheDesktopsLanguage();
    void qtWidgetsRetranslateOursKeepTheirTexts();
};

namespace {
QWidget* Find(const QString& window, const QString& name)
{
    return WindowNamed(window)->findChild<QWidget*>(name);
}

} // namespace

void TestLanguages::captions_data()
{
    QTest::addColumn<QString>("window");
    QTest::addColumn<QString>("control");
    QTest::addColumn<QString>("english");
    QTest::addColumn<QString>("russian");
    auto row = [](const char* window, const char* control, const char* english,
                  const char* russian) {
        QTest::newRow(qPrintable(QStringLiteral("%1.%2").arg(window, control)))
            << QString(window) << QString(control) << QString::fromUtf8(english)
            << QString::fromUtf8(russian);
    };
    row("main", "Radioregular", "Three-class cabin", "Трёхклассная компоновка");
    row("main", "Radiocharter", "Two-class cabin", "Двухклассная компоновка");
    row("main", "GroupBox6", "Random Load", "Произвольная загрузка");
    row("main", "RadioFull", "Full Load", "Почти полный борт");
    row("main", "RadioMiddle", "Middle Load", "Средняя загрузка ");
    row("main", "RadioEmpty", "Half Empty Load", "Полупустой борт");
    row("main", "btnload", "Load", "Загрузить");
    row("main", "Btn_open", "Open AirCraft.cfg", "Открыть AirCraft.cfg");
    row("settings", "BitBtn2", "Close Settings", "Закрыть окно");
    row("settings", "BtnSaveSettings", "Save weights", "Сохранить вес");
    row("settings", "Label1", "One passanger weight", "Вес пассажира ");
    row("settings", "Label2", "Luggage for one passanger", "Багаж для одного пассажира");
    row("settings", "GroupBox1", "Weights for passanger and his luggage",
        "Вес одного пассажира и багажа для одного пассажира");
    row("main", "GroupBox7", "Weight Unit", "Мера весов");
    row("main", "Radio_kg", "Kg", "Кг");
    row("main", "GroupBox1", "Passangers", "Пассажиры");
    row("main", "Label1", "First Class", "Первый класс");
    row("main", "Label2", "Business Class", "Бизнесс класс");
    row("main", "Label3", "Economy Class", "Эконом класс");
    row("main", "GroupBox2", "Cargo", "Груз");
    row("main", "Label4", "Passangers luggage", "Багаж пассажирский");
    row("main", "Label5", "Cargo", "Груз");
    row("main", "GroupBox3", "Fuel", "Топливо");
    row("main", "BtnReport", "Save report", "Сохранить отчет");
    row("main", "GroupBox4", "Result in Kg", "Итоги расчета в кг");
    row("main", "Label6", "Total amount of passanngers", "Всего пассажиров");
    row("main", "Label7", "Passangers Weight", "Вес пассажиров");
    row("main", "Label8", "Passangers' luggage weight", "Вес багажа пассажиров");
    row("main", "Label9", "Cargo", "Вес груза");
    row("main", "Label10", "Fuel quantity", "Вес топлива");
    row("main", "Label11", "Payload", "Загрузка");
    row("main", "Label12", "TOW", "Взлётный вес");
    row("main", "Label13", "MTOW", "Максимальный взлётный вес");
    row("main", "BitBtn1", "Save AirCraft.Cfg", "Сохранить AirCraft.Cfg");
    row("main", "BitBtn2", "Exit", "Выход из программы");
}

void TestLanguages::captions()
{
    QFETCH(QString, window);
    QFETCH(QString, control);
    QWidget* w = Find(window, control);
    QVERIFY(w);
    if (auto* b = qobject_cast<QAbstractButton*>(w); b && b->text().contains(u'&'))
        QVERIFY(!b->shortcut().isEmpty()); // the design's accelerator, until the first switch

    ChooseLanguage(true);
    QTEST(CaptionOf(w), "english");
    QCOMPARE(LangEnglish, std::uint8_t(1));
    QCOMPARE(LangRussian, std::uint8_t(0));
    if (auto* b = qobject_cast<QAbstractButton*>(w))
        QVERIFY(b->shortcut().isEmpty()); // no accelerator any more

    ChooseLanguage(false);
    QTEST(CaptionOf(w), "russian");
    QCOMPARE(LangEnglish, std::uint8_t(0));
    QCOMPARE(LangRussian, std::uint8_t(1));
    if (auto* b = qobject_cast<QAbstractButton*>(w))
        QVERIFY(b->shortcut().isEmpty());
}

void TestLanguages::geometry_data()
{
    QTest::addColumn<QString>("control");
    QTest::addColumn<QRect>("english");
    QTest::addColumn<QRect>("russian"); // the design's place and size
    QTest::newRow("GroupBox6") << "GroupBox6" << QRect(8, 184, 372, 65) << QRect(8, 184, 385, 65);
    QTest::newRow("btnload") << "btnload" << QRect(280, 16, 84, 41) << QRect(280, 16, 97, 41);
    QTest::newRow("GroupBox7") << "GroupBox7" << QRect(387, 184, 126, 65)
                               << QRect(400, 184, 113, 65);
}

void TestLanguages::geometry()
{
    QFETCH(QString, control);
    QWidget* w = Find(QStringLiteral("main"), control);
    ChooseLanguage(true);
    QTEST(w->geometry(), "english");
    ChooseLanguage(false);
    QTEST(w->geometry(), "russian");
}

void TestLanguages::switchesAreRepeatable()
{
    auto snapshot = [] {
        QStringList all;
        for (QWidget* root : {static_cast<QWidget*>(Form1), static_cast<QWidget*>(Form3)})
            for (QWidget* w : root->findChildren<QWidget*>())
                all << w->objectName() + u'|' + CaptionOf(w) + u'|' + QString::number(w->x()) +
                           u',' + QString::number(w->width());
        return all;
    };
    ChooseLanguage(true);
    QCOMPARE(Form1->Label6->width(), 160);
    const QStringList english = snapshot();
    ChooseLanguage(false);
    QVERIFY(Form1->Label6->width() < 160); // its Russian caption sizes it again
    const QStringList russian = snapshot();
    ChooseLanguage(true);
    QCOMPARE(snapshot(), english);
    ChooseLanguage(false);
    QCOMPARE(snapshot(), russian);
    ChooseLanguage(false); // the language already in force: the same texts again
    QCOMPARE(snapshot(), russian);
}

void TestLanguages::resultsCaptionFollowsUnitAndLanguage()
{
    Form1->Radio_lbs->SetChecked(true);
    ChooseLanguage(true);
    QCOMPARE(Form1->GroupBox4->title(), QStringLiteral("Result in Lbs"));
    Form1->Radio_kg->SetChecked(true);
    QCOMPARE(Form1->GroupBox4->title(), QStringLiteral("Result in Kg"));
    Form1->Radio_lbs->SetChecked(true);
    ChooseLanguage(false);
    QCOMPARE(Form1->GroupBox4->title(), QStringLiteral("Итоги расчета в фунтах"));
}

void TestLanguages::whatTheSwitchLeavesAlone()
{
    auto untouched = [] {
        QStringList all = {Form1->windowTitle(),
                           Form1->Radio_lbs->text(),
                           Form1->GroupBox5->title(),
                           Form3->windowTitle(),
                           Form3->findChild<QLabel*>("Label3")->text(),
                           Form3->findChild<QLabel*>("Label4")->text(),
                           Form2->windowTitle()};
        for (QAction* a : Form1->MainMenu1->actions())
            all << a->text();
        for (QAction* a : Form1->fgh1->actions() + Form1->Payload1->actions())
            all << a->text();
        for (QWidget* w : Form2->findChildren<QWidget*>())
            all << CaptionOf(w);
        return all;
    };
    const QStringList before = untouched();
    Form1->ScrollBar3->SetPosition(5);
    const QString payload = Form1->edt_weight->Text();
    ChooseLanguage(true);
    QCOMPARE(untouched(), before);
    ChooseLanguage(false);
    QCOMPARE(untouched(), before);
    QCOMPARE(Form1->edt_weight->Text(), payload); // the load sheet is not touched
    QCOMPARE(UnitKg, std::uint8_t(1));
    QCOMPARE(LayoutThreeClass, std::uint8_t(1));
}

void TestLanguages::menuCommandsSwitch()
{
    Form1->English1->trigger();
    QCOMPARE(Form1->Radioregular->text(), QStringLiteral("Three-class cabin"));
    QCOMPARE(LangEnglish, std::uint8_t(1));
    Form1->N1->trigger();
    QCOMPARE(Form1->Radioregular->text(), QStringLiteral("Трёхклассная компоновка"));
    QCOMPARE(LangRussian, std::uint8_t(1));
}

void TestLanguages::qtTextsSpeakTheDesktopsLanguage_data()
{
    QVERIFY2(QFile::exists(QLibraryInfo::path(QLibraryInfo::TranslationsPath) +
                           QStringLiteral("/qtbase_ru.qm")),
             "Qt's Russian translation is missing: install qt6-translations-l10n");
    QTest::addColumn<QByteArray>("context");
    QTest::addColumn<QByteArray>("source");
    QTest::addColumn<QString>("russian");
    QTest::newRow("file dialog: Look in")
        << QByteArray("QFileDialog") << QByteArray("Look in:") << QStringLiteral("Перейти к:");
    QTest::newRow("file dialog: Open")
        << QByteArray("QFileDialog") << QByteArray("Open") << QStringLiteral("Открыть");
    QTest::newRow("file dialog: Save As")
        << QByteArray("QFileDialog") << QByteArray("Save As") << QStringLiteral("Сохранить как");
    QTest::newRow("standard button: Cancel")
        << QByteArray("QPlatformTheme") << QByteArray("Cancel") << QStringLiteral("Отмена");
}

// Qt's texts are the platform's: in the desktop's language, whatever the interface's.
void TestLanguages::qtTextsSpeakTheDesktopsLanguage()
{
    QFETCH(QByteArray, context);
    QFETCH(QByteArray, source);
    const auto text = [&] {
        return QCoreApplication::translate(context.constData(), source.constData());
    };
    QCOMPARE(text(), QString::fromLatin1(source)); // the tests' desktop is C.UTF-8
    UseQtTexts(QLocale(QLocale::Russian, QLocale::Russia));
    QTEST(text(), "russian");
    ChooseLanguage(true);
    QTEST(text(), "russian");
    ChooseLanguage(false);
    QTEST(text(), "russian");
    UseQtTexts(QLocale(QLocale::English, QLocale::UnitedStates));
    QCOMPARE(text(), QString::fromLatin1(source));
    ChooseLanguage(false);
    QCOMPARE(text(), QString::fromLatin1(source));
    // A desktop without a language has Qt's own texts too.
    UseQtTexts(QLocale(QLocale::Russian, QLocale::Russia));
    UseQtTexts(QLocale::c());
    QCOMPARE(text(), QString::fromLatin1(source));
}

void TestLanguages::qtWidgetsRetranslateOursKeepTheirTexts()
{
    // Qt's widgets change their texts when the language-change events arrive; the
    // program's windows, which set their own, must not be reset by them.
    QDialogButtonBox buttons(QDialogButtonBox::Cancel);
    auto* lookIn = Form1->OpenDialog1->findChild<QLabel*>(QStringLiteral("lookInLabel"));
    QVERIFY(lookIn);
    const auto deliver = [] {
        QCoreApplication::sendPostedEvents(nullptr, QEvent::LanguageChange);
    };
    ChooseLanguage(true);
    UseQtTexts(QLocale(QLocale::Russian, QLocale::Russia));
    deliver();
    QCOMPARE(lookIn->text(), QStringLiteral("Перейти к:"));
    QCOMPARE(buttons.button(QDialogButtonBox::Cancel)->text(), QStringLiteral("Отмена"));
    QCOMPARE(Form1->BitBtn2->text(), QStringLiteral("Exit"));
    QCOMPARE(Form3->GroupBox1->title(), QStringLiteral("Weights for passanger and his luggage"));
    UseQtTexts(QLocale(QLocale::English, QLocale::UnitedStates));
    ChooseLanguage(false);
    deliver();
    QCOMPARE(lookIn->text(), QStringLiteral("Look in:"));
    QCOMPARE(buttons.button(QDialogButtonBox::Cancel)->text(), QStringLiteral("Cancel"));
    QCOMPARE(Form1->BitBtn2->text(), QStringLiteral("Выход из программы"));
    QCOMPARE(Form1->Radio_lbs->text(), QStringLiteral("Lbs"));
    QCOMPARE(Form3->GroupBox1->title(),
             QStringLiteral("Вес одного пассажира и багажа для одного пассажира"));
}

QTEST_MAIN(TestLanguages)
#include "tst_languages.moc"
