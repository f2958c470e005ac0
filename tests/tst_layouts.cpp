// SPDX-License-Identifier: GPL-3.0-or-later
#include "harness/AppFixture.h"
#include "harness/SystemFiles.h"
#include "model/Globals.h"
#include "pictures/PictureLibrary.h"
#include "ui/Unit2.h"
#include "ui/Unit3.h"
#include "ui/form1/Layouts.h"
#include "ui/form1/Unit1.h"

#include <QBuffer>
#include <QDir>
#include <QFile>
#include <QPixmap>
#include <QRandomGenerator>
#include <QTest>
#include <QtEndian>
#include <optional>

// The two cabin layouts and the picture library they take their pictures from.
class TestLayouts : public AppFixture {
    Q_OBJECT
private slots:
    void init();
    void cleanup();
    void switchEmptiesCabin_data();
    void switchEmptiesCabin();
    void geometry_data();
    void geometry();
    void sameLayoutAgain();
    void unusableLibraryAtStartup_data();
    void unusableLibraryAtStartup();
    void unusableLibraryAtSwitch();
    void libraryWithoutThePicture();
    void libraryCheckedAtEverySwitch_data();
    void libraryCheckedAtEverySwitch();
    void everyTruncationIsRefused();
    void damagedBytesNeverCrash();

private:
    QStringList log_; // slider handlers in the order they ran
};

namespace {
const QString kNoPicture = QStringLiteral("Не удалось загрузить изображение");

// The library built with the program, beside the test program.
QByteArray BuiltLibrary()
{
    QFile f(QCoreApplication::applicationDirPath() + QStringLiteral("/Kestavo.dll"));
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

QImage Normal(const QImage& image)
{
    return image.convertToFormat(QImage::Format_ARGB32);
}

QImage Shown()
{
    return Normal(Form1->Image1->pixmap().toImage());
}

QImage BuiltPicture(const char* name)
{
    return Normal(PictureLibrary::FromBytes(BuiltLibrary()).Picture(QString::fromLatin1(name)));
}

QByteArray Png(const QColor& color)
{
    QImage image(6, 4, QImage::Format_ARGB32);
    image.fill(color);
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, "PNG");
    return bytes;
}

// A library in the resource-file layout (version 3) holding exactly these files at its
// top, so a test can say what the library holds.
QByteArray MakeLibrary(const QList<std::pair<QString, QByteArray>>& files)
{
    auto u16 = [](QByteArray& out, quint16 v) {
        char b[2];
        qToBigEndian(v, b);
        out.append(b, 2);
    };
    auto u32 = [](QByteArray& out, quint32 v) {
        char b[4];
        qToBigEndian(v, b);
        out.append(b, 4);
    };
    QByteArray data, names, tree;
    u32(tree, 0); // root: a directory of all files, the first child right after it
    u16(tree, 0x02);
    u32(tree, quint32(files.size()));
    u32(tree, 1);
    tree.append(8, '\0');
    for (const auto& [name, bytes] : files) {
        u32(tree, quint32(names.size()));
        u16(tree, 0);
        u32(tree, 0); // language, territory
        u32(tree, quint32(data.size()));
        tree.append(8, '\0');
        u16(names, quint16(name.size()));
        u32(names, 0);
        for (QChar c : name)
            u16(names, c.unicode());
        u32(data, quint32(bytes.size()));
        data += bytes;
    }
    QByteArray out("qres");
    u32(out, 3);
    u32(out, quint32(24 + data.size() + names.size()));
    u32(out, 24);
    u32(out, quint32(24 + data.size()));
    u32(out, 0);
    return out + data + names + tree;
}

void PutU32(QByteArray& bytes, qsizetype pos, quint32 v)
{
    qToBigEndian(v, bytes.data() + pos);
}

void ExpectLayout(bool threeClass)
{
    const TForm1& f = *Form1;
    QCOMPARE(LayoutThreeClass, std::uint8_t(threeClass ? 1 : 0));
    QCOMPARE(LayoutTwoClass, std::uint8_t(threeClass ? 0 : 1));
    QCOMPARE(f.ScrollBar2->x(), threeClass ? 136 : 8);
    QCOMPARE(f.ScrollBar3->Max(), threeClass ? 153 : 192);
    QCOMPARE(f.ScrollBar1->isHidden(), !threeClass);
}
} // namespace

