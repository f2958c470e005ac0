// SPDX-License-Identifier: GPL-3.0-or-later
#include "PackageFixture.h"

#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTest>

// A whole number, as a maker may write it: the saved value is longer, and the file grows.
const QByteArray kFlightModelLine = "empty_weight = 180779 ; lbs, from the maker";

QByteArray FlightModelLineFor(const QByteArray& zfw)
{
    return "empty_weight = " + zfw + ".000000 ; lbs, from the maker";
}

QByteArray AircraftCfgOfPackage()
{
    return "[VERSION]\r\n"
           "major = 1\r\n"
           "minor = 0\r\n"
           "\r\n"
           "[VARIATION]\r\n"
           "base_container = \"..\\Corvale_WB\"\r\n"
           "\r\n"
           "[GENERAL]\r\n"
           "atc_type = \"CORVALE\"\r\n"
           "atc_model = \"CWB\"\r\n"
           "Category = \"airplane\"\r\n"
           "\r\n"
           "[FLTSIM.0]\r\n"
           "title = \"Corvale Wide-Body Kestavo Air\"\r\n"
           "model = \"\"\r\n"
           "texture = \"KA\"\r\n"
           "ui_manufacturer = \"Corvale\"\r\n"
           "ui_type = \"Wide-body\"\r\n";
}

QByteArray FlightModelCfg()
{
    return "[VERSION]\r\n"
           "major = 1\r\n"
           "minor = 0\r\n"
           "\r\n"
           "[WEIGHT_AND_BALANCE]\r\n"
           "max_gross_weight = 408200 ; lbs\r\n" +
           kFlightModelLine +
           "\r\n"
           "reference_datum_position = 0.0, 0.0, 0.0\r\n"
           "empty_weight_CG_position = -4.5, 0.0, 0.0\r\n"
           "max_number_of_stations = 2\r\n"
           "station_load.0 = \"340, 52.0, 0.0, 0.0, Crew\"\r\n"
           "station_load.1 = \"0, -20.0, 0.0, 0.0, Cargo\"\r\n"
           "\r\n"
           "[CONTACT_POINTS]\r\n"
           "static_pitch = 0.2\r\n"
           "static_cg_height = 11.4\r\n";
}

QByteArray LayoutOf(const QList<LayoutRow>& rows)
{
    QByteArray json = "{\r\n  \"content\": [";
    for (qsizetype i = 0; i < rows.size(); ++i) {
        json += i == 0 ? "\r\n" : ",\r\n";
        json += "    {\r\n      \"path\": \"" + rows[i].path.toUtf8() +
                "\",\r\n      \"size\": " + QByteArray::number(rows[i].size) +
                ",\r\n      \"date\": " + QByteArray::number(rows[i].date) + "\r\n    }";
    }
    return json + "\r\n  ]\r\n}";
}

QList<LayoutRow> RowsOf(const QMap<QString, QByteArray>& files)
{
    QList<LayoutRow> rows;
    qint64 date = 133500000000000000; // in 2024
    for (auto it = files.cbegin(); it != files.cend(); ++it)
        rows.append({it.key(), it.value().size(), date += 123456789});
    return rows;
}

QList<LayoutRow> WithRow(QList<LayoutRow> rows, const QString& path, qint64 size, qint64 date)
{
    for (LayoutRow& row : rows) {
        if (row.path == path) {
            row.size = size;
            row.date = date;
            return rows;
        }
    }
    qFatal("no row for %s", qPrintable(path));
}

QString AircraftFolder()
{
    return QStringLiteral("SimObjects/Airplanes/Corvale_WB");
}

QMap<QString, QByteArray> AircraftOf2020()
{
    const QString folder = AircraftFolder() + u'/';
    return {
        {folder + QStringLiteral("aircraft.cfg"), AircraftCfgOfPackage()},
        {folder + QStringLiteral("flight_model.cfg"), FlightModelCfg()},
        {folder + QStringLiteral("engines.cfg"), "[GENERALENGINEDATA]\r\nengine_type = 1\r\n"},
        {folder + QStringLiteral("model/Corvale_WB.xml"), "<ModelInfo version=\"1.1\"/>\r\n"},
    };
}

QMap<QString, QByteArray> ModularAircraftOf2024()
{
    const QString folder = AircraftFolder() + u'/';
    return {
        {folder + QStringLiteral("common/config/flight_model.cfg"), FlightModelCfg()},
        {folder + QStringLiteral("common/config/engines.cfg"),
         "[GENERALENGINEDATA]\r\nengine_type = 1\r\n"},
        {folder + QStringLiteral("presets/corvale/wb200/config/aircraft.cfg"),
         AircraftCfgOfPackage()},
        {folder + QStringLiteral("presets/corvale/wb200/config/attached_objects.cfg"),
         "[ATTACHED_OBJECT.0]\r\n"},
    };
}

void WritePackage(const QString& folder, const QMap<QString, QByteArray>& files, bool package)
{
    const auto write = [&folder](const QString& path, const QByteArray& bytes) {
        const QString file = folder + u'/' + path;
        if (!QDir().mkpath(QFileInfo(file).absolutePath()))
            qFatal("cannot create the folder of %s", qPrintable(file));
        QFile out(file);
        if (!out.open(QIODevice::WriteOnly | QIODevice::Truncate) ||
            out.write(bytes) != bytes.size())
            qFatal("cannot write %s", qPrintable(file));
    };
    for (auto it = files.cbegin(); it != files.cend(); ++it)
        write(it.key(), it.value());
    if (!package)
        return;
    write(QStringLiteral("manifest.json"),
          "{\r\n  \"dependencies\": [],\r\n  \"content_type\": \"AIRCRAFT\",\r\n"
          "  \"title\": \"Corvale Wide-Body\",\r\n  \"manufacturer\": \"Corvale\",\r\n"
          "  \"creator\": \"Kestavo tests\",\r\n  \"package_version\": \"1.0.0\",\r\n"
          "  \"minimum_game_version\": \"1.37.19\",\r\n"
          "  \"release_notes\": {\r\n    \"neutral\": {\r\n      \"LastUpdate\": \"\",\r\n"
          "      \"OlderHistory\": \"\"\r\n    }\r\n  }\r\n}");
    write(QStringLiteral("layout.json"), LayoutOf(RowsOf(files)));
}

qint64 FileTimeToTheMillisecond(const QString& path)
{
    // Milliseconds from 1601-01-01 to 1970-01-01, and 10^4 ticks a millisecond.
    constexpr qint64 kEpochMilliseconds = 11644473600000;
    const QDateTime written = QFileInfo(path).fileTime(QFileDevice::FileModificationTime);
    return (written.toMSecsSinceEpoch() + kEpochMilliseconds) * 10000;
}
