// SPDX-License-Identifier: GPL-3.0-or-later
#include "controls/FileDialog.h"
#include "harness/AppFixture.h"
#include "harness/FileFaults.h"
#include "harness/SystemFiles.h"
#include "model/Globals.h"
#include "model/PayloadFile.h"
#include "platform/Paths.h"
#include "ui/form1/Unit1.h"

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QRandomGenerator>
#include <QScopeGuard>
#include <QTest>

// Payload files: saving replaces the file whole and only once the new content is safe;
// loading goes through the controls, so the handlers clamp the numbers to the limits of
// the file's unit and layout, and a file that is not a payload file changes nothing.
class TestPayload : public AppFixture {
    Q_OBJECT
private slots:
    void savesExactBytes_data();
    void savesExactBytes();
    void saveThenLoadRestores_data();
    void saveThenLoadRestores();
    void poundsFileInKilograms();
    void threeClassFileInTwoClassCabin();
    void handEditedFiles_data();
    void handEditedFiles();
    void passengerTextStopsAUnitSwitch_data();
    void passengerTextStopsAUnitSwitch();
    void saveCancelled_data();
    void saveCancelled();
    void loadCancelled();
    void failedSave_data();
    void failedSave();
    void writeOnlyFileIsReplaced();
    void deviceNames_data();
    void deviceNames();
    void saveKeepsTheFilesIdentity_data();
    void saveKeepsTheFilesIdentity();
    void hostileLoads_data();
    void hostileLoads();
};

namespace {
// The load sheet's worked example: kilograms, three-class, 10 + 34 + 153 passengers,
// baggage 3940, cargo 18400, fuel 73000.
const QByteArray kWorkedExample = "[Measure]\r\n"
                                  "Unit=kg\r\n"
                                  "[Salon]\r\n"
                                  "Unit=regular\r\n"
                                  "[Pax]\r\n"
                                  "Pax_all=197\r\n"
                                  "First=10\r\n"
                                  "Buisness=34\r\n"
                                  "Econom=153\r\n"
                                  "Pax_weight=15760\r\n"
                                  "Pax_cargo=3940\r\n"
                                  "[Load]\r\n"
                                  "Cargo=18400\r\n"
                                  "Fuel=73000\r\n"
                                  "Payload=38100\r\n"
                                  "TOW=193100\r\n"
                                  "ZFW=120100\r\n";

void SetLoad(int first, int business, int economy, int bag, int cargo, int fuel)
{
    TForm1& f = *Form1;
    f.ScrollBar1->SetPosition(first);
    f.ScrollBar2->SetPosition(business);
    f.ScrollBar3->SetPosition(economy);
    f.ScrollBar5->SetPosition(bag);
    f.ScrollBar4->SetPosition(cargo);
    f.ScrollBar6->SetPosition(fuel);
}

void LoadWorkedExample()
{
    SetLoad(10, 34, 153, 3940, 18400, 73000);
}

// Everything a load can change: flags, every value field, every slider, the controls
// the unit and the layout set.
QStringList Sheet()
{
    const TForm1& f = *Form1;
    QStringList sheet = {
        QStringLiteral("unit %1/%2 max payload %3").arg(UnitKg).arg(UnitLbs).arg(MaxPayload),
        QStringLiteral("layout %1/%2").arg(LayoutThreeClass).arg(LayoutTwoClass),
        QStringLiteral("weights %1/%2 overweight %3")
            .arg(PersonWeight)
            .arg(BagWeight)
            .arg(Overweight),
        QStringLiteral("results %1").arg(f.GroupBox4->title()),
        QStringLiteral("first class shown %1").arg(!f.ScrollBar1->isHidden())};
    for (const RadioButton* radio : f.centralwidget->findChildren<RadioButton*>())
        sheet << QStringLiteral("%1 %2").arg(radio->objectName()).arg(radio->Checked());
    for (const Edit* field : f.centralwidget->findChildren<Edit*>())
        sheet << QStringLiteral("%1 '%2' %3")
                     .arg(field->objectName(), field->Text(), field->Color().name());
    for (const ScrollBar* bar : f.centralwidget->findChildren<ScrollBar*>())
        sheet << QStringLiteral("%1 %2 of %3..%4 at x %5")
                     .arg(bar->objectName())
                     .arg(bar->Position())
                     .arg(bar->Min())
                     .arg(bar->Max())
                     .arg(bar->x());
    return sheet;
}

// unit kg, three-class, first, business, economy, baggage, cargo, fuel
QList<int> Inputs()
{
    const TForm1& f = *Form1;
    return {UnitKg,
            LayoutThreeClass,
            f.ScrollBar1->Position(),
            f.ScrollBar2->Position(),
            f.ScrollBar3->Position(),
            f.ScrollBar5->Position(),
            f.ScrollBar4->Position(),
            f.ScrollBar6->Position()};
}

// passengers, payload, TOW, ZFW as shown
QStringList Totals()
{
    const TForm1& f = *Form1;
    return {f.edt_pax->Text(), f.edt_weight->Text(), f.edt_mtow->Text(), f.edt_zfw->Text()};
}
} // namespace

