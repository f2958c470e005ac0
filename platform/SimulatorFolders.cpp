// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/SimulatorFolders.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QtGlobal>

#include <algorithm>
#include <utility>

namespace {
// How deep under a drive a simulator's folder may lie.
constexpr int kMaxDepth = 3;
// Folders read in one search at most, whatever the machine holds: a few thousand reads take
// milliseconds from the cache.
constexpr int kMaxFolderReads = 5000;
// Aircraft folders looked into for an aircraft.cfg before an Aircraft folder is taken for
// something else's: nearly every aircraft folder of a simulator holds one, and the few
// that do not (shared textures) do not hide it.
constexpr int kMaxAircraftLooks = 8;
// A libraryfolders.vdf holds a few lines per library.
constexpr qint64 kMaxVdfBytes = 1024 * 1024;

bool Named(const QFileInfo& info, QLatin1StringView name)
{
    // Windows names are not case-sensitive, and installers spell them as they like.
    return info.fileName().compare(name, Qt::CaseInsensitive) == 0;
}

const QFileInfo* Find(const QFileInfoList& children, QLatin1StringView name)
{
    for (const QFileInfo& child : children) {
        if (Named(child, name))
            return &child;
    }
    return nullptr;
}

// Windows' own folders at the top of a drive, and the user profiles: no simulator lives
// there, and they are the largest part of a drive.
bool IsSystemFolder(const QFileInfo& folder)
{
    static const QStringList names{
        QStringLiteral("windows"),      QStringLiteral("users"),
        QStringLiteral("ProgramData"),  QStringLiteral("Documents and Settings"),
        QStringLiteral("$Recycle.Bin"), QStringLiteral("System Volume Information"),
        QStringLiteral("Recovery")};
    return names.contains(folder.fileName(), Qt::CaseInsensitive);
}

bool IsProgramFiles(const QFileInfo& folder)
{
    return Named(folder, QLatin1StringView("Program Files")) ||
           Named(folder, QLatin1StringView("Program Files (x86)"));
}

bool IsInside(const QString& path, const QString& folder)
{
    if (!path.startsWith(folder) || path.size() <= folder.size())
        return false;
    // A drive's root ("C:/") ends with its separator.
    return folder.endsWith(u'/') || path[folder.size()] == u'/';
}

QString Canonical(const QString& path)
{
    return path.isEmpty() ? QString() : QFileInfo(path).canonicalFilePath();
}

// "X:\..." or "X:/...": an absolute path of Windows, on any system.
bool IsWindowsPath(const QString& path)
{
    if (path.size() < 3 || path[1] != u':' || (path[2] != u'\\' && path[2] != u'/'))
        return false;
    const char16_t letter = path[0].toLower().unicode();
    return letter >= u'a' && letter <= u'z';
}

// A library path that a Steam client of this system lists, as a path to open; "" for one
// that is not an absolute path here (a relative one would name a folder of our current
// directory).
QString HostPath(const QString& listed)
{
    const QString path = QDir::fromNativeSeparators(listed);
    return QDir::isAbsolutePath(path) ? path : QString();
}

// A Windows path ("D:\SteamLibrary") as the Wine prefix `prefix` sees it: C: is the
// prefix's drive_c, another letter leads where the prefix's dosdevices link for it leads
// (d: to the folder the user gave Wine as D:, z: to /), as Wine itself resolves it. ""
// for a path the prefix cannot name: no link for its letter (never guessed, nor sent to
// z:), a path that climbs with "..", or no Windows path at all.
QString PrefixPath(const QString& prefix, const QString& windowsPath)
{
    if (!IsWindowsPath(windowsPath))
        return QString();
    const QStringList parts =
        windowsPath.mid(3).replace(u'\\', u'/').split(u'/', Qt::SkipEmptyParts);
    if (parts.contains(QStringLiteral("..")))
        return QString();
    const QChar letter = windowsPath[0].toLower();
    QString path = letter == u'c' ? prefix + QStringLiteral("/drive_c")
                                  : prefix + QStringLiteral("/dosdevices/") + letter + u':';
    for (const QString& part : parts)
        path += u'/' + part;
    return path;
}

class Search {
public:
    QStringList found;

