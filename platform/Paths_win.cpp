// SPDX-License-Identifier: GPL-3.0-or-later
// The paths of Windows: UTF-8 inside the program, UTF-16 at every call, %APPDATA% for the
// settings, GetModuleFileNameW for the program itself.
#include "platform/FileSystem.h"
#include "platform/Paths.h"
#include "platform/PathsSystem.h"
#include "platform/WideNames.h"

#include <QRegularExpression>
#include <QString>
#include <QtGlobal>

#include <windows.h>

#include <shlobj.h>

namespace {
bool IsSeparator(char c)
{
    return c == '/' || c == '\\';
}

bool IsDriveLetter(char c)
{
    return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z');
}

QString FromWide(const std::wstring& name)
{
    return QString::fromWCharArray(name.data(), qsizetype(name.size()));
}

std::wstring ToWide(const QString& text)
{
    return text.toStdWString();
}

// What GetFullPathNameW makes of a name: absolute, "." and ".." taken out, backslashes.
std::wstring FullName(const std::wstring& name)
{
    DWORD size = ::GetFullPathNameW(name.c_str(), 0, nullptr, nullptr);
    for (int attempt = 0; size > 0 && attempt < 3; ++attempt) {
        std::wstring full(size, L'\0');
        const DWORD length = ::GetFullPathNameW(name.c_str(), size, full.data(), nullptr);
        if (length == 0)
            break;
        if (length < size) {
            full.resize(length);
            return full;
        }
        size = length + 1;
    }
    return name;
}
} // namespace

std::wstring WideName(const QByteArray& path)
{
    std::wstring name = ToWide(QString::fromUtf8(path));
    for (wchar_t& c : name) {
        if (c == L'/')
            c = L'\\';
    }
    if (name.rfind(LR"(\\?\)", 0) == 0 || name.rfind(LR"(\\.\)", 0) == 0)
        return name;
    std::wstring full = FullName(name);
    if (full.rfind(LR"(\\.\)", 0) == 0) {
        // GetFullPathNameW takes a device's name for the device wherever it stands: a file
        // "con.txt" in C:\sim would be CON. Alone ("NUL") it stays one; in a folder it is a
        // file of that folder, as the "\\?\" prefix keeps it.
        const std::size_t slash = name.find_last_of(L'\\');
        if (slash == std::wstring::npos)
            return full;
        full = FullName(name.substr(0, slash + 1)) + name.substr(slash + 1);
    }
    name = full;
    if (name.rfind(LR"(\\)", 0) == 0)
        return LR"(\\?\UNC\)" + name.substr(2);
    return LR"(\\?\)" + name;
}

QByteArray NarrowName(const std::wstring& name)
{
    QString path = FromWide(name);
    if (path.startsWith(QLatin1StringView(R"(\\?\UNC\)")))
        path = QStringLiteral(R"(\\)") + path.mid(8);
    else if (path.startsWith(QLatin1StringView(R"(\\?\)")))
        path = path.mid(4);
    return NativePath(path);
}

QByteArray NativePath(const QString& path)
{
    QByteArray bytes = path.toUtf8();
    bytes.replace('\\', '/');
    return bytes;
}

QString ShownPath(const QByteArray& path)
{
    // As Windows users read paths.
    QString shown = QString::fromUtf8(path);
    shown.replace(u'/', u'\\');
    return shown;
}

QByteArray WindowsDirectory()
{
    // %APPDATA%, where a user's programs keep their settings (the Windows directory itself
    // is not writable for a normal user on current Windows). The variable first, so that
    // a user (or a test) may move it; else the system's own record of the folder.
    const QString appData = qEnvironmentVariable("APPDATA");
    if (!appData.isEmpty())
        return NativePath(appData);
    PWSTR folder = nullptr;
    QByteArray path;
    if (SUCCEEDED(::SHGetKnownFolderPath(FOLDERID_RoamingAppData, 0, nullptr, &folder)))
        path = NativePath(QString::fromWCharArray(folder));
    ::CoTaskMemFree(folder);
    return path;
}

qsizetype PathRootLength(const QByteArray& path)
{
    // "C:/", "C:" (the current folder of drive C), "//server/share/", "/" (the current
    // drive's root).
    if (path.size() >= 2 && IsDriveLetter(path[0]) && path[1] == ':')
        return path.size() >= 3 && IsSeparator(path[2]) ? 3 : 2;
    if (path.size() >= 2 && IsSeparator(path[0]) && IsSeparator(path[1])) {
        qsizetype at = 2;
        for (int part = 0; part < 2 && at < path.size(); ++part) {
            while (at < path.size() && !IsSeparator(path[at]))
                ++at;
            if (at < path.size())
                ++at;
        }
        return at;
    }
    return !path.isEmpty() && IsSeparator(path[0]) ? 1 : 0;
}

QByteArray ExecutablePathFromSystem(const QByteArray& link)
{
    if (!link.isEmpty()) {
        QByteArray target;
        return ReadLinkTarget(link, target) == 0 ? target : QByteArray();
    }
    std::wstring name(MAX_PATH, L'\0');
    for (int attempt = 0; attempt < 6; ++attempt) {
        const DWORD length = ::GetModuleFileNameW(nullptr, name.data(), DWORD(name.size()));
        if (length == 0)
            return QByteArray();
        if (length < name.size()) {
            name.resize(length);
            return NarrowName(name);
        }
        name.resize(name.size() * 2);
    }
    return QByteArray();
}

bool IsDeviceName(const QByteArray& path)
{
    // What Windows takes for a device: the part of the name before its first dot (or
    // colon), blanks at its end dropped. A name of dots and blanks alone is no device.
    QString name = QString::fromUtf8(FileNameOf(path));
    const qsizetype end = name.indexOf(QRegularExpression(QStringLiteral("[.:]")));
    if (end >= 0)
        name.truncate(end);
    while (name.endsWith(u' '))
        name.chop(1);
    static const QRegularExpression device(
        QStringLiteral("^(CON|PRN|AUX|NUL|(COM|LPT)[1-9\u00B9\u00B2\u00B3])$"),
        QRegularExpression::CaseInsensitiveOption);
    return device.match(name).hasMatch();
}