void TestPayload::savesExactBytes_data()
{
    QTest::addColumn<QByteArray>("old"); // the file before, "" for none
    QTest::newRow("new file") << QByteArray();
    QTest::newRow("older, longer file replaced")
        << QByteArray("; written by hand\r\n[Measure]\r\nUnit=lbs\r\nScale=2\r\n\r\n"
                      "[Extra]\r\nNote=a long note that makes the old file longer than the new\r\n"
                      "[Pax]\r\nFirst=1\r\nVip=4\r\n[Load]\r\nZFW=1\r\nCargo=9\r\nBallast=700\r\n"
                      "[Trailer]\r\nA=1\r\nB=2\r\nC=3\r\nD=4\r\nE=5\r\nF=6\r\nG=7\r\nH=8\r\n");
}

void TestPayload::savesExactBytes()
{
    QFETCH(QByteArray, old);
    const QString path = WorkDir() + QStringLiteral("/load.ksv");
    if (!old.isEmpty())
        WriteFile(path, old);
    LoadWorkedExample();
    QFileDialog* shown = nullptr;
    dialogs.inspectFileDialog = [&shown](QFileDialog& d) { shown = &d; };
    dialogs.fileAnswers = {path};

    Form1->SavePayload1->trigger();

    QCOMPARE(shown, static_cast<QFileDialog*>(Form1->SaveDialog1));
    QCOMPARE(ReadFile(path), kWorkedExample);
    QCOMPARE(QDir(WorkDir()).entryList(QDir::Files | QDir::Hidden),
             QStringList{"load.ksv"}); // no temporary file left
    ExpectNoBox();                     // no confirmation
}

void TestPayload::saveThenLoadRestores_data()
{
    QTest::addColumn<QString>("load");
    QTest::newRow("kilograms, three-class: the worked example") << "worked example";
    QTest::newRow("pounds, two-class") << "pounds, two-class";
    QTest::newRow("pounds, three-class, baggage below the allowance") << "pounds, partial";
}

void TestPayload::saveThenLoadRestores()
{
    QFETCH(QString, load);
    TForm1& f = *Form1;
    if (load == u"worked example") {
        LoadWorkedExample();
    } else if (load == u"pounds, two-class") {
        f.Radio_lbs->SetChecked(true);
        f.Radiocharter->SetChecked(true);
        SetLoad(0, 17, 150, 5000, 30000, 120000);
    } else {
        f.Radio_lbs->SetChecked(true);
        SetLoad(1, 2, 3, 10, 0, 161300);
    }
    const QStringList saved = Sheet();
    const QString path = WorkDir() + QStringLiteral("/round.ksv");
    dialogs.fileAnswers = {path};
    f.SavePayload1->trigger();

    // Another unit, the other layout, other numbers.
    (UnitKg == 1 ? f.Radio_lbs : f.Radio_kg)->SetChecked(true);
    (LayoutThreeClass == 1 ? f.Radiocharter : f.Radioregular)->SetChecked(true);
    SetLoad(0, 5, 6, 7, 8, 9);
    QVERIFY(Sheet() != saved);

    QFileDialog* shown = nullptr;
    dialogs.inspectFileDialog = [&shown](QFileDialog& d) { shown = &d; };
    dialogs.fileAnswers = {path};
    f.LoadPayload1->trigger();
    QCOMPARE(shown, static_cast<QFileDialog*>(f.OpenDialog1));
    QCOMPARE(Sheet(), saved);

    // Saved again, the restored load gives the same file.
    const QString again = WorkDir() + QStringLiteral("/again.ksv");
    dialogs.fileAnswers = {again};
    f.SavePayload1->trigger();
    QCOMPARE(ReadFile(again), ReadFile(path));
    ExpectNoBox();
}

