// SPDX-License-Identifier: GPL-3.0-or-later
#include "controls/FileDialog.h"
#include "controls/FileDialogSettings.h"
#include "harness/AppFixture.h"
#include "harness/Widgets.h"
#include "model/Globals.h"
#include "pictures/PictureLibrary.h"
#include "platform/AppError.h"
#include "ui/StartScale.h"
#include "ui/Startup.h"
#include "ui/Unit2.h"
#include "ui/Unit3.h"
#include "ui/form1/Unit1.h"

#include <QApplication>
#include <QDialogButtonBox>
#include <QDir>
#include <QFileInfo>
#include <QLineEdit>
#include <QMessageBox>
#include <QTest>
#include <QTimer>

class TestMainWindow : public AppFixture {
    Q_OBJECT
private slots:
    void design_data();
    void design();
    void window();
    void tabOrder();
    void firstView();
    void errorInCreationHandlerIsShownAndStartUpGoesOn();
    void enterPressesEnabledDefaultButton_data();
    void enterPressesEnabledDefaultButton();
    void menu();
    void fileDialogSettings();
    void openDialogRemembersLastFileAndMovesCurrentDirectory();
    void saveDialogAddsExtensionBeforeOverwriteQuestion();
    void exitEndsProgram_data();
    void exitEndsProgram();
};

namespace {
QWidget* Control(const QString& name)
{
    return Form1->centralwidget->findChild<QWidget*>(name);
}

// Runs the event loop until the program quits, or gives up after a few seconds.
int RunUntilQuit(const std::function<void()>& action)
{
    QTimer::singleShot(0, action);
    QTimer::singleShot(5000, [] { QCoreApplication::exit(99); });
    return QApplication::exec();
}
} // namespace

void TestMainWindow::design_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("parent");
    QTest::addColumn<QRect>("geometry"); // a label's width and height are -1: they follow the font
    QTest::addColumn<QString>("caption");
    QTest::addColumn<bool>("enabled");

    auto row = [](const char* name, const char* parent, QRect r, const char* caption,
                  bool enabled = true) {
        QTest::newRow(name) << QString(name) << QString(parent) << r << QString::fromUtf8(caption)
                            << enabled;
    };
    auto label = [&](const char* name, const char* parent, int x, int y, const char* caption) {
        row(name, parent, QRect(x, y, -1, -1), caption);
    };
    const char* top = "centralwidget";
    row("Radioregular", top, {8, 0, 201, 25}, "Трёхклассная компоновка");
    row("Radiocharter", top, {224, 0, 185, 25}, "Двухклассная компоновка");
    row("Image1", top, {8, 24, 505, 161}, "");
    row("GroupBox6", top, {8, 184, 385, 65}, "Произвольная загрузка");
    row("GroupBox7", top, {400, 184, 113, 65}, "Мера весов");
    row("GroupBox1", top, {8, 256, 505, 65}, "Пассажиры");
    row("GroupBox2", top, {8, 328, 505, 65}, "Груз");
    row("GroupBox3", top, {8, 400, 273, 49}, "Топливо");
    row("GroupBox5", top, {288, 400, 105, 49}, "ZFW");
    row("BtnReport", top, {400, 400, 113, 49}, "&Сохранить отчет");
    row("GroupBox4", top, {8, 456, 505, 129}, "Итоги расчета в кг");
    row("Btn_open", top, {8, 592, 161, 33}, "&Открыть AirCraft.cfg");
    row("BitBtn1", top, {176, 592, 160, 33}, "С&охранить AirCraft.cfg", false);
    row("BitBtn2", top, {344, 592, 170, 33}, "&Выход из программы");
    row("RadioFull", "GroupBox6", {8, 16, 153, 17}, "Почти полный борт");
    row("RadioMiddle", "GroupBox6", {8, 40, 129, 17}, "Средняя загрузка");
    row("RadioEmpty", "GroupBox6", {152, 16, 129, 17}, "Полупустой борт");
    row("btnload", "GroupBox6", {280, 16, 97, 41}, "&Загрузить", false);
    row("Radio_kg", "GroupBox7", {16, 16, 49, 17}, "Кг");
    row("Radio_lbs", "GroupBox7", {16, 40, 49, 17}, "Lbs");
    label("Label1", "GroupBox1", 8, 16, "Первый класс");
    label("Label2", "GroupBox1", 136, 16, "Бизнес класс");
    label("Label3", "GroupBox1", 288, 16, "Эконом класс");
    row("ScrollBar1", "GroupBox1", {8, 40, 81, 17}, "");
    row("edt_first", "GroupBox1", {96, 40, 33, 21}, "0");
    row("ScrollBar2", "GroupBox1", {136, 40, 100, 17}, "");
    row("edt_buisness", "GroupBox1", {243, 40, 33, 21}, "0");
    row("ScrollBar3", "GroupBox1", {288, 40, 169, 17}, "");
    row("edt_econom", "GroupBox1", {464, 40, 33, 21}, "0");
    label("Label4", "GroupBox2", 8, 16, "Багаж пассажирский");
    row("ScrollBar5", "GroupBox2", {8, 40, 169, 17}, "");
    row("edt_bag", "GroupBox2", {184, 40, 57, 21}, "0");
    label("Label5", "GroupBox2", 264, 16, "Груз");
    row("ScrollBar4", "GroupBox2", {264, 40, 169, 17}, "");
    row("edt_cargo", "GroupBox2", {440, 40, 57, 21}, "0");
    row("ScrollBar6", "GroupBox3", {8, 24, 169, 17}, "");
    row("edt_fuel", "GroupBox3", {184, 24, 57, 21}, "0");
    row("edt_zfw", "GroupBox5", {8, 24, 81, 21}, "82000");
    label("Label6", "GroupBox4", 8, 16, "Всего пассажиров");
    row("edt_pax", "GroupBox4", {200, 16, 57, 21}, "0");
    label("Label7", "GroupBox4", 8, 48, "Вес пассажиров");
    row("edt_pax_weight", "GroupBox4", {200, 40, 57, 21}, "0");
    label("Label8", "GroupBox4", 8, 72, "Вес багажа пассажиров");
    row("edt_pax_cargo", "GroupBox4", {200, 64, 57, 21}, "0");
    label("Label9", "GroupBox4", 8, 96, "Вес груза");
    row("edt_cargo_ves", "GroupBox4", {200, 88, 57, 21}, "0");
    label("Label10", "GroupBox4", 288, 16, "Вес топлива");
    row("edt_fuel_ves", "GroupBox4", {432, 16, 57, 21}, "0");
    label("Label11", "GroupBox4", 288, 48, "Загрузка");
    row("edt_weight", "GroupBox4", {432, 40, 57, 21}, "0");
    label("Label12", "GroupBox4", 288, 72, "Взлетный вес");
    row("edt_mtow", "GroupBox4", {432, 64, 57, 21}, "82000");
    label("Label13", "GroupBox4", 288, 96, "Максимальный взлётный вес");
    row("edt", "GroupBox4", {432, 88, 57, 21}, "185300");
}

