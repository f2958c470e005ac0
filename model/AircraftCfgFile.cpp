// SPDX-License-Identifier: GPL-3.0-or-later
#include "model/AircraftCfgFile.h"

#include "model/AircraftPackage.h"
#include "model/IniFile.h"
#include "model/Language.h"
#include "model/PackageLayout.h"
#include "platform/AppError.h"
#include "platform/FileAttributes.h"
#include "platform/FileErrors.h"
#include "platform/FileWrite.h"
#include "platform/Paths.h"

#include <optional>

namespace {
// The settings file gives back at most this many characters of a value.
constexpr qsizetype kMaxStoredPath = 2047;

bool IsBlank(QChar c)
{
    return c == u' ' || c == u'\t';
}

// The first update overwrites the aircraft's own empty weight: before it, the file is
// kept as it came, beside the file a link points to (whose bytes these are). Made once;
// without it nothing is written. `name` is the file as the messages call it.
void KeepOriginal(const QString& path, const QString& name)
{
    const QByteArray copy =
        ResolveSymbolicLinks(NativePath(path)) + QByteArrayLiteral(".kestavo-original");
    const QString shown = ShownPath(copy);
    try {
        CopyFileOnce(NativePath(path), copy);
    } catch (const NotOurCopyError&) {
        // Someone else's file under the copy's name is not the aircraft's own: restoring
        // it would install their content.
        throw AppError(InLanguage(
            QStringLiteral("Файл %1 создан не Kestavo (это не обычный файл или у него другой "
                           "владелец), и он не может служить копией исходного файла. "
                           "%2 не изменён")
                .arg(shown, name),
            QStringLiteral("%1 was not made by Kestavo (it is not a plain file, or it belongs "
                           "to another user), so it cannot serve as the copy of the original "
                           "file. %2 was not changed")
                .arg(shown, name)));
    } catch (const AppError& error) {
        throw AppError(
            InLanguage(QStringLiteral("Копия исходного файла %1 не создана: %2. %3 не изменён")
                           .arg(shown, error.Message(), name),
                       QStringLiteral("The copy of the original file, %1, could not be made: %2. "
                                      "%3 was not changed")
                           .arg(shown, error.Message(), name)));
    }
}

// A file with a NUL byte is no text (an aircraft may ship its files encrypted): an edit
// as text would destroy it.
void RefuseBinary(const QByteArray& bytes, const QString& path)
{
    if (!bytes.contains('\0'))
        return;
    throw AppError(InLanguage(
        QStringLiteral("%1 не текстовый файл (в нём есть нулевой байт; возможно, он "
                       "зашифрован), и Kestavo его не изменяет. Ничего не записано")
            .arg(path),
        QStringLiteral("%1 is not a text file (it holds a NUL byte; it may be encrypted), so "
                       "Kestavo does not change it. Nothing was written")
            .arg(path)));
}

// Puts the file back as it was before the write; false when that failed.
bool PutBack(const QString& path, const QByteArray& bytes, unsigned mode)
{
    SetFileNormal(path);
    try {
        ReplaceFileContent(NativePath(path), bytes);
    } catch (const NotFlushedError&) {
        // The old content is in place, only not surely on the disk yet.
    } catch (const AppError&) {
        SetFileReadOnly(path);
        return false;
    }
    return RestoreMode(path, mode);
}

// After `path` was written, gives its entries in the package's list its new size and last
// write time. When that fails, the file goes back to `old` and `mode`: a file that grew
// behind a stale size would be cut by the simulator.
void KeepListTrue(const PackageLayout& layout, const QString& path, const QByteArray& old,
                  unsigned mode)
{
    const QString shown = ShownPath(NativePath(path));
    try {
        const qint64 size = RegularFileSize(path);
        qint64 date = 0;
        if (size < 0 || !LastWriteFileTime(NativePath(path), date))
            RaiseWriteError(ShownPath(layout.Path()));
        layout.Update(size, date);
    } catch (const NotFlushedError&) {
        throw; // the list is true, only not surely on the disk yet
    } catch (const AppError& error) {
        if (PutBack(path, old, mode))
            throw AppError(InLanguage(
                QStringLiteral("%1. Список файлов пакета не обновлён, поэтому %2 возвращён в "
                               "прежний вид")
                    .arg(error.Message(), shown),
                QStringLiteral("%1. The package's list of files was not updated, so %2 was "
                               "put back as it was")
                    .arg(error.Message(), shown)));
        throw AppError(InLanguage(
            QStringLiteral("%1. Список файлов пакета не обновлён, и %2 не удалось вернуть в "
                           "прежний вид: симулятор прочтёт его по старому размеру. "
                           "Исходный файл восстанавливает команда Kestavo --restore")
                .arg(error.Message(), shown),
            QStringLiteral("%1. The package's list of files was not updated, and %2 could not "
                           "be put back as it was: the simulator will read it by its old "
                           "size. Kestavo --restore puts its original back")
                .arg(error.Message(), shown)));
    }
}

// The package's list for a file about to be written, checked before anything is written;
// none outside a package.
std::optional<PackageLayout> LayoutFor(const QString& path)
{
    const QByteArray file = NativePath(path);
    const AircraftPackage package = PackageOf(file);
    if (package.root.isEmpty())
        return std::nullopt;
    return std::optional<PackageLayout>(std::in_place, package.layout,
                                        PathInPackage(package, file));
}
} // namespace