    void WinePrefix(const QString& prefix)
    {
        const QString root = Canonical(prefix);
        if (root.isEmpty() || walked_.contains(root))
            return;
        walked_.append(root);
        const QString driveC = Canonical(root + QStringLiteral("/drive_c"));
        if (IsInside(driveC, root))
            Walk(driveC, {root, root, false}, 0);
    }

    void Drive(const QString& drive)
    {
        const QString root = Canonical(drive);
        if (root.isEmpty() || walked_.contains(root))
            return;
        walked_.append(root);
        Walk(root, {root, QString(), true}, 0);
    }

    // The Steam client installed in `folder`: its own library and those its
    // libraryfolders.vdf lists, Windows paths of the Wine prefix `prefix` when the client
    // runs in one, this system's own paths when `prefix` is "".
    void SteamClient(const QString& folder, const QString& prefix)
    {
        const QString client = Canonical(folder);
        if (client.isEmpty() || clients_.contains(client))
            return;
        clients_.append(client);
        SteamLibrary(client);
        QFile vdf(client + QStringLiteral("/steamapps/libraryfolders.vdf"));
        if (vdf.size() <= kMaxVdfBytes && vdf.open(QIODevice::ReadOnly)) {
            // A listed library is looked at only in its steamapps folder, never walked: so
            // it may lie anywhere, also out of the prefix, where its client put it.
            for (const QString& other : SteamLibraryFolders(vdf.readAll()))
                SteamLibrary(
                    Canonical(prefix.isEmpty() ? HostPath(other) : PrefixPath(prefix, other)));
        }
    }

private:
    // What one walk stays inside: no link leads out of `root`; a Steam client met on the
    // way reads its libraries as paths of the Wine prefix `prefix` ("" on Windows itself);
    // a Windows drive's Program Files folders come first.
    struct Tree {
        QString root;
        QString prefix;
        bool drive;
    };

    void SteamLibrary(const QString& library)
    {
        if (library.isEmpty() || libraries_.contains(library))
            return;
        libraries_.append(library);
        const QString steamapps = library + QStringLiteral("/steamapps");
        for (const QFileInfo& game : Subfolders(steamapps + QStringLiteral("/common"))) {
            if (IsSimulator(Subfolders(game.filePath())))
                Add(game.canonicalFilePath());
        }
        for (const QFileInfo& app : Subfolders(steamapps + QStringLiteral("/compatdata")))
            WinePrefix(app.filePath() + QStringLiteral("/pfx"));
    }

    // `folder` lies `depth` folders below the tree's root.
    void Walk(const QString& folder, const Tree& tree, int depth)
    {
        QFileInfoList children = Subfolders(folder);
        if (depth > 0) {
            if (IsSimulator(children)) {
                Add(folder);
                return;
            }
            // A Steam folder may hold other games beside its own (D:\Games as a library):
            // the walk goes on.
            if (Find(children, QLatin1StringView("steamapps")))
                SteamClient(folder, tree.prefix);
        }
        if (depth == kMaxDepth)
            return;
        // On a drive of its own, the rest of the drive must not use up the folders left to
        // read before the Program Files folders have had theirs.
        if (depth == 0 && tree.drive)
            std::stable_partition(children.begin(), children.end(), IsProgramFiles);
        for (const QFileInfo& child : std::as_const(children)) {
            if (depth == 0 && IsSystemFolder(child))
                continue;
            QString path = child.filePath();
            if (child.isSymLink() || child.isJunction()) {
                // A prefix links to the user's home and to / (drive Z:), a Windows drive has
                // junctions into other drives: never out of the tree.
                path = child.canonicalFilePath();
                if (!IsInside(path, tree.root))
                    continue;
            }
            Walk(path, tree, depth + 1);
        }
    }

    QFileInfoList Subfolders(const QString& folder)
    {
        if (!Read())
            return {};
        return QDir(folder).entryInfoList(QDir::Dirs | QDir::NoDotAndDotDot, QDir::Name);
    }

    bool HoldsAircraftCfg(const QString& folder)
    {
        // The name filter matches without regard to case.
        return Read() && !QDir(folder, QStringLiteral("aircraft.cfg"), QDir::NoSort, QDir::Files)
                              .entryList()
                              .isEmpty();
    }