void TestLayouts::init()
{
    SetPictureLibraryFolder(QString());
    AppFixture::init();
    log_.clear();
    // Record every slider handler run while keeping the real handler.
    const TForm1& f = *Form1;
    const QList<ScrollBar*> bars = {f.ScrollBar1, f.ScrollBar2, f.ScrollBar3, f.ScrollBar4,
                                    f.ScrollBar5};
    for (int i = 0; i < bars.size(); ++i) {
        bars[i]->OnChange = [this, n = QString::number(i + 1),
                             handler = bars[i]->OnChange](QObject* s) {
            log_ << n;
            handler(s);
        };
    }
}

void TestLayouts::cleanup()
{
    SetPictureLibraryFolder(QString());
    AppFixture::cleanup();
}

void TestLayouts::switchEmptiesCabin_data()
{
    QTest::addColumn<bool>("toThreeClass");
    QTest::addColumn<QList<int>>("load"); // first, business, economy, baggage, cargo, fuel
    QTest::addColumn<QStringList>("handlers");

    // A full three-class cabin (settings 80 and 20): every passenger slider goes to 0 in
    // turn and each takes the baggage down with it; the cargo stays.
    QTest::newRow("three-class full, to two-class")
        << false << QList<int>{10, 34, 153, 3940, 18400, 73000}
        << QStringList{"1", "5", "2", "5", "3", "5"};
    // Back from a full two-class cabin: the hidden first-class slider is at 0 already.
    QTest::newRow("two-class full, to three-class")
        << true << QList<int>{0, 30, 192, 4440, 15900, 50000} << QStringList{"2", "5", "3", "5"};
    QTest::newRow("cargo only, to two-class")
        << false << QList<int>{0, 0, 0, 0, 38100, 1000} << QStringList{};
}

void TestLayouts::switchEmptiesCabin()
{
    QFETCH(bool, toThreeClass);
    QFETCH(QList<int>, load);
    TForm1& f = *Form1;
    f.show();
    QVERIFY(QTest::qWaitForWindowExposed(&f));
    if (toThreeClass)
        QTest::mouseClick(f.Radiocharter, Qt::LeftButton);
    ExpectLayout(!toThreeClass);
    f.ScrollBar1->SetPosition(load[0]);
    f.ScrollBar2->SetPosition(load[1]);
    f.ScrollBar3->SetPosition(load[2]);
    f.ScrollBar5->SetPosition(load[3]);
    f.ScrollBar4->SetPosition(load[4]);
    f.ScrollBar6->SetPosition(load[5]);
    QCOMPARE(f.ScrollBar5->Position(), load[3]); // the load is aboard as meant
    QCOMPARE(f.ScrollBar4->Position(), load[4]);
    log_.clear();

    // The user clicks the other layout's radio button.
    QTest::mouseClick(toThreeClass ? f.Radioregular : f.Radiocharter, Qt::LeftButton);

    QTEST(log_, "handlers");
    ExpectLayout(toThreeClass);
    QVERIFY(toThreeClass ? !f.Radiocharter->Checked() : !f.Radioregular->Checked());
    for (Edit* e :
         {f.edt_first, f.edt_buisness, f.edt_econom, f.edt_pax, f.edt_pax_weight, f.edt_bag})
        QCOMPARE(e->Text(), QStringLiteral("0"));
    for (ScrollBar* s : {f.ScrollBar1, f.ScrollBar2, f.ScrollBar3, f.ScrollBar5})
        QCOMPARE(s->Position(), 0);
    const QString cargo = QString::number(load[4]);
    QCOMPARE(f.edt_cargo->Text(), cargo);
    QCOMPARE(f.edt_fuel->Text(), QString::number(load[5]));
    QCOMPARE(f.edt_weight->Text(), cargo); // the payload is the cargo alone
    QCOMPARE(f.edt_mtow->Text(), QString::number(82000 + load[4] + load[5]));
    QCOMPARE(f.ScrollBar5->Max(), 0);
    QCOMPARE(f.ScrollBar4->Max(), MaxPayload);
    if (toThreeClass) {
        // The first-class controls are back, empty, and the slider goes up to 10 again.
        QVERIFY(f.ScrollBar1->isVisible() && f.Label1->isVisible() && f.edt_first->isVisible());
        f.ScrollBar1->SetPosition(11);
        QCOMPARE(f.edt_first->Text(), QStringLiteral("10"));
    }
    QCOMPARE(Shown(), BuiltPicture(toThreeClass ? "FIRST" : "SECOND"));
    ExpectNoBox();
}

