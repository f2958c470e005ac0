// SPDX-License-Identifier: GPL-3.0-or-later
// The fault table on POSIX: permission bits (root's file capabilities dropped), a second
// user, RLIMIT_FSIZE for a full disk, symbolic links, hard links and extended attributes.
#include "harness/FileFaults_posix.h"
#include "harness/FileFaults.h"
#include "harness/FileFaultsSystem.h"

#include "platform/FileWrite.h"
#include "platform/Paths.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <algorithm>
#include <cerrno>
#include <fcntl.h>
#include <linux/capability.h>
#include <optional>
#include <sys/fsuid.h>
#include <sys/stat.h>
#include <sys/syscall.h>
#include <sys/xattr.h>
#include <unistd.h>

namespace {
constexpr unsigned kDacBits =
    (1u << CAP_DAC_OVERRIDE) | (1u << CAP_DAC_READ_SEARCH) | (1u << CAP_FOWNER);

// The calling thread's capabilities; the three we touch all live in the first word.
struct Capabilities {
    __user_cap_header_struct header{_LINUX_CAPABILITY_VERSION_3, 0};
    __user_cap_data_struct data[_LINUX_CAPABILITY_U32S_3]{};

    bool Get() { return ::syscall(SYS_capget, &header, data) == 0; }
    bool Set() { return ::syscall(SYS_capset, &header, data) == 0; }
};

QByteArray Native(const QString& path)
{
    return NativePath(path);
}

mode_t ModeOf(const QString& path)
{
    struct stat st {};
    if (::stat(Native(path).constData(), &st) != 0)
        qFatal("cannot stat %s", qPrintable(path));
    return st.st_mode & 07777;
}

void SetMode(const QString& path, mode_t mode)
{
    if (::chmod(Native(path).constData(), mode) != 0)
        qFatal("cannot chmod %s", qPrintable(path));
}

// Takes some permission bits away from a file or folder; undo gives the old mode back.
ArrangedFault WithoutBits(const QString& changed, mode_t bits, const QString& path)
{
    const mode_t old = ModeOf(changed);
    SetMode(changed, old & ~bits);
    return {path, [changed, old] { SetMode(changed, old); }};
}

void Rename(const QString& from, const QString& to)
{
    if (::rename(Native(from).constData(), Native(to).constData()) != 0)
        qFatal("cannot move %s to %s", qPrintable(from), qPrintable(to));
}

// Moves the file to `aside` and puts a symbolic link to `linkTarget` in its place. Undo
// takes the link away and moves the file back, but only while the link is still a link:
// anything the action put in its place stays for the caller's checks to see.
ArrangedFault LinkInPlace(const QString& file, const QString& aside, const QString& linkTarget)
{
    Rename(file, aside);
    if (::symlink(Native(linkTarget).constData(), Native(file).constData()) != 0)
        qFatal("cannot link %s", qPrintable(file));
    return {file, [file, aside] {
                if (!QFileInfo(file).isSymLink())
                    return;
                QFile::remove(file);
                Rename(aside, file);
            }};
}
} // namespace

DacOverrideDropped::DacOverrideDropped()
{
    if (::geteuid() != 0)
        return;
    Capabilities caps;
    if (!caps.Get())
        return;
    const unsigned had = caps.data[0].effective & kDacBits;
    caps.data[0].effective &= ~kDacBits;
    if (had != 0 && caps.Set())
        dropped_ = had;
}

DacOverrideDropped::~DacOverrideDropped()
{
    if (dropped_ == 0)
        return;
    Capabilities caps;
    if (caps.Get()) {
        caps.data[0].effective |= dropped_;
        caps.Set();
    }
}

ActingAs::ActingAs(uid_t user, gid_t group)
{
    if (::geteuid() != 0)
        return;
    // Per thread; a file system uid other than 0 also leaves root's file capabilities
    // out of the effective set, and 0 brings them back.
    ::setfsgid(group);
    ::setfsuid(user);
    active_ = ::setfsuid(user) == int(user) && ::setfsgid(group) == int(group);
}

ActingAs::~ActingAs()
{
    ::setfsuid(0);
    ::setfsgid(0);
}