void TestPayload::poundsFileInKilograms()
{
    // The units' worked example in pounds: only a switch made before the numbers lets
    // fuel 110132 (above 73000) and baggage 6336 (above 144 x 20) stand.
    const QString path = WorkDir() + QStringLiteral("/pounds.ksv");
    WriteFile(path, "[Measure]\r\nUnit=lbs\r\n[Salon]\r\nUnit=regular\r\n[Pax]\r\nPax_all=144\r\n"
                    "First=10\r\nBuisness=34\r\nEconom=100\r\nPax_weight=25344\r\n"
                    "Pax_cargo=6336\r\n[Load]\r\nCargo=44053\r\nFuel=110132\r\n"
                    "Payload=75733\r\nTOW=365865\r\nZFW=255733\r\n");
    TForm1& f = *Form1;
    dialogs.fileAnswers = {path};
    f.LoadPayload1->trigger();

    QCOMPARE(Inputs(), (QList<int>{0, 1, 10, 34, 100, 6336, 44053, 110132}));
    QCOMPARE(Totals(), (QStringList{"144", "75733", "365865", "255733"}));
    QVERIFY(f.Radio_lbs->Checked() && !f.Radio_kg->Checked());
    QCOMPARE(MaxPayload, 83920);
    QCOMPARE(f.ScrollBar6->Max(), 161300);
    QCOMPARE(f.edt->Text(), QStringLiteral("408200"));
    QCOMPARE(f.GroupBox4->title(), QStringLiteral("Итоги расчета в фунтах"));
    ExpectNoBox();
}

void TestPayload::threeClassFileInTwoClassCabin()
{
    TForm1& f = *Form1;
    f.Radiocharter->SetChecked(true);
    SetLoad(0, 30, 192, 1000, 1000, 1000);
    const QString path = WorkDir() + QStringLiteral("/regular.ksv");
    WriteFile(path, kWorkedExample);
    dialogs.fileAnswers = {path};
    f.LoadPayload1->trigger();

    // Business 34 and economy 153 fit only once the three-class limits are in place.
    QCOMPARE(Inputs(), (QList<int>{1, 1, 10, 34, 153, 3940, 18400, 73000}));
    QCOMPARE(Totals(), (QStringList{"197", "38100", "193100", "120100"}));
    QVERIFY(f.Radioregular->Checked() && !f.Radiocharter->Checked());
    QVERIFY(!f.ScrollBar1->isHidden() && !f.edt_first->isHidden());
    QCOMPARE(f.ScrollBar2->Max(), 34);
    QCOMPARE(f.ScrollBar3->Max(), 153);
    QCOMPARE(f.ScrollBar2->x(), 136);
    ExpectNoBox();
}

