// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/SimulatorFolders.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QtGlobal>

namespace {
// How deep under drive_c a simulator's folder may lie.
constexpr int kMaxDepth = 3;
// Folders read in one search at most, whatever the home holds: a few thousand reads take
// milliseconds from the cache.
constexpr int kMaxFolderReads = 5000;
// A libraryfolders.vdf holds a few lines per library.
constexpr qint64 kMaxVdfBytes = 1024 * 1024;

const QStringList& SystemFolders()
{
    static const QStringList names{QStringLiteral("windows"), QStringLiteral("users"),
                                   QStringLiteral("ProgramData")};
    return names;
}

bool IsInside(const QString& path, const QString& folder)
{
    return path.startsWith(folder) && path.size() > folder.size() && path[folder.size()] == u'/';
}

class Search {
public:
    QStringList found;

    void WinePrefix(const QString& prefix)
    {
        const QString root = QFileInfo(prefix).canonicalFilePath();
        if (root.isEmpty() || prefixes_.contains(root))
            return;
        prefixes_.append(root);
        const QString driveC = QFileInfo(root + QStringLiteral("/drive_c")).canonicalFilePath();
        if (IsInside(driveC, root))
            Walk(driveC, root, 0);
    }

    void SteamRoot(const QString& root)
    {
        const QString library = QFileInfo(root).canonicalFilePath();
        if (library.isEmpty())
            return;
        SteamLibrary(library);
        QFile vdf(library + QStringLiteral("/steamapps/libraryfolders.vdf"));
        if (vdf.size() <= kMaxVdfBytes && vdf.open(QIODevice::ReadOnly)) {
            for (const QString& other : SteamLibraryFolders(vdf.readAll()))
                SteamLibrary(QFileInfo(other).canonicalFilePath());
        }
    }

private:
    void SteamLibrary(const QString& library)
    {
        if (library.isEmpty() || libraries_.contains(library))
            return;
        libraries_.append(library);
        const QString steamapps = library + QStringLiteral("/steamapps");
        for (const QFileInfo& game : Subfolders(steamapps + QStringLiteral("/common"))) {
            if (HoldsSimObjects(Subfolders(game.filePath())))
                Add(game.canonicalFilePath());
        }
        for (const QFileInfo& app : Subfolders(steamapps + QStringLiteral("/compatdata")))
            WinePrefix(app.filePath() + QStringLiteral("/pfx"));
    }

    // `folder` lies `depth` folders below the prefix's drive_c; `root` is the prefix.
    void Walk(const QString& folder, const QString& root, int depth)
    {
        const QFileInfoList children = Subfolders(folder);
        if (depth > 0 && HoldsSimObjects(children)) {
            Add(folder);
            return;
        }
        if (depth == kMaxDepth)
            return;
        for (const QFileInfo& child : children) {
            // Windows' own folders and the user profiles hold no simulator, and are the
            // largest part of a prefix.
            if (depth == 0 && SystemFolders().contains(child.fileName(), Qt::CaseInsensitive))
                continue;
            QString path = child.filePath();
            if (child.isSymLink()) {
                // A prefix links to the user's home and to / (drive Z:): never out of it.
                path = child.canonicalFilePath();
                if (!IsInside(path, root))
                    continue;
            }
            Walk(path, root, depth + 1);
        }
    }

    QFileInfoList Subfolders(const QString& folder)
    {
        if (reads_ >= kMaxFolderReads)
            return {};
        ++reads_;
        return QDir(folder).entryInfoList(QDir::Dirs | QDir::NoDotAndDotDot, QDir::Name);
    }

    static bool HoldsSimObjects(const QFileInfoList& children)
    {
        // Windows names are not case-sensitive, and installers spell them as they like.
        for (const QFileInfo& child : children) {
            if (child.fileName().compare(QLatin1StringView("SimObjects"), Qt::CaseInsensitive) == 0)
                return true;
        }
        return false;
    }

    void Add(const QString& folder)
    {
        if (!folder.isEmpty() && !found.contains(folder))
            found.append(folder);
    }

    int reads_ = 0;
    QStringList prefixes_;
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
            QDir::isAbsolutePath(value) && !libraries.contains(value))
            libraries.append(value);
    }
    return libraries;
}

QStringList SimulatorFolders(const QString& home, const QString& winePrefix)
{
    Search search;
    if (QDir::isAbsolutePath(winePrefix))
        search.WinePrefix(winePrefix);
    search.WinePrefix(home + QStringLiteral("/.wine"));
    search.SteamRoot(home + QStringLiteral("/.steam/steam"));
    search.SteamRoot(home + QStringLiteral("/.local/share/Steam"));
    return search.found;
}

QStringList SimulatorFolders()
{
    return SimulatorFolders(QDir::homePath(), qEnvironmentVariable("WINEPREFIX"));
}
