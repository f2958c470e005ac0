// SPDX-License-Identifier: GPL-3.0-or-later
// The main window's AirCraft.cfg: Btn_openClick, which chooses the aircraft's file, and
// BitBtn1Click, which saves the ZFW into it.
#include "controls/Dialogs.h"
#include "controls/FileDialog.h"
#include "model/AircraftCfgFile.h"
#include "model/DeviceNames.h"
#include "model/Globals.h"
#include "model/Language.h"
#include "model/SettingsFile.h"
#include "platform/AppError.h"
#include "platform/Conversions.h"
#include "ui/form1/Unit1.h"

#include <QDir>

void TForm1::Btn_openClick(QObject*)
{
    FileDialog* dialog = OpenDialogWithPlaces();
    dialog->Execute();
    // Kept and shown as the system's own dialogs give a path (on Windows with
    // backslashes); the save reads either form, as older settings files hold '/'.
    AircraftCfgPath = QDir::toNativeSeparators(dialog->FileName());
    if (AircraftCfgPath.isEmpty())
        return; // cancelled: the button and the stored path stay as they were
    // Off until the new path is safely stored, so that no save can go into the file of
    // an earlier choice.
    BitBtn1->setEnabled(false);
    RefuseDeviceName(AircraftCfgPath, FileUse::Choose);
    if (const QString reason = UnstorablePathReason(AircraftCfgPath); !reason.isEmpty())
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
    RefuseDeviceName(path, FileUse::Save);
    UpdateEmptyWeight(path, value);
    for (const QString& text :
         MessageTexts(QStringLiteral("Конфигурационный файл Aircraft.cfg модифицирован "),
                      QStringLiteral("Aircraft.cfg is saved")))
        MessageDlgInformation(text);
}