void TestPayload::handEditedFiles_data()
{
    QTest::addColumn<QByteArray>("content");
    QTest::addColumn<QList<int>>("inputs");  // kg, three-class, first, business, economy,
                                             // baggage, cargo, fuel
    QTest::addColumn<QStringList>("totals"); // passengers, payload, TOW, ZFW

    // Each starts from kilograms, three-class, 2 + 3 + 4 aboard, baggage 100, cargo 500,
    // fuel 1000.
    QTest::newRow("key names in capitals are found")
        << QByteArray("[MEASURE]\r\nUNIT=lbs\r\n\r\n[salon]\r\nunit=charter\r\n\r\n[PAX]\r\n"
                      "BUISNESS=20\r\nECONOM=100\r\nPAX_CARGO=4000\r\n[LOAD]\r\nFUEL=50000\r\n")
        << QList<int>{0, 0, 0, 20, 100, 4000, 1101, 50000}
        << QStringList{"120", "26221", "256221", "206221"};
    QTest::newRow("values in capitals are not recognised")
        << QByteArray("[Measure]\r\nUnit=LBS\r\n[Salon]\r\nUnit=Charter\r\n[Pax]\r\nEconom=5\r\n")
        << QList<int>{1, 1, 2, 3, 5, 100, 500, 1000} << QStringList{"10", "1400", "84400", "83400"};
    QTest::newRow("counts out of range are clamped")
        << QByteArray("[Pax]\r\nFirst=99\r\nBuisness=-5\r\nEconom=1000\r\nPax_cargo=99999\r\n"
                      "[Load]\r\nCargo=999999\r\nFuel=-1\r\n")
        << QList<int>{1, 1, 10, 0, 153, 3260, 21800, 0}
        << QStringList{"163", "38100", "120100", "120100"};
    // Texts are taken as they stand, an empty one included.
    QTest::newRow("non-integer counts are ignored, texts are not")
        << QByteArray("[Pax]\r\nFirst=abc\r\nBuisness=1.5\r\nEconom= 12 \r\nPax_cargo=\r\n"
                      "[Load]\r\nCargo=0x20\r\nFuel=12abc\r\nPayload=heavy\r\nTOW=\r\n")
        << QList<int>{1, 1, 2, 3, 12, 100, 32, 1000} << QStringList{"17", "heavy", "", "83492"};
    QTest::newRow("charter file with first-class passengers")
        << QByteArray("[Measure]\r\nUnit=kg\r\n[Salon]\r\nUnit=charter\r\n[Pax]\r\nFirst=5\r\n"
                      "Buisness=30\r\nEconom=192\r\nPax_cargo=4540\r\n[Load]\r\nCargo=20000\r\n")
        << QList<int>{1, 0, 5, 30, 192, 4540, 15400, 1000}
        << QStringList{"227", "38100", "121100", "120100"};
    QTest::newRow("the layout empties the cabin even when already in force")
        << QByteArray("[Salon]\r\nUnit=regular\r\n[Pax]\r\nEconom=50\r\n")
        << QList<int>{1, 1, 0, 0, 50, 0, 500, 1000} << QStringList{"50", "4500", "87500", "86500"};
    // No slider moves after the texts, so no recalculation replaces them.
    QTest::newRow("totals stay as the file has them")
        << QByteArray(
               "[Pax]\r\nPax_all=500\r\nEconom=4\r\n[Load]\r\nPayload=1\r\nTOW=2\r\nZFW=3\r\n")
        << QList<int>{1, 1, 2, 3, 4, 100, 500, 1000} << QStringList{"500", "1", "2", "3"};
    QTest::newRow("keys under other sections are not found")
        << QByteArray(
               "[Load]\r\nFirst=7\r\nUnit=lbs\r\n[Pax]\r\nCargo=7\r\n[Measure]\r\nFuel=7\r\n")
        << QList<int>{1, 1, 2, 3, 4, 100, 500, 1000} << QStringList{"9", "1320", "84320", "83320"};
    QTest::newRow("no INI text") << QByteArray("First=7\r\njust words\r\n")
                                 << QList<int>{1, 1, 2, 3, 4, 100, 500, 1000}
                                 << QStringList{"9", "1320", "84320", "83320"};
}

void TestPayload::handEditedFiles()
{
    QFETCH(QByteArray, content);
    SetLoad(2, 3, 4, 100, 500, 1000);
    QCOMPARE(Totals(), (QStringList{"9", "1320", "84320", "83320"}));
    const QString path = WorkDir() + QStringLiteral("/edited.ksv");
    WriteFile(path, content);
    dialogs.fileAnswers = {path};
    Form1->LoadPayload1->trigger();

    QTEST(Inputs(), "inputs");
    QTEST(Totals(), "totals");
    // A hand-edited charter file may seat passengers in the hidden first class.
    QCOMPARE(Form1->ScrollBar1->isHidden(), LayoutTwoClass == 1);
    ExpectNoBox();
}

