// SPDX-License-Identifier: GPL-3.0-or-later
#include "model/AircraftPackage.h"

#include "model/AircraftCfgFile.h"
#include "model/IniFile.h"
#include "platform/FileAttributes.h"
#include "platform/Paths.h"

#include <QString>

namespace {
// A modular aircraft's chosen aircraft.cfg lies in presets/<maker>/<preset>/config/: its
// common/ folder is four folders above that one.
constexpr int kFoldersUpOutsideAPackage = 4;

const QString kWeightSection = QStringLiteral("WEIGHT_AND_BALANCE");

bool SameName(const QByteArray& a, QByteArrayView b)
{
    return a.compare(b, Qt::CaseInsensitive) == 0;
}

enum class Kind {
    File,
    Folder,
    Any, // whatever holds the name, a link that leads nowhere included
};

bool IsKind(const QByteArray& path, Kind kind)
{
    switch (kind) {
    case Kind::File:
        return IsRegularFile(path);
    case Kind::Folder:
        return IsFolder(path);
    case Kind::Any:
        break;
    }
    return true;
}

// The child of `folder` with the name in any case, as the folder spells it (a file system
// that ignores case finds the name as written, but keeps its own spelling): the name as
// written first, else the first other spelling in the folder's listing. Empty when there is
// none of that kind.
QByteArray Child(const QByteArray& folder, QByteArrayView name, Kind kind)
{
    const bool exactFound = kind != Kind::Any && IsKind(folder + '/' + name.toByteArray(), kind);
    QByteArray found;
    for (const QByteArray& entry : NamesInFolder(folder)) {
        if (entry == name)
            return folder + '/' + entry;
        if (found.isEmpty() && SameName(entry, name) && IsKind(folder + '/' + entry, kind))
            found = folder + '/' + entry;
    }
    if (found.isEmpty() && exactFound)
        found = folder + '/' + name.toByteArray();
    return found;
}

bool HasWeightSection(const QByteArray& file)
{
    IniFile ini(file, kAircraftCfgSizeLimit);
    return ini.HasSection(kWeightSection);
}

// The folder above `folder`; empty at the root.
QByteArray Above(const QByteArray& folder)
{
    const QByteArray up = FolderOf(folder);
    return up == folder ? QByteArray() : up;
}

// The flight_model.cfg of a modular aircraft: in common/config/ of the nearest folder from
// `folder` upwards that holds one, as far as `last` (or so many folders up).
QByteArray CommonFlightModel(QByteArray folder, const QByteArray& last)
{
    for (int up = 0; !folder.isEmpty(); ++up, folder = Above(folder)) {
        if (last.isEmpty() && up > kFoldersUpOutsideAPackage)
            break;
        const QByteArray common = Child(folder, "common", Kind::Folder);
        const QByteArray config = common.isEmpty() ? common : Child(common, "config", Kind::Folder);
        if (!config.isEmpty()) {
            const QByteArray model = Child(config, "flight_model.cfg", Kind::File);
            if (!model.isEmpty())
                return model;
        }
        if (folder == last)
            break;
    }
    return QByteArray();
}
} // namespace

QByteArray WeightAndBalanceFile(const QByteArray& chosen)
{
    if (!IsRegularFile(chosen) || HasWeightSection(chosen) ||
        !SameName(FileNameOf(chosen), "aircraft.cfg"))
        return chosen;
    const QByteArray folder = FolderOf(chosen);
    const QByteArray beside = Child(folder, "flight_model.cfg", Kind::File);
    if (!beside.isEmpty() && HasWeightSection(beside))
        return beside;
    const QByteArray common = CommonFlightModel(folder, PackageOf(chosen).root);
    if (!common.isEmpty() && HasWeightSection(common))
        return common;
    return chosen;
}

AircraftPackage PackageOf(const QByteArray& file)
{
    for (QByteArray folder = FolderOf(file); !folder.isEmpty(); folder = Above(folder)) {
        // A list that cannot be read is still the package's: the write is refused, never
        // made as if there were no package.
        const QByteArray layout = Child(folder, "layout.json", Kind::Any);
        if (!layout.isEmpty() && !Child(folder, "manifest.json", Kind::File).isEmpty())
            return {folder, layout};
    }
    return {};
}

QString PathInPackage(const AircraftPackage& package, const QByteArray& file)
{
    QByteArray prefix = package.root;
    if (!prefix.endsWith('/'))
        prefix += '/';
    if (!file.startsWith(prefix))
        return ShownPath(file);
    return ShownPath(file.sliced(prefix.size())).replace(u'\\', u'/');
}
