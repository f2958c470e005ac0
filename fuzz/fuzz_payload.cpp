// SPDX-License-Identifier: GPL-3.0-or-later
// The payload loader's reading of a file: the thirteen entries, each text entry through
// the integer conversion a unit switch or a save applies to it once loaded.

#include "FuzzFile.h"
#include "model/IniFile.h"
#include "model/PayloadFile.h"
#include "platform/AppError.h"
#include "platform/Conversions.h"

#include <cstddef>
#include <cstdint>
#include <initializer_list>
#include <optional>

namespace {
// The two reads behind an integer entry must agree with a plain read.
void CheckInteger(IniFile& ini, const std::optional<int>& entry, const char* section,
                  const char* key)
{
    constexpr int kDefault = -77777;
    const int plain =
        ini.ReadInteger(QString::fromLatin1(section), QString::fromLatin1(key), kDefault);
    if (entry ? plain != *entry : plain != kDefault)
        Finding("an integer entry differs from a plain read");
}
} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    static const QString path = ScratchFile("load.ksv");
    WriteWhole(path, QByteArray(reinterpret_cast<const char*>(data), qsizetype(size)));

    const PayloadEntries e = ReadPayloadFile(path);
    IniFile ini(path);
    for (const std::optional<QString>* text :
         {&e.unit, &e.layout, &e.paxAll, &e.paxWeight, &e.payload, &e.tow, &e.zfw}) {
        if (!*text)
            continue;
        if ((*text)->contains(u'\n'))
            Finding("a text entry holds a line break");
        try {
            static_cast<void>(StrToInt(**text));
        } catch (const AppError&) {
        }
    }
    CheckInteger(ini, e.first, "Pax", "First");
    CheckInteger(ini, e.business, "Pax", "Buisness");
    CheckInteger(ini, e.economy, "Pax", "Econom");
    CheckInteger(ini, e.paxCargo, "Pax", "Pax_cargo");
    CheckInteger(ini, e.cargo, "Load", "Cargo");
    CheckInteger(ini, e.fuel, "Load", "Fuel");
    return 0;
}