void TestLayouts::geometry_data()
{
    QTest::addColumn<bool>("threeClass");
    // ScrollBar2 left, Label2 left, ScrollBar2 max, edt_buisness left, ScrollBar3 left,
    // width and max, Label3 left
    QTest::addColumn<QList<int>>("values");
    // Three-class after a round trip, so that every value must be put back.
    QTest::newRow("three-class") << true << QList<int>{136, 136, 34, 243, 288, 169, 153, 288};
    QTest::newRow("two-class") << false << QList<int>{8, 8, 30, 115, 200, 257, 192, 200};
}

void TestLayouts::geometry()
{
    QFETCH(bool, threeClass);
    const TForm1& f = *Form1;
    SetTwoClassLayout();
    if (threeClass)
        SetThreeClassLayout();

    const QList<int> values = {f.ScrollBar2->x(),   f.Label2->x(),     f.ScrollBar2->Max(),
                               f.edt_buisness->x(), f.ScrollBar3->x(), f.ScrollBar3->width(),
                               f.ScrollBar3->Max(), f.Label3->x()};
    QTEST(values, "values");
    QCOMPARE(LayoutThreeClass, std::uint8_t(threeClass));
    QCOMPARE(LayoutTwoClass, std::uint8_t(!threeClass));
    for (QWidget* w : {static_cast<QWidget*>(f.ScrollBar1), static_cast<QWidget*>(f.Label1),
                       static_cast<QWidget*>(f.edt_first)})
        QCOMPARE(w->isHidden(), !threeClass);
    // What neither layout touches.
    QCOMPARE(f.ScrollBar1->Max(), 10);
    QCOMPARE(f.ScrollBar2->width(), 100);
    QCOMPARE(f.edt_econom->x(), 464);
    QCOMPARE(f.ScrollBar3->x() + f.ScrollBar3->width(), 457);
    for (QWidget* w : {static_cast<QWidget*>(f.ScrollBar2), static_cast<QWidget*>(f.ScrollBar3),
                       static_cast<QWidget*>(f.edt_buisness)})
        QCOMPARE(w->y(), 40);
    QCOMPARE(f.Label2->y(), 16);
    QCOMPARE(f.Label3->y(), 16);

    // The layout's own picture, made for the picture area.
    const QImage shown = Shown();
    QCOMPARE(shown.size(), f.Image1->size());
    QCOMPARE(shown, BuiltPicture(threeClass ? "FIRST" : "SECOND"));
    QVERIFY(shown != BuiltPicture(threeClass ? "SECOND" : "FIRST"));
    ExpectNoBox();
}

