// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/FileTemporary.h"

#include "platform/Paths.h"

#include <QRandomGenerator>

#include <algorithm>
#include <cerrno>

namespace {
// Our temporary files are named "." + the name of the file they are for + this tag +
// 16 random hex digits. Earlier versions used up to 7 base-36 digits; their leftovers
// are recognised too.
constexpr char kTemporaryTag[] = ".kestavo-";

bool IsTemporarySuffix(const QByteArray& suffix)
{
    const auto all = [&suffix](auto isDigit) {
        return std::all_of(suffix.cbegin(), suffix.cend(), isDigit);
    };
    if (suffix.size() == 16)
        return all([](char c) { return (c >= '0' && c <= '9') || (c >= 'a' && c <= 'f'); });
    return suffix.size() >= 1 && suffix.size() <= 7 &&
           all([](char c) { return (c >= '0' && c <= '9') || (c >= 'a' && c <= 'z'); });
}

// A name nobody can guess, so that nobody can take it before us in a shared folder.
QByteArray TemporaryName(const QByteArray& target)
{
    const quint64 random = QRandomGenerator::system()->generate64();
    return FolderOf(target) + "/." + FileNameOf(target) + kTemporaryTag +
           QByteArray::number(random, 16).rightJustified(16, '0');
}
} // namespace

Temporary::Temporary(const QByteArray& target, unsigned mode) : target_(target)
{
    error_ = CreateUnnamedFile(FolderOf(target), mode, file_);
    if (error_ == ENOTSUP) {
        for (int attempt = 0; attempt < 8; ++attempt) {
            name_ = TemporaryName(target);
            error_ = OpenFile(name_, Access::ReadWrite, Creation::New, mode, file_);
            if (error_ != EEXIST)
                break;
        }
    }
    if (error_ != 0) {
        name_.clear();
        return;
    }
    // Where the file system has no locks, a clean-up running at this very moment may take
    // the file, and the save then fails; it loses nothing.
    static_cast<void>(TryLock(file_));
}

Temporary::~Temporary()
{
    if (!name_.isEmpty())
        RemoveName(name_);
    // The content was flushed and checked before anything was renamed or linked: the close
    // has nothing left to report.
    file_.Close();
}

int Temporary::GiveName()
{
    for (int attempt = 0; name_.isEmpty() && attempt < 8; ++attempt) {
        const QByteArray name = TemporaryName(target_);
        if (const int error = NameUnnamedFile(file_, name); error != EEXIST) {
            if (error == 0)
                name_ = name;
            return error;
        }
    }
    return name_.isEmpty() ? EEXIST : 0;
}

int Temporary::LinkAs(const QByteArray& name)
{
    if (name_.isEmpty())
        return NameUnnamedFile(file_, name);
    return LinkName(name_, name);
}

void RemoveStaleTemporaries(const QByteArray& target, quint32 targetOwner)
{
    const QByteArray folder = FolderOf(target);
    const QByteArray prefix = '.' + FileNameOf(target) + kTemporaryTag;
    QList<QByteArray> names;
    // A folder that cannot be listed has nothing of ours to clean.
    static_cast<void>(ListFolder(folder, names));
    for (const QByteArray& name : std::as_const(names)) {
        if (!name.startsWith(prefix) || !IsTemporarySuffix(name.mid(prefix.size())))
            continue;
        const QByteArray path = folder + '/' + name;
        FileHandle file;
        FileInfo info;
        if (OpenFile(path, Access::Read, Creation::Existing, 0, file, Links::NoFollow) != 0 ||
            InfoOf(file, info) != 0 || info.kind != FileKind::Regular ||
            (!OwnedByThisUser(info.owner) && info.owner != targetOwner) || TryLock(file) != 0)
            continue;
        // Still the file that was locked, not one put under the name since.
        FileInfo now;
        if (LinkInfoOf(path, now) == 0 && now.id == info.id)
            RemoveName(path);
    }
}