void TestMainWindow::design()
{
    QFETCH(QString, name);
    QFETCH(QRect, geometry);
    QWidget* w = Control(name);
    QVERIFY2(w, qPrintable(name));
    QTEST(w->parentWidget()->objectName(), "parent");
    QCOMPARE(w->pos(), geometry.topLeft());
    if (geometry.width() >= 0)
        QCOMPARE(w->size(), geometry.size());
    QTEST(CaptionOf(w), "caption");
    QTEST(w->isEnabled(), "enabled");
    QVERIFY(w->isVisibleTo(Form1));
    // Every text of the window is bold, 11 pixels; the menu keeps the system font.
    QCOMPARE(w->font().pixelSize(), 11);
    QVERIFY(w->font().bold());
    QCOMPARE(w->font().family(), QStringLiteral("Liberation Sans"));
}

void TestMainWindow::window()
{
    ShowMainForm();
    QVERIFY(QTest::qWaitForWindowExposed(Form1));
    QCOMPARE(Form1->centralwidget->size(), QSize(519, 632));
    QVERIFY(Form1->MainMenu1->geometry().bottom() < Form1->centralwidget->geometry().top());
    // The size the start-up scale is chosen for, before the window exists, holds it whole.
    QCOMPARE(Form1->width(), MainFormDesignSize().width());
    QVERIFY2(Form1->height() <= MainFormDesignSize().height(),
             qPrintable(QString::number(Form1->height())));
    QVERIFY(!Form1->MainMenu1->font().bold());
    QVERIFY(!(Form1->windowFlags() & Qt::WindowMaximizeButtonHint));
    QVERIFY(Form1->windowFlags() & Qt::WindowMinimizeButtonHint);
    QCOMPARE(Form1->minimumSize(), Form1->maximumSize());
    QVERIFY(Form1->windowTitle().contains(QStringLiteral("Kestavo")));
    QVERIFY(Form1->windowTitle().contains(QStringLiteral("1.6")));
    QTRY_COMPARE(Form1->windowIcon().pixmap(32, 32).size(), QSize(32, 32));

    // The sliders' design: steps, no tab stop.
    const QList<std::pair<ScrollBar*, int>> steps = {
        {Form1->ScrollBar1, 1},  {Form1->ScrollBar2, 1},   {Form1->ScrollBar3, 1},
        {Form1->ScrollBar4, 10}, {Form1->ScrollBar5, 100}, {Form1->ScrollBar6, 1000}};
    for (const auto& [bar, step] : steps) {
        QCOMPARE(bar->singleStep(), step);
        QCOMPARE(bar->pageStep(), 1);
        QCOMPARE(bar->focusPolicy(), Qt::NoFocus);
        QCOMPARE(bar->Min(), 0);
    }
    QCOMPARE(Form1->ScrollBar4->Max(), 38100);
    QCOMPARE(Form1->ScrollBar6->Max(), 73000);
    QVERIFY(Form1->edt_pax->isReadOnly());
}

