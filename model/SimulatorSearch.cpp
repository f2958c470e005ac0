// SPDX-License-Identifier: GPL-3.0-or-later
#include "model/SimulatorSearch.h"

#include "model/SteamLibraries.h"
#include "model/UserCfgOpt.h"
#include "model/WindowsPaths.h"
#include "platform/FolderList.h"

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

// Where each edition of the current simulator keeps its UserCfg.opt, under the user's
// roaming (%APPDATA%) or local (%LOCALAPPDATA%) application data, as Steam and the Store
// install it; and the package folders inside the folder it names that hold add-ons. The
// 2024 edition also loads Community2024, where packages made for it alone belong.
struct UserCfgPlace {
    bool local;
    QLatin1StringView folder;
    QLatin1StringView edition;
    QLatin1StringView source;
};
constexpr UserCfgPlace kUserCfgPlaces[] = {
    {false, QLatin1StringView("Microsoft Flight Simulator"), QLatin1StringView("2020"),
     QLatin1StringView("Steam")},
    {false, QLatin1StringView("Microsoft Flight Simulator 2024"), QLatin1StringView("2024"),
     QLatin1StringView("Steam")},
    {true, QLatin1StringView("Packages/Microsoft.FlightSimulator_8wekyb3d8bbwe/LocalCache"),
     QLatin1StringView("2020"), QLatin1StringView("Store")},
    {true, QLatin1StringView("Packages/Microsoft.Limitless_8wekyb3d8bbwe/LocalCache"),
     QLatin1StringView("2024"), QLatin1StringView("Store")},
};

QStringList PackageFolderNames(QLatin1StringView edition)
{
    if (edition == QLatin1StringView("2024"))
        return {QStringLiteral("Community"), QStringLiteral("Community2024")};
    return {QStringLiteral("Community")};
}

// A package folder found, with what tells it from the others of its name.
struct PackageFolder {
    QString path;
    QString name;
    QString edition;
    QString source;
};

// A subfolder met in the search: its path, its name, and whether it is a link.
struct Child {
    QString path;
    QString name;
    bool link;
};
using Children = QList<Child>;

bool Named(const Child& child, QLatin1StringView name)
{
    // Windows names are not case-sensitive, and installers spell them as they like.
    return child.name.compare(name, Qt::CaseInsensitive) == 0;
}

const Child* Find(const Children& children, QLatin1StringView name)
{
    for (const Child& child : children) {
        if (Named(child, name))
            return &child;
    }
    return nullptr;
}

// Windows' own folders at the top of a drive, and the user profiles: no simulator lives
// there, and they are the largest part of a drive.
bool IsSystemFolder(const Child& folder)
{
    static const QStringList names{
        QStringLiteral("windows"),      QStringLiteral("users"),
        QStringLiteral("ProgramData"),  QStringLiteral("Documents and Settings"),
        QStringLiteral("$Recycle.Bin"), QStringLiteral("System Volume Information"),
        QStringLiteral("Recovery")};
    return names.contains(folder.name, Qt::CaseInsensitive);
}

bool IsProgramFiles(const Child& folder)
{
    return Named(folder, QLatin1StringView("Program Files")) ||
           Named(folder, QLatin1StringView("Program Files (x86)"));
}