void TestLayouts::sameLayoutAgain()
{
    TForm1& f = *Form1;
    f.show();
    QVERIFY(QTest::qWaitForWindowExposed(&f));
    f.ScrollBar3->SetPosition(20);
    int clicks = 0;
    f.Radioregular->OnClick = [&, handler = f.Radioregular->OnClick](QObject* s) {
        ++clicks;
        handler(s);
    };

    // A click on the selected radio button does nothing.
    QTest::mouseClick(f.Radioregular, Qt::LeftButton);
    QCOMPARE(clicks, 0);
    QCOMPARE(f.edt_econom->Text(), QStringLiteral("20"));
    QCOMPARE(f.edt_pax->Text(), QStringLiteral("20"));

    // Called again, the procedure repeats every step: it empties the cabin, recalculates
    // (a stale total is refreshed) and loads the picture anew from the library.
    const QString folder = WorkDir() + QStringLiteral("/library");
    QVERIFY(QDir().mkpath(folder));
    SetPictureLibraryFolder(folder);
    WriteFile(folder + QStringLiteral("/Kestavo.dll"), MakeLibrary({{"FIRST", Png(Qt::red)}}));
    SetThreeClassLayout();
    QCOMPARE(f.edt_pax->Text(), QStringLiteral("0"));
    QCOMPARE(Shown().pixelColor(0, 0), QColor(Qt::red));

    f.edt_mtow->SetText(QStringLiteral("1"));
    WriteFile(folder + QStringLiteral("/Kestavo.dll"), MakeLibrary({{"FIRST", Png(Qt::blue)}}));
    log_.clear();
    SetThreeClassLayout();
    QCOMPARE(log_, QStringList()); // every class slider at 0 already: no handler runs
    QCOMPARE(f.edt_mtow->Text(), QStringLiteral("82000"));
    QCOMPARE(Shown().pixelColor(0, 0), QColor(Qt::blue));
    ExpectLayout(true);
    ExpectNoBox();
}

void TestLayouts::unusableLibraryAtStartup_data()
{
    QTest::addColumn<QByteArray>("content"); // what lies under the library's name
    QTest::addColumn<bool>("present");
    QTest::addColumn<bool>("unreadable");

    const QByteArray built = BuiltLibrary();
    QVERIFY(built.size() > 1000);
    QByteArray backwards = MakeLibrary({{"FIRST", Png(Qt::red)}});
    // The root's children start at the root itself.
    PutU32(backwards, qFromBigEndian<quint32>(backwards.constData() + 8) + 10, 0);
    QByteArray wildData = MakeLibrary({{"FIRST", Png(Qt::red)}});
    PutU32(wildData, 24, 0x7fffffff); // the picture's size runs far past the end
    QByteArray wildTree = built;
    PutU32(wildTree, 8, 0xfffffff0);
    QByteArray garbage(4096, '\0');
    QRandomGenerator random(1); // the same garbage at every run
    for (char& c : garbage)
        c = char(random.bounded(256));

    QTest::newRow("missing") << QByteArray() << false << false;
    QTest::newRow("empty") << QByteArray() << true << false;
    QTest::newRow("header only") << built.left(24) << true << false;
    QTest::newRow("truncated by half") << built.left(built.size() / 2) << true << false;
    QTest::newRow("last byte missing") << built.chopped(1) << true << false;
    QTest::newRow("garbage") << garbage << true << false;
    QTest::newRow("text file") << QByteArray("MZ this is not a library\r\n") << true << false;
    QTest::newRow("tree that loops") << backwards << true << false;
    QTest::newRow("data past the end") << wildData << true << false;
    QTest::newRow("tree past the end") << wildTree << true << false;
    QTest::newRow("unreadable") << built << true << true;
}