void TestPayload::passengerTextStopsAUnitSwitch_data()
{
    QTest::addColumn<QByteArray>("content");
    QTest::addColumn<QString>("text");
    QTest::newRow("not an integer") << QByteArray("[Pax]\r\nPax_all=many\r\n") << "many";
    QTest::newRow("empty") << QByteArray("[Pax]\r\nPax_all=\r\n") << "";
}

// The loaded text stays until the next recalculation; a unit switch before that reads it
// as a number and stops there, with the steps before it done.
void TestPayload::passengerTextStopsAUnitSwitch()
{
    QFETCH(QByteArray, content);
    QFETCH(QString, text);
    SetLoad(2, 3, 4, 100, 500, 1000);
    const QString path = WorkDir() + QStringLiteral("/edited.ksv");
    WriteFile(path, content);
    dialogs.fileAnswers = {path};
    Form1->LoadPayload1->trigger();
    ExpectNoBox();
    QCOMPARE(Form1->edt_pax->Text(), text);

    TForm1& f = *Form1;
    f.show();
    QVERIFY(QTest::qWaitForWindowExposed(&f));
    QTest::mouseClick(f.Radio_lbs, Qt::LeftButton);
    ExpectBoxes({ErrorBox(QStringLiteral("'%1' is not a valid integer value.").arg(text))});
    QCOMPARE(UnitLbs, std::uint8_t(1));
    QCOMPARE(MaxPayload, 83920);
    QCOMPARE(f.GroupBox4->title(), QStringLiteral("Итоги расчета в фунтах"));
    QCOMPARE(f.ScrollBar6->Position(), 1000); // not converted
    QCOMPARE(f.edt_pax->Text(), text);

    f.ScrollBar3->SetPosition(5);
    QCOMPARE(f.edt_pax->Text(), QStringLiteral("10"));
}

void TestPayload::saveCancelled_data()
{
    QTest::addColumn<bool>("russian");
    QTest::addColumn<QString>("message");
    QTest::newRow("Russian") << true << "Загрузка не сохранена";
    QTest::newRow("English") << false << "Current payload not saved";
}

void TestPayload::saveCancelled()
{
    QFETCH(bool, russian);
    LangRussian = russian ? 1 : 0;
    LangEnglish = russian ? 0 : 1;
    LoadWorkedExample();
    const QStringList before = Sheet();
    dialogs.fileAnswers = {QString()};
    Form1->SavePayload1->trigger();

    QFETCH(QString, message);
    ExpectBoxes({InfoBox(message)});
    QCOMPARE(QDir(WorkDir()).entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden),
             QStringList());
    QCOMPARE(Sheet(), before);
}

void TestPayload::loadCancelled()
{
    LoadWorkedExample();
    const QStringList before = Sheet();
    dialogs.fileAnswers = {QString()};
    Form1->LoadPayload1->trigger();
    QCOMPARE(Sheet(), before);
    ExpectNoBox();
}

void TestPayload::failedSave_data()
{
    QList<FileFault> faults;
    // Saving replaces a file it cannot read: that is no failure (see writeOnlyFileIsReplaced).
    for (const FileFault& fault : StandardFileFaults())
        if (fault.name != u"unreadable file")
            faults << fault;
    faults << MoreFileFaults();
    faults.append({QStringLiteral("a file where the folder should be"),
                   [](const QString& file) {
                       return ArrangedFault{file + QStringLiteral("/new.ksv"), [] {}};
                   },
                   false});
    AddFaultRows(faults);
}

