// SPDX-License-Identifier: GPL-3.0-or-later
#include "model/AircraftCfgFile.h"

#include "model/IniFile.h"
#include "model/Language.h"
#include "platform/AppError.h"
#include "platform/FileAttributes.h"
#include "platform/FileErrors.h"
#include "platform/FileWrite.h"
#include "platform/Paths.h"

#include <cerrno>

namespace {
// The settings file gives back at most this many characters of a value.
constexpr qsizetype kMaxStoredPath = 2047;

bool IsBlank(QChar c)
{
    return c == u' ' || c == u'\t';
}

// The first update overwrites the aircraft's own empty weight: before it, the file is
// kept as it came, beside the file a link points to (whose bytes these are). Made once;
// without it nothing is written.
void KeepOriginal(const QString& path)
{
    const QByteArray copy =
        ResolveSymbolicLinks(NativePath(path)) + QByteArrayLiteral(".kestavo-original");
    const QString shown = ShownPath(copy);
    const int error = CopyFileOnce(NativePath(path), copy);
    // Someone else's file under the copy's name is not the aircraft's own: restoring it
    // would install their content.
    if (error == EEXIST)
        throw AppError(InLanguage(
            QStringLiteral("Файл %1 создан не Kestavo (это не обычный файл или у него другой "
                           "владелец), и он не может служить копией исходного файла. "
                           "AirCraft.cfg не изменён")
                .arg(shown),
            QStringLiteral("%1 was not made by Kestavo (it is not a plain file, or it belongs "
                           "to another user), so it cannot serve as the copy of the original "
                           "file. AirCraft.cfg was not changed")
                .arg(shown)));
    if (error != 0)
        throw AppError(InLanguage(
            QStringLiteral("Копия исходного файла %1 не создана: %2. AirCraft.cfg не изменён")
                .arg(shown, FileErrorMessage(error, shown)),
            QStringLiteral("The copy of the original file, %1, could not be made: %2. "
                           "AirCraft.cfg was not changed")
                .arg(shown, FileErrorMessage(error, shown))));
}
} // namespace

void UpdateEmptyWeight(const QString& path, const QString& value)
{
    // Everything that can be known before the write is checked before the mode changes.
    // A missing file is never made up: the program updates the simulator's own file.
    const FileStatus before = StatusOf(path);
    if (before.error != 0)
        RaiseFileError(before.error, path);
    // A file that cannot be read cannot be rewritten whole: refused as the write it is.
    if (!before.regular || !before.readable)
        RaiseWriteError(ShownPath(NativePath(path)));

    IniFile ini(path, kAircraftCfgSizeLimit);
    const QString section = QStringLiteral("WEIGHT_AND_BALANCE");
    const QString key = QStringLiteral("empty_weight");
    // A comment behind the old number belongs to the user's file, not to the value: it
    // stays as its bytes are. Reads the file whole and changes it in memory only.
    ini.WriteStringKeepingComment(section, key, value);

    KeepOriginal(path);
    // Whether the owner may write is left to the write's own checks: a file of another
    // owner may still be writable through its group bits.
    SetFileNormal(path);
    try {
        ini.UpdateFile();
    } catch (const NotFlushedError&) {
        // The new content is in place: it is left read-only, as after every save.
        SetFileReadOnly(path);
        throw;
    } catch (...) {
        // A failed save leaves the file as it found it, read-only state included, so
        // the simulator keeps a file that looks untouched and a retry starts over.
        RestoreMode(path, before.mode);
        throw;
    }
    SetFileReadOnly(path);
}

QString UnstorablePathReason(const QString& path)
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