void TestLayouts::unusableLibraryAtStartup()
{
    QFETCH(QByteArray, content);
    QFETCH(bool, present);
    QFETCH(bool, unreadable);
    const QString folder = WorkDir() + QStringLiteral("/library");
    QVERIFY(QDir().mkpath(folder));
    const QString path = folder + QStringLiteral("/Kestavo.dll");
    if (present)
        WriteFile(path, content);
    std::optional<PermissionBits> noOverride;
    if (unreadable) {
        noOverride.emplace();
        if (!noOverride->Bind())
            QSKIP("file permissions do not bind this process");
        QVERIFY(QFile::setPermissions(path, QFile::Permissions()));
    }
    SetPictureLibraryFolder(folder);

    // The box comes while the main window is being created: not shown yet, and the About
    // window not made yet.
    bool windowShown = true, aboutMade = true;
    dialogs.onBox = [&](const ShownBox&) {
        windowShown = Form1->isVisible();
        aboutMade = Form2 != nullptr;
    };
    RestartProgram();
    noOverride.reset();
    ExpectBoxes({PlainBox(kNoPicture)});
    QVERIFY(!windowShown);
    QVERIFY(!aboutMade);

    // Start-up went on: an empty picture, the first view, the other windows.
    QVERIFY(Form1->Image1->pixmap().isNull());
    QCOMPARE(Form1->edt_mtow->Text(), QStringLiteral("82000"));
    QCOMPARE(Form1->edt->Text(), QStringLiteral("185300"));
    ExpectLayout(true);
    QVERIFY(Form2 && Form3);
}

void TestLayouts::unusableLibraryAtSwitch()
{
    TForm1& f = *Form1;
    const QImage first = Shown();
    QCOMPARE(first, BuiltPicture("FIRST"));
    f.ScrollBar2->SetPosition(5);
    // The library is gone now, and the interface speaks English.
    SetPictureLibraryFolder(WorkDir() + QStringLiteral("/nowhere"));
    LangRussian = 0;
    LangEnglish = 1;

    // The box comes after the cabin was emptied and before the controls are rearranged.
    QString paxAtBox;
    bool firstClassShownAtBox = false, flagsSetAtBox = false;
    dialogs.onBox = [&](const ShownBox&) {
        paxAtBox = f.edt_pax->Text();
        firstClassShownAtBox = !f.ScrollBar1->isHidden();
        flagsSetAtBox = LayoutTwoClass == 1 && LayoutThreeClass == 0;
    };
    f.Radiocharter->SetChecked(true);
    ExpectBoxes({PlainBox(kNoPicture)}); // in Russian whatever the language
    QCOMPARE(paxAtBox, QStringLiteral("0"));
    QVERIFY(firstClassShownAtBox);
    QVERIFY(flagsSetAtBox);
    // Everything but the picture switched; the old picture stays.
    ExpectLayout(false);
    QCOMPARE(f.ScrollBar3->width(), 257);
    QCOMPARE(f.ScrollBar2->Position(), 0);
    QCOMPARE(Shown(), first);

    // Every switch asks the library again.
    f.Radioregular->SetChecked(true);
    ExpectBoxes({PlainBox(kNoPicture)});
    ExpectLayout(true);
    QCOMPARE(Shown(), first);
}

void TestLayouts::libraryWithoutThePicture()
{
    const QString folder = WorkDir() + QStringLiteral("/library");
    QVERIFY(QDir().mkpath(folder));
    SetPictureLibraryFolder(folder);
    // No "FIRST" at all, and a "SECOND" that is not a picture.
    WriteFile(folder + QStringLiteral("/Kestavo.dll"),
              MakeLibrary({{"OTHER", Png(Qt::red)}, {"SECOND", QByteArray("not a picture")}}));
    RestartProgram();
    ExpectNoBox();
    QVERIFY(Form1->Image1->pixmap().isNull());

    // A switch to a layout whose picture is not decodable: empty too, and no message.
    Form1->Image1->setPixmap(QPixmap::fromImage(BuiltPicture("FIRST")));
    SetTwoClassLayout();
    ExpectNoBox();
    QVERIFY(Form1->Image1->pixmap().isNull());
    ExpectLayout(false);

    // Resource names match without regard to case, as the platform's do.
    WriteFile(folder + QStringLiteral("/Kestavo.dll"), MakeLibrary({{"first", Png(Qt::green)}}));
    SetThreeClassLayout();
    QCOMPARE(Shown().pixelColor(0, 0), QColor(Qt::green));
    ExpectNoBox();
}