void TestPayload::failedSave()
{
    QFETCH(FileFault, fault);
    // The message the platform gives where it can be told before writing, else the
    // write error.
    const QMap<QString, QString> messages = {
        {"read-only file", "File access denied."},
        {"new file in a folder without write permission", "File access denied."},
        {"missing folder", "Invalid filename."},
        {"name taken by a folder", "File access denied."},
        {"a file where the folder should be", "Invalid filename."},
        {"full disk", "Unable to write to %1."},
        {"read-only file in a folder without write permission", "File access denied."},
        {"read-only file of another owner", "File access denied."},
        {"full disk, new file", "Unable to write to %1."},
        {"symbolic link to a read-only file", "File access denied."},
        {"symbolic link loop", "I/O error 40."},
        {"failing sync", "Unable to write to %1."},
        // The old file is swapped back in.
        {"failing folder flush", "Unable to write to %1."},
        {"new file in a read-only folder", "Unable to write to %1."},
        // Another program holds the file: the replacement is tried again for a moment.
        {"held open without share-delete", "Unable to write to %1."},
        {"held open by an editor", "Unable to write to %1."}};
    QVERIFY(messages.contains(fault.name));

    QTemporaryDir folder;
    // The save dialog makes the folder the current one, which Windows does not let go.
    const auto leave = qScopeGuard([this] { QDir::setCurrent(WorkDir()); });
    const QString file = folder.path() + QStringLiteral("/old.ksv");
    const QByteArray old = "[Pax]\r\nFirst=1\r\n";
    WriteFile(file, old);
    LoadWorkedExample();
    const QStringList sheet = Sheet();
    const QMap<QString, QByteArray> before = FolderSnapshot(folder.path());

    QString target;
    const bool arranged = RunUnderFault(fault, file, [&](const QString& path) {
        target = path;
        dialogs.fileAnswers = {path};
        Form1->SavePayload1->trigger();
    });
    if (!arranged)
        return;

    QCOMPARE(FolderSnapshot(folder.path()), before); // old file whole, nothing left behind
    const QString message = messages[fault.name];
    ExpectBoxes({ErrorBox(message.contains(u'%') ? message.arg(QDir::toNativeSeparators(target))
                                                 : message)});
    QCOMPARE(Sheet(), sheet);

    // The program goes on working: the same file saves once the fault is gone.
    dialogs.fileAnswers = {file};
    Form1->SavePayload1->trigger();
    ExpectNoBox();
    QCOMPARE(ReadFile(file), kWorkedExample);
}

void TestPayload::deviceNames_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<bool>("device"); // a name Windows keeps for a device
    QTest::addColumn<bool>("russian");
    QTest::newRow("nul.ksv") << "nul.ksv" << true << false;
    QTest::newRow("CON.ksv, Russian") << "CON.ksv" << true << true;
    QTest::newRow("Com1.ksv") << "Com1.ksv" << true << false;
    QTest::newRow("LPT9.tar.ksv") << "LPT9.tar.ksv" << true << false;
    QTest::newRow("aux, a blank before the extension") << "aux .ksv" << true << false;
    QTest::newRow("prn, dots and blanks at the end") << "prn.ksv. ." << true << true;
    QTest::newRow("superscript digit") << QStringLiteral("COM\u00B2.ksv") << true << false;
    QTest::newRow("console.ksv: no device") << "console.ksv" << false << false;
    QTest::newRow("COM10.ksv: no device") << "COM10.ksv" << false << false;
    QTest::newRow("nul-file.ksv: no device") << "nul-file.ksv" << false << false;
}

// A name that Windows keeps for a device is refused by the save and by the load there, in
// the interface language, before anything is written or read; elsewhere it is a file name
// like any other.
void TestPayload::deviceNames()
{
    QFETCH(QString, name);
    QFETCH(bool, device);
    QFETCH(bool, russian);
    LangRussian = russian ? 1 : 0;
    LangEnglish = russian ? 0 : 1;
    const bool refused = device && DeviceNamesReserved();
    QVERIFY(QDir().mkpath(WorkDir() + QStringLiteral("/loads")));
    const QString path = WorkDir() + QStringLiteral("/loads/") + name;
    LoadWorkedExample();
    dialogs.fileAnswers = {path};
    Form1->SavePayload1->trigger();
    if (!refused) {
        ExpectNoBox();
        QCOMPARE(ReadFile(path), kWorkedExample);
        return;
    }
    const QString shown = russian ? QStringLiteral("«%1»").arg(name) : u'"' + name + u'"';
    ExpectBoxes({ErrorBox(
        russian ? "Имя " + shown +
                      " Windows отводит устройству: файл с таким именем нельзя было бы ни "
                      "открыть, ни удалить. Выберите другое имя; ничего не записано."
                : "Windows keeps the name " + shown +
                      " for a device: a file of that name could be neither opened nor "
                      "deleted. Choose another name; nothing was written.")});
    QCOMPARE(FolderSnapshot(WorkDir() + QStringLiteral("/loads")), (QMap<QString, QByteArray>()));

    Form1->ScrollBar3->SetPosition(7);
    const QStringList sheet = Sheet();
    dialogs.fileAnswers = {path};
    Form1->LoadPayload1->trigger();
    ExpectBoxes({ErrorBox(russian ? "Имя " + shown +
                                        " Windows отводит устройству, а не файлу; ничего не "
                                        "прочитано."
                                  : "Windows keeps the name " + shown +
                                        " for a device, not a file; nothing was read.")});
    QCOMPARE(Sheet(), sheet);
}