bool PermissionsEnforced()
{
    QByteArray name = Native(QDir::tempPath() + QStringLiteral("/kestavo-probe-XXXXXX"));
    const int fd = ::mkstemp(name.data());
    if (fd < 0)
        return false;
    ::close(fd);
    bool enforced = false;
    if (::chmod(name.constData(), 0444) == 0) {
        const int probe = ::open(name.constData(), O_WRONLY | O_CLOEXEC);
        enforced = probe < 0 && errno == EACCES;
        if (probe >= 0)
            ::close(probe);
    }
    ::unlink(name.constData());
    return enforced;
}

DiskFull::DiskFull(qint64 maxFileSize)
{
    struct sigaction ignore {};
    ignore.sa_handler = SIG_IGN;
    sigemptyset(&ignore.sa_mask);
    ::sigaction(SIGXFSZ, &ignore, &oldAction_);
    ::getrlimit(RLIMIT_FSIZE, &oldLimit_);
    struct rlimit lowered = oldLimit_;
    lowered.rlim_cur =
        std::min(static_cast<rlim_t>(std::max<qint64>(maxFileSize, 0)), oldLimit_.rlim_cur);
    ::setrlimit(RLIMIT_FSIZE, &lowered);
}

DiskFull::~DiskFull()
{
    ::setrlimit(RLIMIT_FSIZE, &oldLimit_);
    ::sigaction(SIGXFSZ, &oldAction_, nullptr);
}

QList<FileFault> StandardFileFaults()
{
    QList<FileFault> faults;
    faults.append({QStringLiteral("read-only file"),
                   [](const QString& file) { return WithoutBits(file, 0222, file); }, true, true});
    faults.append({QStringLiteral("new file in a folder without write permission"),
                   [](const QString& file) {
                       const QString folder = FolderOfFile(file);
                       return WithoutBits(folder, 0222,
                                          folder + QStringLiteral("/new-") +
                                              QFileInfo(file).fileName());
                   },
                   true});
    faults.append(MissingFolderFault());
    faults.append({QStringLiteral("full disk"),
                   [](const QString& file) {
                       return ArrangedFault{file, [] {}, QFileInfo(file).size() + 8};
                   },
                   false, true});
    faults.append(NameTakenByFolderFault());
    faults.append({QStringLiteral("unreadable file"),
                   [](const QString& file) { return WithoutBits(file, 0444, file); }, true, true});
    faults.append({QStringLiteral("symbolic link to a read-only file"),
                   [](const QString& file) {
                       // The file moves into a folder beside it, reached through a
                       // relative link under its own name, as users make them.
                       const QString name = QFileInfo(file).fileName();
                       const QString folder = FolderOfFile(file) + QStringLiteral("/linked");
                       if (!QDir().mkdir(folder))
                           qFatal("cannot create %s", qPrintable(folder));
                       const QString target = folder + u'/' + name;
                       const ArrangedFault link =
                           LinkInPlace(file, target, QStringLiteral("linked/") + name);
                       const ArrangedFault bits = WithoutBits(target, 0222, file);
                       return ArrangedFault{file, [link, bits, folder] {
                                                bits.undo();
                                                link.undo();
                                                QDir().rmdir(folder);
                                            }};
                   },
                   true, true});
    return faults;
}

QList<FileFault> MoreFileFaults()
{
    QList<FileFault> faults;
    faults.append({QStringLiteral("read-only file in a folder without write permission"),
                   [](const QString& file) {
                       const ArrangedFault folder = WithoutBits(FolderOfFile(file), 0222, file);
                       const ArrangedFault own = WithoutBits(file, 0222, file);
                       return ArrangedFault{file, [folder, own] {
                                                own.undo();
                                                folder.undo();
                                            }};
                   },
                   true, true});
    faults.append({QStringLiteral("read-only file of another owner"),
                   [](const QString& file) {
                       // "nobody": owner and group other than the caller's, unless the
                       // caller is nobody; only root can give a file away.
                       constexpr uid_t kNobody = 65534;
                       struct stat st {};
                       if (::geteuid() == kNobody || ::stat(Native(file).constData(), &st) != 0 ||
                           ::chown(Native(file).constData(), kNobody, kNobody) != 0)
                           return ArrangedFault{QString(), [] {}};
                       const ArrangedFault bits = WithoutBits(file, 0222, file);
                       const QByteArray name = Native(file);
                       return ArrangedFault{
                           file, [bits, name, st] {
                               bits.undo();
                               if (::chown(name.constData(), st.st_uid, st.st_gid) != 0)
                                   qFatal("cannot give %s back", name.constData());
                           }};
                   },
                   true, true});
    faults.append({QStringLiteral("symbolic link loop"),
                   [](const QString& file) {
                       return LinkInPlace(file, file + QStringLiteral(".aside"),
                                          QFileInfo(file).fileName());
                   },
                   false, true});
    faults.append({QStringLiteral("full disk, new file"),
                   [](const QString& file) {
                       return ArrangedFault{FolderOfFile(file) + QStringLiteral("/new-") +
                                                QFileInfo(file).fileName(),
                                            [] {}, 8};
                   },
                   false});
    faults.append(FailingSyncFault());
    faults.append(FailingFolderFlushFault());
    return faults;
}