    bool IsSimulator(const QFileInfoList& children)
    {
        if (Find(children, QLatin1StringView("SimObjects")))
            return true;
        const QFileInfo* aircraft = Find(children, QLatin1StringView("Aircraft"));
        if (!aircraft)
            return false;
        const QFileInfoList planes = Subfolders(aircraft->filePath());
        for (qsizetype i = 0; i < planes.size() && i < kMaxAircraftLooks; ++i) {
            if (HoldsAircraftCfg(planes[i].filePath()))
                return true;
        }
        return false;
    }

    // Counts one folder read; false once the search has read its share.
    bool Read()
    {
        if (reads_ >= kMaxFolderReads)
            return false;
        ++reads_;
        return true;
    }

    void Add(const QString& folder)
    {
        if (!folder.isEmpty() && !found.contains(folder))
            found.append(folder);
    }

    int reads_ = 0;
    QStringList walked_;
    QStringList clients_;
    QStringList libraries_;
};

// The tokens of Steam's KeyValues text: quoted strings (with backslash escapes), bare
// words, and the braces of blocks, which are kept as tokens of their own ("{", "}").
struct Token {
    QString text;
    bool brace = false;
};

QList<Token> Tokens(const QString& text)
{
    QList<Token> tokens;
    qsizetype i = 0;
    const qsizetype n = text.size();
    while (i < n) {
        const QChar c = text[i];
        if (c.isSpace()) {
            ++i;
        } else if (c == u'/' && i + 1 < n && text[i + 1] == u'/') {
            while (i < n && text[i] != u'\n')
                ++i;
        } else if (c == u'{' || c == u'}') {
            tokens.append({QString(c), true});
            ++i;
        } else if (c == u'"') {
            QString s;
            for (++i; i < n && text[i] != u'"'; ++i) {
                if (text[i] == u'\\' && i + 1 < n && (text[i + 1] == u'\\' || text[i + 1] == u'"'))
                    ++i;
                s.append(text[i]);
            }
            if (i == n)
                break; // cut off: no string
            ++i;       // the closing quote
            tokens.append({s, false});
        } else {
            QString s;
            while (i < n && !text[i].isSpace() && text[i] != u'"' && text[i] != u'{' &&
                   text[i] != u'}')
                s.append(text[i++]);
            tokens.append({s, false});
        }
    }
    return tokens;
}

bool IsNumber(const QString& s)
{
    if (s.isEmpty())
        return false;
    for (const QChar c : s) {
        if (!c.isDigit())
            return false;
    }
    return true;
}
} // namespace

QStringList SteamLibraryFolders(const QByteArray& vdf)
{
    const QList<Token> tokens = Tokens(QString::fromUtf8(vdf));
    QStringList libraries;
    // A key is followed by its value or by the brace of its block.
    for (qsizetype i = 0; i < tokens.size(); ++i) {
        if (tokens[i].brace || i + 1 >= tokens.size() || tokens[i + 1].brace)
            continue;
        const QString& key = tokens[i].text;
        const QString& value = tokens[++i].text;
        // Today each library is a numbered block with a "path"; older files gave the
        // path as the numbered key's value.
        if ((key.compare(QLatin1StringView("path"), Qt::CaseInsensitive) == 0 || IsNumber(key)) &&
            (value.startsWith(u'/') || IsWindowsPath(value)) && !libraries.contains(value))
            libraries.append(value);
    }
    return libraries;
}

QStringList SimulatorFoldersOfHome(const QString& home, const QString& winePrefix)
{
    Search search;
    if (QDir::isAbsolutePath(winePrefix))
        search.WinePrefix(winePrefix);
    search.WinePrefix(home + QStringLiteral("/.wine"));
    search.SteamClient(home + QStringLiteral("/.steam/steam"), QString());
    search.SteamClient(home + QStringLiteral("/.local/share/Steam"), QString());
    return search.found;
}

QStringList SimulatorFoldersOfDrives(const QStringList& drives, const QString& steamPath)
{
    Search search;
    // Steam first: its libraries are where it says, while the drives' walk may end at the
    // limit of folders read.
    if (QDir::isAbsolutePath(steamPath))
        search.SteamClient(steamPath, QString());
    for (const QString& drive : drives)
        search.Drive(drive);
    return search.found;
}