void TestMainWindow::tabOrder()
{
    const QStringList expected = {"edt_first",     "edt_econom",    "edt_buisness",   "edt_bag",
                                  "edt_cargo",     "edt_fuel",      "edt_pax_weight", "edt_pax",
                                  "edt_pax_cargo", "edt_cargo_ves", "edt_fuel_ves",   "edt_weight",
                                  "edt_mtow",      "edt",           "edt_zfw",        "BtnReport",
                                  "BitBtn1",       "BitBtn2",       "RadioFull",      "RadioMiddle",
                                  "RadioEmpty",    "btnload",       "Radio_kg",       "Radio_lbs",
                                  "Radioregular",  "Radiocharter",  "Btn_open"};
    QCOMPARE(TabChain(Control(expected.first()), Form1->centralwidget), expected);
}

void TestMainWindow::firstView()
{
    const TForm1& f = *Form1;
    for (Edit* e :
         {f.edt_first, f.edt_buisness, f.edt_econom, f.edt_bag, f.edt_cargo, f.edt_fuel, f.edt_pax,
          f.edt_pax_weight, f.edt_pax_cargo, f.edt_cargo_ves, f.edt_fuel_ves, f.edt_weight})
        QCOMPARE(e->Text(), QStringLiteral("0"));
    QCOMPARE(f.edt_mtow->Text(), QStringLiteral("82000"));
    QCOMPARE(f.edt_zfw->Text(), QStringLiteral("82000"));
    QCOMPARE(f.edt->Text(), QStringLiteral("185300"));
    QVERIFY(f.Radioregular->Checked() && !f.Radiocharter->Checked());
    QVERIFY(f.Radio_kg->Checked() && !f.Radio_lbs->Checked());
    QVERIFY(!f.RadioFull->Checked() && !f.RadioMiddle->Checked() && !f.RadioEmpty->Checked());
    QVERIFY(!f.btnload->isEnabled() && !f.BitBtn1->isEnabled());
    for (ScrollBar* s :
         {f.ScrollBar1, f.ScrollBar2, f.ScrollBar3, f.ScrollBar4, f.ScrollBar5, f.ScrollBar6})
        QCOMPARE(s->Position(), 0);
    QVERIFY(Form2 && !Form2->isVisible());
    QVERIFY(Form3 && !Form3->isVisible());
}

void TestMainWindow::errorInCreationHandlerIsShownAndStartUpGoesOn()
{
    // The picture library is missing, and the box about it fails with an error: the
    // error unwinds the creation handler, is shown, and start-up goes on.
    SetPictureLibraryFolder(WorkDir() + QStringLiteral("/nowhere"));
    bool aboutExisted = true;
    dialogs.onBox = [&](const ShownBox& box) {
        if (box.kind == ShownBox::Kind::Message) {
            aboutExisted = Form2 != nullptr || Form3 != nullptr;
            QVERIFY(Form1 && !Form1->isVisible());
            throw AppError(QStringLiteral("Cannot show the box"));
        }
    };
    RestartProgram();
    dialogs.onBox = nullptr;
    ExpectBoxes({PlainBox(QStringLiteral("Не удалось загрузить изображение")),
                 ErrorBox(QStringLiteral("Cannot show the box."))});
    QVERIFY(!aboutExisted);
    QVERIFY(Form2 && Form3);
    // What the handler did before the error stays: the first recalculation.
    QCOMPARE(Form1->edt_zfw->Text(), QStringLiteral("82000"));
    QCOMPARE(LayoutThreeClass, std::uint8_t(1));
}

