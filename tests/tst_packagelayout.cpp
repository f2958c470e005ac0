// SPDX-License-Identifier: GPL-3.0-or-later
#include "model/PackageLayout.h"

#include <QTest>

Q_DECLARE_METATYPE(LayoutLookup::Result)

// The entries of one file in a package's layout.json, found in any layout a JSON writer may
// give the list, and changed in their two numbers alone.
class TestPackageLayout : public QObject {
    Q_OBJECT
private slots:
    void entries_data();
    void entries();
};

void TestPackageLayout::entries_data()
{
    QTest::addColumn<QByteArray>("json");
    QTest::addColumn<QString>("path");
    QTest::addColumn<LayoutLookup::Result>("result");
    QTest::addColumn<QByteArray>("after"); // with size 7 and date 133000000000000001

    using R = LayoutLookup::Result;
    const QString path = QStringLiteral("SimObjects/Airplanes/X/flight_model.cfg");
    QTest::newRow("one line")
        << QByteArray(
               R"({"content":[{"path":"SimObjects/Airplanes/X/flight_model.cfg","size":1234,)"
               R"("date":132000000000000000}]})")
        << path << R::Found
        << QByteArray(R"({"content":[{"path":"SimObjects/Airplanes/X/flight_model.cfg","size":7,)"
                      R"("date":133000000000000001}]})");
    // Strings that look like the structure, escapes, another case, the date before the size
    // and other members around it: only the entry's two numbers change.
    const QByteArray tricky =
        "{\n\t\"note\" : \"{\\\"content\\\": [\" ,\n"
        "\t\"content\" : [ {\"path\": \"SimObjects/Airplanes/X/aircraft.cfg\", \"size\": 10, "
        "\"date\": 20},\n"
        "\t\t{ \"date\" : 1.32e17 , \"extra\": {\"size\": [1, 2]}, \"path\" : "
        "\"simobjects\\/AIRPLANES/X/Flight_Model.cfg\", \"size\" : 99 }\n"
        "\t],\n\t\"size\": 5\n}\n";
    QTest::newRow("strings, escapes, letter case, order")
        << tricky << path << R::Found
        << QByteArray(tricky)
               .replace("1.32e17", "133000000000000001")
               .replace("\"size\" : 99", "\"size\" : 7");
    const QByteArray twice = R"({"content": [{"path": "a/b.cfg", "size": 1, "date": 2}, )"
                             R"({"path": "A/B.CFG", "size": 3, "date": 4}]})";
    QTest::newRow("listed twice: both")
        << twice << QStringLiteral("a/b.cfg") << R::Found
        << QByteArray(R"({"content": [{"path": "a/b.cfg", "size": 7, "date": 133000000000000001}, )"
                      R"({"path": "A/B.CFG", "size": 7, "date": 133000000000000001}]})");
    const QByteArray marked = "\xEF\xBB\xBF{\"content\": [{\"path\": \"a/b.cfg\", \"size\": 1, "
                              "\"size\": 2, \"date\": 3}]}";
    QTest::newRow("byte-order mark; a member given twice: the last, as Qt reads it")
        << marked << QStringLiteral("a/b.cfg") << R::Found
        << QByteArray(marked).replace("\"size\": 2, \"date\": 3",
                                      "\"size\": 7, \"date\": 133000000000000001");
    QTest::newRow("not listed") << twice << QStringLiteral("a/c.cfg") << R::NotListed
                                << QByteArray();
    QTest::newRow("a path that only ends the same")
        << twice << QStringLiteral("b.cfg") << R::NotListed << QByteArray();
    QTest::newRow("size as a string")
        << QByteArray(R"({"content": [{"path": "a/b.cfg", "size": "1", "date": 2}]})")
        << QStringLiteral("a/b.cfg") << R::NoNumbers << QByteArray();
    QTest::newRow("no date") << QByteArray(R"({"content": [{"path": "a/b.cfg", "size": 1}]})")
                             << QStringLiteral("a/b.cfg") << R::NoNumbers << QByteArray();
    QTest::newRow("content no list") << QByteArray(R"({"content": {"path": "a/b.cfg"}})")
                                     << QStringLiteral("a/b.cfg") << R::NotJson << QByteArray();
    QTest::newRow("an array at the top") << QByteArray(R"([{"path": "a/b.cfg"}])")
                                         << QStringLiteral("a/b.cfg") << R::NotJson << QByteArray();
    QTest::newRow("cut short") << QByteArray(R"({"content": [{"path": "a/b.cfg", "size": 1, "da)")
                               << QStringLiteral("a/b.cfg") << R::NotJson << QByteArray();
    QTest::newRow("empty") << QByteArray() << QStringLiteral("a/b.cfg") << R::NotJson
                           << QByteArray();
}

void TestPackageLayout::entries()
{
    QFETCH(QByteArray, json);
    QFETCH(QString, path);
    QFETCH(QByteArray, after);
    const LayoutLookup lookup = FindLayoutEntries(json, path);
    QTEST(lookup.result, "result");
    if (lookup.result == LayoutLookup::Result::NotJson)
        QVERIFY(!lookup.error.isEmpty());
    if (lookup.result != LayoutLookup::Result::Found)
        return;
    QCOMPARE(WithLayoutNumbers(json, lookup.entries, 7, 133000000000000001), after);
}

QTEST_GUILESS_MAIN(TestPackageLayout)
#include "tst_packagelayout.moc"