void TestPayload::writeOnlyFileIsReplaced()
{
    FileFault unreadable;
    for (const FileFault& fault : StandardFileFaults())
        if (fault.name == u"unreadable file")
            unreadable = fault;
    // Windows has none but by its ACLs, which the table does not arrange.
    if (!unreadable.arrange)
        QSKIP("this system's fault table has no file that may be written but not read");

    const QString file = WorkDir() + QStringLiteral("/old.ksv");
    WriteFile(file, "[Pax]\r\nFirst=1\r\nOld=1\r\n");
    LoadWorkedExample();
    const bool arranged = RunUnderFault(unreadable, file, [&](const QString& path) {
        dialogs.fileAnswers = {path};
        Form1->SavePayload1->trigger();
    });
    if (!arranged)
        return;
    ExpectNoBox();
    QCOMPARE(ReadFile(file), kWorkedExample);
}

void TestPayload::saveKeepsTheFilesIdentity_data()
{
    AddFaultRows(KeptIdentityFaults());
}

// Saved over, a payload file stays its owner's, with its mode, ACL, attributes and links.
void TestPayload::saveKeepsTheFilesIdentity()
{
    QFETCH(FileFault, fault);
    QTemporaryDir folder;
    // The save dialog makes the folder the current one, which Windows does not let go.
    const auto leave = qScopeGuard([this] { QDir::setCurrent(WorkDir()); });
    const QString file = folder.path() + QStringLiteral("/load.ksv");
    WriteFile(file, "[Pax]\r\nFirst=1\r\n");
    LoadWorkedExample();
    QByteArray before;
    QByteArray after;
    const bool arranged = RunUnderFault(fault, file, [&](const QString& path) {
        before = IdentityOf(path);
        dialogs.fileAnswers = {path};
        Form1->SavePayload1->trigger();
        after = IdentityOf(path);
    });
    if (!arranged)
        return;
    ExpectNoBox();
    QCOMPARE(ReadFile(file), kWorkedExample);
    QCOMPARE(after, before);
}

void TestPayload::hostileLoads_data()
{
    QTest::addColumn<QString>("kind");
    QTest::addColumn<bool>("english");
    QTest::addColumn<bool>("refused"); // with the too-large box
    QTest::addColumn<int>("economy");  // afterwards; 4 is unchanged
    // edt_pax and edt_weight afterwards, the texts as the file has them; empty: unchanged
    QTest::addColumn<QStringList>("texts");

    const QStringList same;
    QTest::newRow("binary data") << "binary" << false << false << 4 << same;
    QTest::newRow("invalid UTF-8")
        << "invalid UTF-8" << false << false << 4
        << QStringList{QStringLiteral("\uFFFD\uFFFD"), QStringLiteral("\uFFFD(\uFFFD(")};
    QTest::newRow("a folder") << "folder" << false << false << 4 << same;
    QTest::newRow("a FIFO") << "fifo" << false << false << 4 << same;
    QTest::newRow("at the size limit: read") << "at limit" << false << false << 7 << same;
    QTest::newRow("one byte over the size limit") << "over limit" << false << true << 4 << same;
    QTest::newRow("huge sparse file") << "huge" << false << true << 4 << same;
    QTest::newRow("huge sparse file, English") << "huge" << true << true << 4 << same;
}