void TestMainWindow::enterPressesEnabledDefaultButton_data()
{
    QTest::addColumn<int>("key");
    QTest::addColumn<int>("modifiers"); // as a real keyboard sends them
    QTest::addColumn<bool>("enter");
    QTest::newRow("Return") << int(Qt::Key_Return) << int(Qt::NoModifier) << true;
    QTest::newRow("keypad Enter") << int(Qt::Key_Enter) << int(Qt::KeypadModifier) << true;
    QTest::newRow("Ctrl+Return") << int(Qt::Key_Return) << int(Qt::ControlModifier) << false;
    QTest::newRow("Shift+keypad Enter")
        << int(Qt::Key_Enter) << int(Qt::ShiftModifier | Qt::KeypadModifier) << false;
}

void TestMainWindow::enterPressesEnabledDefaultButton()
{
    QFETCH(int, key);
    QFETCH(int, modifiers);
    QFETCH(bool, enter);
    Form1->show();
    QVERIFY(QTest::qWaitForWindowActive(Form1));
    Form1->edt_cargo->setFocus();
    QStringList pressed;
    Form1->btnload->OnClick = [&](QObject*) { pressed << "btnload"; };
    Form1->BitBtn1->OnClick = [&](QObject*) { pressed << "BitBtn1"; };
    auto press = [&] {
        QTest::keyClick(Form1->edt_cargo, Qt::Key(key), Qt::KeyboardModifiers(modifiers));
    };

    press(); // both disabled: nothing
    QCOMPARE(pressed, QStringList());
    Form1->btnload->setEnabled(true);
    press();
    QCOMPARE(pressed, enter ? QStringList({"btnload"}) : QStringList());
    Form1->BitBtn1->setEnabled(true); // the first default button wins when both are enabled
    press();
    QCOMPARE(pressed, enter ? QStringList({"btnload", "BitBtn1"}) : QStringList());
    ExpectNoBox();
}

void TestMainWindow::menu()
{
    auto texts = [](const QList<QAction*>& actions) {
        QStringList out;
        for (QAction* a : actions)
            out << a->text();
        return out;
    };
    QCOMPARE(texts(Form1->MainMenu1->actions()),
             QStringList({"&Language", "&Payload", "S&ettings", "&About"}));
    QCOMPARE(texts(Form1->fgh1->actions()), QStringList({"Русский", "English"}));
    QCOMPARE(texts(Form1->Payload1->actions()), QStringList({"L&oad Payload", "&Save Payload"}));
    QVERIFY(Form1->Settings1->menu() == nullptr && Form1->About->menu() == nullptr);
}

void TestMainWindow::fileDialogSettings()
{
    for (FileDialog* d : {Form1->OpenDialog1.Get(), Form1->SaveDialog1.Get()}) {
        QCOMPARE(d->nameFilters(), QStringList({"Kestavo's files (*.ksv)"}));
        QCOMPARE(d->defaultSuffix(), QStringLiteral("ksv"));
        QVERIFY(d->testOption(QFileDialog::DontUseNativeDialog));
        QVERIFY(d->isSizeGripEnabled());
    }
    QCOMPARE(Form1->OpenDialog1->acceptMode(), QFileDialog::AcceptOpen);
    QCOMPARE(Form1->OpenDialog1->fileMode(), QFileDialog::ExistingFile);
    QCOMPARE(Form1->SaveDialog1->acceptMode(), QFileDialog::AcceptSave);
    QVERIFY(!Form1->SaveDialog1->testOption(QFileDialog::DontConfirmOverwrite));

    // What the system's own dialog is told (Windows): the same rules, the filter as the
    // system writes it, the last file chosen, and for opening the side bar's places.
    const FileDialogSettings open = SettingsOf(*Form1->OpenDialog1);
    const FileDialogSettings save = SettingsOf(*Form1->SaveDialog1);
    const QList<std::pair<QString, QString>> filters = {{"Kestavo's files", "*.ksv"}};
    QCOMPARE(open.filters, filters);
    QCOMPARE(save.filters, filters);
    QCOMPARE(open.defaultExtension, QStringLiteral("ksv"));
    QCOMPARE(save.defaultExtension, QStringLiteral("ksv"));
    QVERIFY(!open.save && open.fileMustExist && !open.overwritePrompt);
    QVERIFY(save.save && !save.fileMustExist && save.overwritePrompt);
    QVERIFY(save.places.isEmpty());
    Form1->OpenDialog1->SetPlaces({{WorkDir(), QStringLiteral("Work (test)")}});
    const FileDialogSettings withPlace = SettingsOf(*Form1->OpenDialog1);
    QCOMPARE(withPlace.places.size(), 1);
    QCOMPARE(withPlace.places[0].path, WorkDir());
    // Shown again, it opens at the file chosen last time, as the system's dialog is told.
    QDir(WorkDir()).mkpath(QStringLiteral("loads"));
    const QString chosen = WorkDir() + QStringLiteral("/loads/load.ksv");
    WriteFile(chosen, "");
    FileDialogSettings shown;
    dialogs.inspectFileDialog = [&](QFileDialog& d) { shown = SettingsOf(d); };
    dialogs.fileAnswers = {chosen, QString()};
    QVERIFY(Form1->SaveDialog1->Execute());
    QVERIFY(!Form1->SaveDialog1->Execute());
    QCOMPARE(shown.folder, QFileInfo(chosen).absolutePath());
    QCOMPARE(shown.fileName, QStringLiteral("load.ksv"));
}

