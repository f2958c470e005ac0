// SPDX-License-Identifier: GPL-3.0-or-later
#include "model/PayloadFile.h"

#include "model/DeviceNames.h"
#include "model/IniFile.h"
#include "model/Language.h"
#include "platform/AppError.h"
#include "platform/FileAttributes.h"
#include "platform/FileErrors.h"
#include "platform/FileWrite.h"
#include "platform/Paths.h"

#include <QStringView>

#include <variant>

namespace {
using TextField = std::optional<QString> PayloadEntries::*;
using NumberField = std::optional<int> PayloadEntries::*;

struct Entry {
    QStringView section;
    QStringView key;
    std::variant<TextField, NumberField> field;

    // The names as the file's reader takes them, made without a copy.
    QString Section() const { return QString::fromRawData(section.data(), section.size()); }
    QString Key() const { return QString::fromRawData(key.data(), key.size()); }
};

// Every entry's section and key, in the order a save writes them; a read matches the
// names without regard to case.
constexpr Entry kEntries[] = {
    {u"Measure", u"Unit", &PayloadEntries::unit},
    {u"Salon", u"Unit", &PayloadEntries::layout},
    {u"Pax", u"Pax_all", &PayloadEntries::paxAll},
    {u"Pax", u"First", &PayloadEntries::first},
    {u"Pax", u"Buisness", &PayloadEntries::business},
    {u"Pax", u"Econom", &PayloadEntries::economy},
    {u"Pax", u"Pax_weight", &PayloadEntries::paxWeight},
    {u"Pax", u"Pax_cargo", &PayloadEntries::paxCargo},
    {u"Load", u"Cargo", &PayloadEntries::cargo},
    {u"Load", u"Fuel", &PayloadEntries::fuel},
    {u"Load", u"Payload", &PayloadEntries::payload},
    {u"Load", u"TOW", &PayloadEntries::tow},
    {u"Load", u"ZFW", &PayloadEntries::zfw},
};

// A stored value never holds a line break, so this default tells a missing entry.
void Read(IniFile& ini, const QString& section, const QString& key, std::optional<QString>& value)
{
    const QString missing = QStringLiteral("\n");
    const QString text = ini.ReadString(section, key, missing);
    value = text == missing ? std::nullopt : std::optional<QString>(text);
}

// Two reads with different defaults tell a stored integer from the default.
void Read(IniFile& ini, const QString& section, const QString& key, std::optional<int>& value)
{
    const int number = ini.ReadInteger(section, key, 0);
    if (number != 0 || ini.ReadInteger(section, key, 1) == 0)
        value = number;
    else
        value = std::nullopt;
}

void Write(IniFile& ini, const QString& section, const QString& key,
           const std::optional<QString>& value)
{
    if (value)
        ini.WriteString(section, key, *value);
}

void Write(IniFile& ini, const QString& section, const QString& key,
           const std::optional<int>& value)
{
    if (value)
        ini.WriteInteger(section, key, *value);
}
} // namespace

PayloadEntries ReadPayloadFile(const QString& path)
{
    RefuseDeviceName(path, FileUse::Open);
    if (RegularFileSize(path) > kPayloadFileSizeLimit)
        throw AppError(
            InLanguage(QStringLiteral("%1 не является файлом загрузки: он больше 1 МиБ."),
                       QStringLiteral("%1 is not a payload file: it is larger than 1 MiB."))
                .arg(ShownPath(NativePath(path))));
    IniFile ini(path);
    PayloadEntries entries;
    for (const Entry& entry : kEntries)
        std::visit([&](auto field) { Read(ini, entry.Section(), entry.Key(), entries.*field); },
                   entry.field);
    return entries;
}

void SavePayloadFile(const QString& path, const PayloadEntries& entries)
{
    RefuseDeviceName(path, FileUse::Save);
    if (const int error = WriteRefusal(NativePath(path)))
        RaiseFileError(error, path);
    // Built from nothing, so the file holds only these entries whatever it held before;
    // the old file is replaced only once the new content is complete.
    IniFile ini(path);
    ini.StartEmpty();
    for (const Entry& entry : kEntries)
        std::visit([&](auto field) { Write(ini, entry.Section(), entry.Key(), entries.*field); },
                   entry.field);
    ini.UpdateFile();
}