QList<FileFault> PlantedCopyFaults(const QString& suffix)
{
    QList<FileFault> faults;
    faults.append({QStringLiteral("copy of the original planted by another user"),
                   [suffix](const QString& file) {
                       // "nobody"; only root can give a file away.
                       constexpr uid_t kNobody = 65534;
                       const QString copy = file + suffix;
                       PlantCopy(copy);
                       if (::geteuid() == kNobody ||
                           ::chown(Native(copy).constData(), kNobody, kNobody) != 0) {
                           QFile::remove(copy);
                           return ArrangedFault{QString(), [] {}};
                       }
                       return ArrangedFault{file, [copy] { QFile::remove(copy); }};
                   }});
    faults.append({QStringLiteral("link in the copy's place"), [suffix](const QString& file) {
                       const QString copy = file + suffix;
                       QFile::link(QStringLiteral("/etc/hostname"), copy);
                       return ArrangedFault{file, [copy] { QFile::remove(copy); }};
                   }});
    return faults;
}

void WriteBeyondDiskLimit(const QString& path, const QByteArray& content)
{
    struct rlimit limit {};
    ::getrlimit(RLIMIT_FSIZE, &limit);
    struct rlimit lifted = limit;
    lifted.rlim_cur = lifted.rlim_max;
    ::setrlimit(RLIMIT_FSIZE, &lifted);
    QFile file(path);
    const bool written = file.open(QIODevice::WriteOnly | QIODevice::Truncate) &&
                         file.write(content) == content.size() && file.flush();
    ::setrlimit(RLIMIT_FSIZE, &limit);
    if (!written)
        qFatal("cannot write %s", qPrintable(path));
}

namespace {
// An ACL with a named user beside the owner, group and others (the kernel's
// system.posix_acl_access layout: a version, then tag, permissions and id per entry).
QByteArray AclWithNamedUser(uid_t user)
{
    struct Entry {
        quint16 tag;
        quint16 perm;
        quint32 id;
    };
    const Entry entries[] = {{0x01, 6, quint32(-1)},
                             {0x02, 6, user},
                             {0x04, 4, quint32(-1)},
                             {0x10, 6, quint32(-1)},
                             {0x20, 4, quint32(-1)}};
    QByteArray acl;
    const quint32 version = 2;
    acl.append(reinterpret_cast<const char*>(&version), sizeof version);
    for (const Entry& e : entries) {
        acl.append(reinterpret_cast<const char*>(&e.tag), 2);
        acl.append(reinterpret_cast<const char*>(&e.perm), 2);
        acl.append(reinterpret_cast<const char*>(&e.id), 4);
    }
    return acl;
}

ArrangedFault WithAttribute(const QString& file, const char* name, const QByteArray& value)
{
    if (::setxattr(Native(file).constData(), name, value.constData(), size_t(value.size()), 0) != 0)
        return {QString(), [] {}}; // not on this file system
    return {file, [] {}};
}
} // namespace