void TestMainWindow::openDialogRemembersLastFileAndMovesCurrentDirectory()
{
    QDir(WorkDir()).mkpath(QStringLiteral("sim/a"));
    const QString chosen = WorkDir() + QStringLiteral("/sim/a/AirCraft.cfg");
    WriteFile(chosen, "[WEIGHT_AND_BALANCE]\r\n");
    QStringList shownWith;
    dialogs.inspectFileDialog = [&](QFileDialog& d) {
        shownWith << d.directory().absolutePath() + u'|' + d.selectedFiles().value(0);
    };
    dialogs.fileAnswers = {chosen, QString()};
    QVERIFY(Form1->OpenDialog1->Execute());
    QCOMPARE(Form1->OpenDialog1->FileName(), chosen);
    QCOMPARE(QDir::currentPath(), QFileInfo(chosen).absolutePath());

    QDir::setCurrent(WorkDir());
    QVERIFY(!Form1->OpenDialog1->Execute()); // cancelled: no file, no folder change
    QCOMPARE(Form1->OpenDialog1->FileName(), QString());
    QCOMPARE(QDir::currentPath(), QFileInfo(WorkDir()).canonicalFilePath());
    QCOMPARE(shownWith.size(), 2);
    QCOMPARE(shownWith[1],
             QFileInfo(chosen).absolutePath() + u'|' + chosen); // opened at the last file
}

void TestMainWindow::saveDialogAddsExtensionBeforeOverwriteQuestion()
{
    // The real Qt dialog: a typed name gets ".ksv", and an existing file is asked about.
    SetDialogs(nullptr);
    allowModalWindows = true;
    WriteFile(WorkDir() + QStringLiteral("/load.ksv"), "old");
    QDir::setCurrent(WorkDir());
    QString question;
    QTimer::singleShot(50, [&] {
        auto* dialog = qobject_cast<QFileDialog*>(QApplication::activeModalWidget());
        QVERIFY(dialog);
        dialog->setDirectory(WorkDir());
        auto* name = dialog->findChild<QLineEdit*>(QStringLiteral("fileNameEdit"));
        QVERIFY(name);
        name->setText(QStringLiteral("load"));
        QTimer::singleShot(50, [&] {
            auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
            QVERIFY(box);
            question = box->text();
            box->button(QMessageBox::Yes)->click();
        });
        QMetaObject::invokeMethod(dialog, "accept", Qt::QueuedConnection);
    });
    const bool chosen = Form1->SaveDialog1->Execute();
    SetDialogs(&dialogs);
    QVERIFY(chosen);
    QCOMPARE(Form1->SaveDialog1->FileName(), WorkDir() + QStringLiteral("/load.ksv"));
    QVERIFY2(question.contains(QStringLiteral("load.ksv")), qPrintable(question));
}

void TestMainWindow::exitEndsProgram_data()
{
    QTest::addColumn<QString>("how");
    QTest::newRow("exit button") << "button";
    QTest::newRow("close box, system menu or Alt+F4") << "close";
}

void TestMainWindow::exitEndsProgram()
{
    QFETCH(QString, how);
    Form1->show();
    Form3->show(); // another window open does not keep the program alive
    Form2->show();
    const int rc = RunUntilQuit([how] {
        if (how == u"button")
            QTest::mouseClick(Form1->BitBtn2, Qt::LeftButton);
        else
            Form1->close();
    });
    QCOMPARE(rc, 0);
    QVERIFY(!Form1->isVisible());
    QCOMPARE(QDir(ConfigDir()).entryList(QDir::Files), QStringList()); // nothing saved
}

QTEST_MAIN(TestMainWindow)
#include "tst_mainwindow.moc"
