// SPDX-License-Identifier: GPL-3.0-or-later
#include "model/DeviceNames.h"

#include "model/Language.h"
#include "platform/AppError.h"
#include "platform/Paths.h"

void RefuseDeviceName(const QString& path, FileUse use)
{
    const QByteArray native = NativePath(path);
    if (!IsDeviceName(native))
        return;
    const QString name = ShownPath(FileNameOf(native));
    switch (use) {
    case FileUse::Save:
        throw AppError(InLanguage(
            QStringLiteral("Имя «%1» Windows отводит устройству: файл с таким именем нельзя было "
                           "бы ни открыть, ни удалить. Выберите другое имя; ничего не записано")
                .arg(name),
            QStringLiteral("Windows keeps the name \"%1\" for a device: a file of that name could "
                           "be neither opened nor deleted. Choose another name; nothing was "
                           "written")
                .arg(name)));
    case FileUse::Open:
        throw AppError(
            InLanguage(QStringLiteral("Имя «%1» Windows отводит устройству, а не файлу; ничего "
                                      "не прочитано")
                           .arg(name),
                       QStringLiteral("Windows keeps the name \"%1\" for a device, not a file; "
                                      "nothing was read")
                           .arg(name)));
    case FileUse::Choose:
        throw AppError(InLanguage(
            QStringLiteral("Файл не выбран: его имя, «%1», Windows отводит устройству").arg(name),
            QStringLiteral("The file was not chosen: Windows keeps its name, \"%1\", for a device")
                .arg(name)));
    }
}