void TestLayouts::libraryCheckedAtEverySwitch_data()
{
    QTest::addColumn<QByteArray>("after"); // the library at the second switch
    QTest::addColumn<bool>("loads");
    QTest::addColumn<QColor>("shown");

    const QByteArray red = MakeLibrary({{"FIRST", Png(Qt::red)}});
    QTest::newRow("the same bytes") << red << true << QColor(Qt::red);
    QTest::newRow("another picture")
        << MakeLibrary({{"FIRST", Png(Qt::blue)}}) << true << QColor(Qt::blue);
    // The picture's bytes are those on show, but the tree behind them is cut or wild.
    QTest::newRow("cut after the picture") << red.chopped(1) << false << QColor(Qt::red);
    QByteArray wildTree = red;
    PutU32(wildTree, 8, 0xfffffff0);
    QTest::newRow("tree past the end") << wildTree << false << QColor(Qt::red);
}

void TestLayouts::libraryCheckedAtEverySwitch()
{
    QFETCH(QByteArray, after);
    QFETCH(bool, loads);
    QFETCH(QColor, shown);
    const QString folder = WorkDir() + QStringLiteral("/library");
    QVERIFY(QDir().mkpath(folder));
    SetPictureLibraryFolder(folder);
    const QString path = folder + QStringLiteral("/Kestavo.dll");
    WriteFile(path, MakeLibrary({{"FIRST", Png(Qt::red)}}));
    SetThreeClassLayout();
    ExpectNoBox();
    QCOMPARE(Shown().pixelColor(0, 0), QColor(Qt::red));

    WriteFile(path, after);
    SetThreeClassLayout();
    if (loads)
        ExpectNoBox();
    else
        ExpectBoxes({PlainBox(kNoPicture)});
    QCOMPARE(Shown().pixelColor(0, 0), shown);
}

void TestLayouts::everyTruncationIsRefused()
{
    const QByteArray built = BuiltLibrary();
    const PictureLibrary whole = PictureLibrary::FromBytes(built);
    QVERIFY(whole.IsLoaded());
    QCOMPARE(whole.Picture(QStringLiteral("FIRST")).size(), QSize(505, 161));
    QCOMPARE(whole.Picture(QStringLiteral("SECOND")).size(), QSize(505, 161));
    for (qsizetype n = 0; n < built.size(); ++n) {
        if (PictureLibrary::FromBytes(built.left(n)).IsLoaded())
            QFAIL(qPrintable(QStringLiteral("a library cut to %1 bytes was loaded").arg(n)));
    }
}

void TestLayouts::damagedBytesNeverCrash()
{
    // Every byte of the header, names and tree (everything but the pictures' own bytes)
    // set to a few telling values: the loader refuses or loads, but reads nothing outside
    // the file (the sanitizer build watches) and never hangs.
    const QByteArray built = BuiltLibrary();
    const quint32 names = qFromBigEndian<quint32>(built.constData() + 16);
    // rcc writes the pictures first, then the names, then the tree.
    QVERIFY(qFromBigEndian<quint32>(built.constData() + 12) < names);
    QVERIFY(names < qFromBigEndian<quint32>(built.constData() + 8));
    QList<qsizetype> positions;
    for (qsizetype i = 0; i < 24; ++i)
        positions << i;
    for (qsizetype i = names; i < built.size(); ++i)
        positions << i;
    int loaded = 0;
    for (qsizetype pos : positions) {
        for (char value : {'\x00', '\x01', '\x7f', '\x80', '\xff'}) {
            QByteArray damaged = built;
            damaged[pos] = value;
            const PictureLibrary library = PictureLibrary::FromBytes(damaged);
            if (library.IsLoaded()) {
                ++loaded;
                library.Picture(QStringLiteral("FIRST"));
                library.Picture(QStringLiteral("SECOND"));
            }
        }
    }
    QVERIFY(loaded > 0); // some damage (a hash, a date) leaves the structure whole
}

QTEST_MAIN(TestLayouts)
#include "tst_layouts.moc"