QList<FileFault> KeptIdentityFaults()
{
    QList<FileFault> faults;
    faults.append({QStringLiteral("hard link"), [](const QString& file) {
                       const QString link = file + QStringLiteral(".link");
                       if (::link(Native(file).constData(), Native(link).constData()) != 0)
                           qFatal("cannot link %s", qPrintable(file));
                       return ArrangedFault{file, [link] { QFile::remove(link); }};
                   }});
    faults.append({QStringLiteral("extended attribute"), [](const QString& file) {
                       return WithAttribute(file, "user.kestavo.origin", "hand-made");
                   }});
    faults.append({QStringLiteral("ACL"), [](const QString& file) {
                       return WithAttribute(file, "system.posix_acl_access",
                                            AclWithNamedUser(4245));
                   }});
    faults.append({QStringLiteral("another owner's group-writable file"), [](const QString& file) {
                       constexpr uid_t kOwner = 4242, kSaver = 4244;
                       constexpr gid_t kGroup = 4243;
                       const QByteArray name = Native(file);
                       if (::geteuid() != 0 || ::chown(name.constData(), kOwner, kGroup) != 0 ||
                           ::chmod(name.constData(), 0664) != 0 ||
                           ::chmod(Native(FolderOfFile(file)).constData(), 0777) != 0)
                           return ArrangedFault{QString(), [] {}};
                       ArrangedFault arranged{file, [] {}};
                       arranged.actAsUser = int(kSaver);
                       arranged.actAsGroup = int(kGroup);
                       return arranged;
                   }});
    return faults;
}

QByteArray IdentityOf(const QString& path)
{
    const QByteArray name = Native(path);
    struct stat st {};
    if (::stat(name.constData(), &st) != 0)
        return "missing";
    QByteArray identity = QByteArray::number(st.st_uid) + ':' + QByteArray::number(st.st_gid) +
                          " mode " + QByteArray::number(st.st_mode & 07777, 8) + " links " +
                          QByteArray::number(qulonglong(st.st_nlink));
    char names[4096];
    const ssize_t size = ::listxattr(name.constData(), names, sizeof names);
    for (const QByteArray& key : QByteArray(names, size > 0 ? size : 0).split('\0')) {
        if (key.isEmpty())
            continue;
        char value[4096];
        const ssize_t length = ::getxattr(name.constData(), key.constData(), value, sizeof value);
        identity += ' ' + key + '=' + QByteArray(value, length > 0 ? length : 0).toHex();
    }
    return identity;
}

QString NonUtf8Name()
{
    return ShownPath("kestavo-\xFF\xFE");
}

QString WhyPermissionsDoNotBind()
{
    const DacOverrideDropped dropped;
    return PermissionsEnforced() ? QString()
                                 : QStringLiteral("permission bits cannot be made to bind here");
}

namespace {
// Root's file capabilities dropped, the second user taken on and the disk limit set, in
// this order, as long as the object lives.
class PosixConditions : public FaultConditions {
public:
    explicit PosixConditions(const ArrangedFault& arranged)
    {
        if (arranged.actAsUser >= 0)
            other_.emplace(uid_t(arranged.actAsUser), gid_t(arranged.actAsGroup));
        if (other_ && !other_->Active())
            return;
        if (arranged.maxFileSize >= 0)
            full_.emplace(arranged.maxFileSize);
    }

    QString Refusal() const override
    {
        return other_ && !other_->Active() ? QStringLiteral("a second user needs root here")
                                           : QString();
    }

private:
    const DacOverrideDropped dropped_;
    std::optional<ActingAs> other_;
    std::optional<DiskFull> full_;
};
} // namespace

std::unique_ptr<FaultConditions> EnterConditions(const ArrangedFault& arranged)
{
    return std::make_unique<PosixConditions>(arranged);
}

QByteArray SnapshotEntry(const QString& path)
{
    struct stat st {};
    QByteArray entry;
    if (::lstat(Native(path).constData(), &st) != 0) {
        entry = "vanished";
    } else if (S_ISLNK(st.st_mode)) {
        entry = "link to " + Native(QFile::symLinkTarget(path));
    } else {
        entry = (S_ISDIR(st.st_mode)   ? "folder "
                 : S_ISREG(st.st_mode) ? "file "
                                       : "other ") +
                QByteArray::number(st.st_mode & 07777, 8);
        if (S_ISREG(st.st_mode)) {
            QFile content(path);
            entry += content.open(QIODevice::ReadOnly) ? ": " + content.readAll()
                                                       : QByteArray(" (unreadable)");
        }
    }
    return entry;
}
