// SPDX-License-Identifier: GPL-3.0-or-later
// The aircraft's AirCraft.cfg: choosing the file, and saving the ZFW into it.
#include "controls/Dialogs.h"
#include "controls/FileDialog.h"
#include "model/AircraftCfgFile.h"
#include "model/Globals.h"
#include "model/Language.h"
#include "model/SettingsFile.h"
#include "platform/AppError.h"
#include "platform/Conversions.h"
#include "ui/form1/Unit1.h"

namespace {
// The settings file gives back at most this many characters of a value.
constexpr qsizetype kMaxStoredPath = 2047;

bool IsBlank(QChar c)
{
    return c == u' ' || c == u'\t';
}

// Why the settings file could not give the path back whole; empty when it can. A path
// that came back changed would send the weight into another file.
QString UnstorableReason(const QString& path)
{
    if (path.size() > kMaxStoredPath)
        return InLanguage(QStringLiteral("Файл не выбран: путь к нему длиннее 2047 символов"),
                          QStringLiteral("The file was not chosen: its path is longer than "
                                         "2047 characters"));
    if (path.contains(u'\r') || path.contains(u'\n'))
        return InLanguage(QStringLiteral("Файл не выбран: путь к нему содержит перевод строки"),
                          QStringLiteral("The file was not chosen: its path holds a line break"));
    // The settings file drops blanks around a value.
    if (IsBlank(path.front()) || IsBlank(path.back()))
        return InLanguage(
            QStringLiteral("Файл не выбран: путь к нему начинается или кончается пробелом"),
            QStringLiteral("The file was not chosen: its path begins or ends with a blank"));
    return QString();
}
} // namespace

void TForm1::Btn_openClick(QObject*)
{
    OpenDialog1->Execute();
    AircraftCfgPath = OpenDialog1->FileName();
    if (AircraftCfgPath.isEmpty())
        return; // cancelled: the button and the stored path stay as they were
    // Off until the new path is safely stored, so that no save can go into the file of
    // an earlier choice.
    BitBtn1->setEnabled(false);
    if (const QString reason = UnstorableReason(AircraftCfgPath); !reason.isEmpty())
        throw AppError(reason);
    StoreAircraftCfgPath();
    if (ReadAircraftCfgPath() != AircraftCfgPath)
        throw AppError(InLanguage(
            QStringLiteral("Файл не выбран: путь к нему не читается из файла настроек "
                           "без изменений"),
            QStringLiteral("The file was not chosen: its path does not read back unchanged "
                           "from the settings file")));
    if (!Radio_kg->Checked())
        BitBtn1->setEnabled(true);
}

void TForm1::BitBtn1Click(QObject*)
{
    const QString zfw = edt_zfw->Text();
    // A payload file can put any text into the field; only an integer goes into the
    // simulator's file, and then exactly as it stands.
    static_cast<void>(StrToInt(zfw));
    const QString value = zfw + QStringLiteral(".000000");
    const QString path = ReadAircraftCfgPath();
    if (path.isEmpty())
        throw AppError(
            InLanguage(QStringLiteral("Файл AirCraft.cfg не выбран, ничего не записано"),
                       QStringLiteral("No AirCraft.cfg file has been chosen; nothing was "
                                      "written")));
    UpdateEmptyWeight(path, value);
    for (const QString& text :
         MessageTexts(QStringLiteral("Конфигурационный файл Aircraft.cfg модифицирован "),
                      QStringLiteral("Aircraft.cfg is saved")))
        MessageDlgInformation(text);
}