// Windows' own programs in a Program Files folder, which Windows and Wine make in every
// installation and prefix: no simulator lives there, and a search meets them in every
// prefix.
bool IsWindowsProgram(const Child& folder)
{
    static const QStringList names{
        QStringLiteral("Common Files"),         QStringLiteral("Internet Explorer"),
        QStringLiteral("Windows Media Player"), QStringLiteral("Windows NT"),
        QStringLiteral("Windows Defender"),     QStringLiteral("Windows Mail"),
        QStringLiteral("Windows Photo Viewer"), QStringLiteral("Windows Portable Devices"),
        QStringLiteral("Windows Sidebar"),      QStringLiteral("WindowsPowerShell"),
        QStringLiteral("Microsoft.NET"),        QStringLiteral("Reference Assemblies"),
        QStringLiteral("Uninstall Information")};
    return names.contains(folder.name, Qt::CaseInsensitive);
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

// The canonical path of the folder `name` in `parent`, a canonical path: the entry alone is
// looked at, unless it is a link (a search meets many prefixes, each many folders deep).
QString CanonicalChild(const QString& parent, const QString& name)
{
    const QString path = parent + u'/' + name;
    const QFileInfo info(path);
    if (info.isSymLink() || info.isJunction())
        return Canonical(path);
    return info.isDir() ? path : QString();
}

class Search {
public:
    QStringList found;
    QList<PackageFolder> packages;

    void WinePrefix(const QString& prefix) { WineRoot(Canonical(prefix)); }

    // The Wine prefix whose canonical path is `root`.
    void WineRoot(const QString& root)
    {
        if (root.isEmpty() || walked_.contains(root))
            return;
        walked_.append(root);
        // Before the walk, which may use up the folders left to read: a prefix's packages
        // are where its users' UserCfg.opt say, a few files to look at.
        for (const Child& user : Subfolders(root + QStringLiteral("/drive_c/users"))) {
            const QString appData = user.path + QStringLiteral("/AppData");
            PackageFolders(appData + QStringLiteral("/Roaming"), appData + QStringLiteral("/Local"),
                           root);
        }
        const QString driveC = CanonicalChild(root, QStringLiteral("drive_c"));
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

    // The package folders that the UserCfg.opt files of the current simulator's editions
    // name, under the user's application data `appData` (roaming) and `localAppData`;
    // their paths are Windows paths of the Wine prefix `prefix`, or this system's own
    // when `prefix` is "". Only folders that exist.
    void PackageFolders(const QString& appData, const QString& localAppData, const QString& prefix)
    {
        for (const UserCfgPlace& place : kUserCfgPlaces) {
            const QString base = place.local ? localAppData : appData;
            if (base.isEmpty())
                continue;
            const QString written = InstalledPackagesPathOf(base + u'/' + place.folder +
                                                            QStringLiteral("/UserCfg.opt"));
            if (written.isEmpty())
                continue;
            const QString installed =
                Canonical(prefix.isEmpty() ? HostPath(written) : PrefixPath(prefix, written));
            if (installed.isEmpty())
                continue;
            for (const QString& name : PackageFolderNames(place.edition)) {
                const QFileInfo folder(installed + u'/' + name);
                const QString path = folder.isDir() ? folder.canonicalFilePath() : QString();
                if (path.isEmpty() || std::any_of(packages.cbegin(), packages.cend(),
                                                  [&](const auto& p) { return p.path == path; }))
                    continue;
                packages.append({path, name, place.edition, place.source});
            }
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
        for (const Child& game : Subfolders(steamapps + QStringLiteral("/common"))) {
            if (IsSimulator(Subfolders(game.path)))
                Add(Canonical(game.path));
        }
        const QString compatdata = Canonical(steamapps + QStringLiteral("/compatdata"));
        for (const Child& app : Subfolders(compatdata))
            WineRoot(app.link ? Canonical(app.path + QStringLiteral("/pfx"))
                              : CanonicalChild(app.path, QStringLiteral("pfx")));
    }

    // `folder` lies `depth` folders below the tree's root.
    void Walk(const QString& folder, const Tree& tree, int depth)
    {
        Children children = Subfolders(folder);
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
        const qsizetype slash = folder.lastIndexOf(u'/');
        const bool inProgramFiles =
            depth == 1 && IsProgramFiles(Child{folder, folder.mid(slash + 1), false});
        // On a drive of its own, the rest of the drive must not use up the folders left to
        // read before the Program Files folders have had theirs.
        if (depth == 0 && tree.drive)
            std::stable_partition(children.begin(), children.end(), IsProgramFiles);
        for (const Child& child : std::as_const(children)) {
            if ((depth == 0 && IsSystemFolder(child)) ||
                (depth == 1 && inProgramFiles && IsWindowsProgram(child)))
                continue;
            QString path = child.path;
            if (child.link) {
                // A prefix links to the user's home and to / (drive Z:), a Windows drive has
                // junctions into other drives: never out of the tree.
                path = Canonical(child.path);
                if (!IsInside(path, tree.root))
                    continue;
            }
            Walk(path, tree, depth + 1);
        }
    }

    // The subfolders of `folder`, by name (as Qt sorts them), each counted as one read.
    Children Subfolders(const QString& folder)
    {
        if (!Read())
            return {};
        // A drive's root ("C:/") ends with its separator.
        const QString prefix = folder.endsWith(u'/') ? folder : folder + u'/';
        Children children;
        for (const FolderEntry& entry : ListSubfolders(folder))
            children.append({prefix + entry.name, entry.name, entry.link});
        std::sort(children.begin(), children.end(),
                  [](const Child& a, const Child& b) { return a.name < b.name; });
        return children;
    }

    bool HoldsAircraftCfg(const QString& folder)
    {
        // The name filter matches without regard to case.
        return Read() && !QDir(folder, QStringLiteral("aircraft.cfg"), QDir::NoSort, QDir::Files)
                              .entryList()
                              .isEmpty();
    }

    bool IsSimulator(const Children& children)
    {
        if (Find(children, QLatin1StringView("SimObjects")))
            return true;
        const Child* aircraft = Find(children, QLatin1StringView("Aircraft"));
        if (!aircraft)
            return false;
        const Children planes = Subfolders(aircraft->path);
        for (qsizetype i = 0; i < planes.size() && i < kMaxAircraftLooks; ++i) {
            if (HoldsAircraftCfg(planes[i].path))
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

} // namespace

namespace {
void SearchHome(Search& search, const QString& home, const QString& winePrefix)
{
    if (QDir::isAbsolutePath(winePrefix))
        search.WinePrefix(winePrefix);
    search.WinePrefix(home + QStringLiteral("/.wine"));
    search.SteamClient(home + QStringLiteral("/.steam/steam"), QString());
    search.SteamClient(home + QStringLiteral("/.local/share/Steam"), QString());
}

void SearchDrives(Search& search, const QStringList& drives, const QString& steamPath)
{
    // Steam first: its libraries are where it says, while the drives' walk may end at the
    // limit of folders read.
    if (QDir::isAbsolutePath(steamPath))
        search.SteamClient(steamPath, QString());
    for (const QString& drive : drives)
        search.Drive(drive);
}

// "Community (2024)"; where two folders of one name and edition are found (a Steam and a
// Store copy), their source too.
QList<SimulatorPlace> Labelled(const QList<PackageFolder>& packages)
{
    QList<SimulatorPlace> places;
    for (const PackageFolder& p : packages) {
        const bool twin = std::count_if(packages.cbegin(), packages.cend(), [&](const auto& o) {
                              return o.name == p.name && o.edition == p.edition;
                          }) > 1;
        places.append({p.path, twin ? QStringLiteral("%1 (%2, %3)").arg(p.name, p.edition, p.source)
                                    : QStringLiteral("%1 (%2)").arg(p.name, p.edition)});
    }
    return places;
}
} // namespace

QStringList SimulatorFoldersOfHome(const QString& home, const QString& winePrefix)
{
    Search search;
    SearchHome(search, home, winePrefix);
    return search.found;
}

QStringList SimulatorFoldersOfDrives(const QStringList& drives, const QString& steamPath)
{
    Search search;
    SearchDrives(search, drives, steamPath);
    return search.found;
}

QList<SimulatorPlace> SimulatorPlaces(const SystemPlaces& system)
{
    Search search;
    // The user's own application data first: the packages' folders of the editions
    // installed on this system itself.
    search.PackageFolders(system.appData, system.localAppData, QString());
    if (!system.home.isEmpty())
        SearchHome(search, system.home, system.winePrefix);
    SearchDrives(search, system.fixedDrives, system.steamPath);
    QList<SimulatorPlace> places;
    for (const QString& folder : std::as_const(search.found))
        places.append({folder, QString()});
    for (const SimulatorPlace& package : Labelled(search.packages)) {
        if (!search.found.contains(package.path))
            places.append(package);
    }
    return places;
}