QString AircraftWeightFile(const QString& chosen)
{
    const QByteArray native = NativePath(chosen);
    const QByteArray found = WeightAndBalanceFile(native);
    return found == native ? chosen : ShownPath(found);
}

void UpdateEmptyWeight(const QString& chosen, const QString& value)
{
    const QString path = AircraftWeightFile(chosen);
    // The messages of the older aircraft, whose aircraft.cfg has the weight, stay as they
    // were; another file is called by its name.
    const QString name =
        path == chosen ? QStringLiteral("AirCraft.cfg") : ShownPath(FileNameOf(NativePath(path)));
    // Everything that can be known before the write is checked before the mode changes.
    // A missing file is never made up: the program updates the simulator's own file.
    const FileStatus before = StatusOf(path);
    if (before.error != 0)
        RaiseFileError(before.error, path);
    // A file that cannot be read cannot be rewritten whole: refused as the write it is.
    if (!before.regular || !before.readable)
        RaiseWriteError(ShownPath(NativePath(path)));

    IniFile ini(path, kAircraftCfgSizeLimit);
    const QByteArray old = ini.Bytes();
    const QString section = QStringLiteral("WEIGHT_AND_BALANCE");
    const QString key = QStringLiteral("empty_weight");
    // A comment behind the old number belongs to the user's file, not to the value: it
    // stays as its bytes are. Reads the file whole and changes it in memory only.
    ini.WriteStringKeepingComment(section, key, value);
    RefuseBinary(old, ShownPath(NativePath(path)));
    const std::optional<PackageLayout> layout = LayoutFor(path);

    KeepOriginal(path, name);
    // Whether the owner may write is left to the write's own checks: a file of another
    // owner may still be writable through its group bits.
    SetFileNormal(path);
    std::optional<NotFlushedError> notFlushed;
    try {
        ini.UpdateFile();
    } catch (const NotFlushedError& error) {
        // The new content is in place: it is left read-only, as after every save, and
        // the package's list follows it.
        SetFileReadOnly(path);
        if (!layout)
            throw;
        notFlushed = error;
    } catch (...) {
        // A failed save leaves the file as it found it, read-only state included, so
        // the simulator keeps a file that looks untouched and a retry starts over.
        RestoreMode(path, before.mode);
        throw;
    }
    SetFileReadOnly(path);
    if (layout)
        KeepListTrue(*layout, path, old, before.mode);
    if (notFlushed)
        throw *notFlushed;
}

QString RestoreOriginal(const QString& chosen)
{
    const QString path = AircraftWeightFile(chosen);
    const QByteArray file = NativePath(path);
    const QByteArray copy = ResolveSymbolicLinks(file) + QByteArrayLiteral(".kestavo-original");
    const QString shown = ShownPath(file);
    const QString shownCopy = ShownPath(copy);
    const FileStatus before = StatusOf(path);
    if (before.error != 0)
        throw AppError(QStringLiteral("%1: %2").arg(shown, FileErrorMessage(before.error, path)));
    const WholeFile old = ReadWholeFile(file, kAircraftCfgSizeLimit);
    if (old.state != WholeFile::State::Read || !before.regular)
        RaiseWriteError(shown);
    const std::optional<PackageLayout> layout = LayoutFor(path);

    std::optional<NotFlushedError> notFlushed;
    try {
        RestoreKeptCopy(copy, file, kAircraftCfgSizeLimit);
    } catch (const NoKeptCopyError&) {
        throw AppError(InLanguage(
            QStringLiteral("Копии исходного файла %1 нет: Kestavo ещё не изменял %2. Ничего "
                           "не записано")
                .arg(shownCopy, shown),
            QStringLiteral("There is no copy of the original file, %1: Kestavo has not changed "
                           "%2. Nothing was written")
                .arg(shownCopy, shown)));
    } catch (const NotOurCopyError&) {
        throw AppError(InLanguage(
            QStringLiteral("Файл %1 создан не Kestavo (это не обычный файл или у него другой "
                           "владелец), и он не может служить копией исходного файла. "
                           "Ничего не записано")
                .arg(shownCopy),
            QStringLiteral("%1 was not made by Kestavo (it is not a plain file, or it belongs "
                           "to another user), so it cannot serve as the copy of the original "
                           "file. Nothing was written")
                .arg(shownCopy)));
    } catch (const NotFlushedError& error) {
        if (!layout)
            throw;
        notFlushed = error;
    }
    if (layout)
        KeepListTrue(*layout, path, old.bytes, before.mode);
    if (notFlushed)
        throw *notFlushed;
    QString done = InLanguage(QStringLiteral("%1 восстановлен из %2").arg(shown, shownCopy),
                              QStringLiteral("Restored %1 from %2").arg(shown, shownCopy));
    if (layout)
        done += InLanguage(QStringLiteral("; его запись в %1 обновлена"),
                           QStringLiteral("; its entry in %1 is updated"))
                    .arg(ShownPath(layout->Path()));
    return done;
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
