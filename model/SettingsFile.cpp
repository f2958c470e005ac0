// SPDX-License-Identifier: GPL-3.0-or-later
#include "model/SettingsFile.h"

#include "model/Globals.h"
#include "model/IniFile.h"
#include "platform/FileWrite.h"
#include "platform/Paths.h"

namespace {
constexpr int kDefaultPerson = 80;
constexpr int kDefaultBag = 20;

// A missing settings file is created empty, in its folder, created too when missing.
void CreateSettingsFile(const QByteArray& path)
{
    MakeFolders(FolderOf(path));
    CreateFileIfMissing(path);
}

} // namespace

QByteArray SettingsFilePath()
{
    // Asked for at every read of the file, several times per slider step. Its parts are
    // looked up each time, as either may change, but put together only when one has.
    thread_local QByteArray folder, executable, path;
    const QByteArray nowFolder = WindowsDirectory();
    const QByteArray nowExecutable = NativeExecutablePath();
    if (!path.isEmpty() && nowFolder == folder && nowExecutable == executable)
        return path;
    QByteArray file = nowFolder + '/' + FileNameOf(nowExecutable);
    // The extension is everything from the last "." of the file name on.
    const qsizetype dot = file.lastIndexOf('.');
    const qsizetype slash = file.lastIndexOf('/');
    if (dot > slash)
        file.truncate(dot);
    folder = nowFolder;
    executable = nowExecutable;
    path = file + ".ini";
    return path;
}

void LoadWeightSettings()
{
    // A missing file reads as empty, and an empty file gives 80 and 20 just as a missing
    // one does, so the file is not looked for first: one system call less on a path that
    // runs several times per slider step. The file is never created here.
    IniFile ini(SettingsFilePath());
    PersonWeight = ini.ReadInteger(QStringLiteral("Settings"), QStringLiteral("person"), 0);
    BagWeight = ini.ReadInteger(QStringLiteral("Settings"), QStringLiteral("bag"), 0);
    if (PersonWeight == 0 || BagWeight == 0) {
        PersonWeight = kDefaultPerson;
        BagWeight = kDefaultBag;
    }
}

void SaveWeightSettings(const QString& person, const QString& bag)
{
    const QByteArray path = SettingsFilePath();
    CreateSettingsFile(path);
    // Held from the read to the rewrite, so that another running copy's save in between
    // is not undone.
    const FileLock lock(path);
    IniFile ini(path);
    ini.WriteString(QStringLiteral("Settings"), QStringLiteral("person"), person);
    ini.WriteString(QStringLiteral("Settings"), QStringLiteral("bag"), bag);
    ini.UpdateFile();
}

void StoreAircraftCfgPath()
{
    const QByteArray path = SettingsFilePath();
    CreateSettingsFile(path);
    const FileLock lock(path);
    IniFile ini(path);
    ini.WriteString(QStringLiteral("Directory"), QStringLiteral("file"), AircraftCfgPath);
    ini.UpdateFile();
}

QString ReadAircraftCfgPath()
{
    IniFile ini(SettingsFilePath());
    return ini.ReadString(QStringLiteral("Directory"), QStringLiteral("file"), QString());
}