void TestPayload::hostileLoads()
{
    QFETCH(QString, kind);
    QFETCH(bool, english);
    if (english) {
        LangRussian = 0;
        LangEnglish = 1;
    }
    const QString path = WorkDir() + QStringLiteral("/hostile.ksv");
    // Padding that is INI text but no entry of ours, then an entry at the very end.
    auto padded = [](qint64 size) {
        const QByteArray tail = "[Pax]\r\nEconom=7\r\n";
        QByteArray text = "[Padding]\r\n";
        const qint64 line = 64;
        while (text.size() + tail.size() + 2 * line <= size)
            text += "x=" + QByteArray(line - 4, 'y') + "\r\n";
        text += "x=" + QByteArray(size - text.size() - tail.size() - 4, 'y') + "\r\n";
        return text + tail;
    };
    if (kind == u"binary") {
        QByteArray bytes(65536, '\0');
        QRandomGenerator random(42);
        for (char& c : bytes)
            c = char(random.bounded(256));
        WriteFile(path, bytes);
    } else if (kind == u"invalid UTF-8") {
        WriteFile(path, "[Measure]\r\nUnit=k\xC0g\r\n[Salon]\r\nUnit=\xFFregular\r\n[Pax]\r\n"
                        "First=\xC3\x28\r\nPax_all=\xFF\xFE\r\nEconom=\xED\xA0\x80\r\n"
                        "[Load]\r\nPayload=\xF0\x28\x8C\x28\r\n");
    } else if (kind == u"folder") {
        QVERIFY(QDir().mkdir(path));
    } else if (kind == u"fifo") {
        if (!Fifos())
            QSKIP("no FIFOs in this system's file systems");
        QVERIFY(MakeFifo(path));
    } else if (kind == u"at limit") {
        WriteFile(path, padded(kPayloadFileSizeLimit));
        QCOMPARE(QFileInfo(path).size(), kPayloadFileSizeLimit);
    } else if (kind == u"over limit") {
        WriteFile(path, padded(kPayloadFileSizeLimit + 1));
    } else {
        QFile huge(path);
        QVERIFY(huge.open(QIODevice::WriteOnly) && huge.resize(qint64(8) << 30));
    }
    SetLoad(2, 3, 4, 100, 500, 1000);
    const QStringList before = Sheet();
    // The sheet expected afterwards: as before, but for an economy and texts the file may
    // set.
    QFETCH(int, economy);
    QFETCH(QStringList, texts);
    const QStringList shown = {Form1->edt_pax->Text(), Form1->edt_weight->Text()};
    Form1->ScrollBar3->SetPosition(economy);
    if (!texts.isEmpty()) {
        Form1->edt_pax->SetText(texts[0]);
        Form1->edt_weight->SetText(texts[1]);
    }
    const QStringList expected = Sheet();
    Form1->ScrollBar3->SetPosition(4);
    Form1->edt_pax->SetText(shown[0]);
    Form1->edt_weight->SetText(shown[1]);
    QCOMPARE(Sheet(), before);

    QElapsedTimer timer;
    timer.start();
    dialogs.fileAnswers = {path};
    Form1->LoadPayload1->trigger();
    QVERIFY2(timer.elapsed() < 5000, qPrintable(QString::number(timer.elapsed())));

    QFETCH(bool, refused);
    if (refused)
        ExpectBoxes(
            {ErrorBox(english ? QStringLiteral("%1 is not a payload file: it is larger than 1 MiB.")
                                    .arg(QDir::toNativeSeparators(path))
                              : QStringLiteral("%1 не является файлом загрузки: он больше 1 МиБ.")
                                    .arg(QDir::toNativeSeparators(path)))});
    else
        ExpectNoBox();
    QCOMPARE(Sheet(), expected);

    // The program goes on working.
    Form1->ScrollBar3->SetPosition(10);
    QCOMPARE(Form1->edt_pax->Text(), QStringLiteral("15"));
    ExpectNoBox();
}

QTEST_MAIN(TestPayload)
#include "tst_payload.moc"
