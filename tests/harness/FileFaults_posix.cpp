// SPDX-License-Identifier: GPL-3.0-or-later
#include "harness/FileFaults.h"

#include "platform/AppError.h"
#include "platform/FileSystem.h"
#include "platform/FileWrite.h"
#include "platform/Paths.h"

#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QFileInfo>
#include <QTest>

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

QString FolderOf(const QString& file)
{
    return QFileInfo(file).absolutePath();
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
                       const QString folder = FolderOf(file);
                       return WithoutBits(folder, 0222,
                                          folder + QStringLiteral("/new-") +
                                              QFileInfo(file).fileName());
                   },
                   true});
    faults.append({QStringLiteral("missing folder"),
                   [](const QString& file) {
                       return ArrangedFault{FolderOf(file) + QStringLiteral("/missing/") +
                                                QFileInfo(file).fileName(),
                                            [] {}};
                   },
                   false});
    faults.append({QStringLiteral("full disk"),
                   [](const QString& file) {
                       return ArrangedFault{file, [] {}, QFileInfo(file).size() + 8};
                   },
                   false, true});
    faults.append({QStringLiteral("name taken by a folder"),
                   [](const QString& file) {
                       const QString taken = file + QStringLiteral(".folder");
                       if (!QDir().mkdir(taken))
                           qFatal("cannot create %s", qPrintable(taken));
                       // rmdir leaves anything that is no longer an empty folder to be
                       // seen by the caller's checks.
                       return ArrangedFault{taken, [taken] { QDir().rmdir(taken); }};
                   },
                   false});
    faults.append({QStringLiteral("unreadable file"),
                   [](const QString& file) { return WithoutBits(file, 0444, file); }, true, true});
    faults.append({QStringLiteral("symbolic link to a read-only file"),
                   [](const QString& file) {
                       // The file moves into a folder beside it, reached through a
                       // relative link under its own name, as users make them.
                       const QString name = QFileInfo(file).fileName();
                       const QString folder = FolderOf(file) + QStringLiteral("/linked");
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

int FailingFolderSync(const FileHandle& file)
{
    FileInfo info;
    if (InfoOf(file, info) == 0 && info.kind == FileKind::Folder)
        return EIO;
    return FlushFile(file);
}

QList<FileFault> MoreFileFaults()
{
    QList<FileFault> faults;
    faults.append({QStringLiteral("read-only file in a folder without write permission"),
                   [](const QString& file) {
                       const ArrangedFault folder = WithoutBits(FolderOf(file), 0222, file);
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
                       return ArrangedFault{FolderOf(file) + QStringLiteral("/new-") +
                                                QFileInfo(file).fileName(),
                                            [] {}, 8};
                   },
                   false});
    faults.append({QStringLiteral("failing sync"),
                   [](const QString& file) {
                       SetSyncCall([](const FileHandle&) { return ENOSPC; });
                       return ArrangedFault{file, [] { SetSyncCall(nullptr); }};
                   },
                   false, true});
    faults.append({QStringLiteral("failing folder flush"),
                   [](const QString& file) {
                       SetSyncCall(FailingFolderSync);
                       return ArrangedFault{file, [] { SetSyncCall(nullptr); }};
                   },
                   false, true});
    return faults;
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
                           ::chmod(Native(FolderOf(file)).constData(), 0777) != 0)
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

QList<HandEditedFile> HandEditedFiles()
{
    const auto utf16 = [](const QByteArray& text, bool bigEndian) {
        QByteArray bytes = bigEndian ? "\xFE\xFF" : "\xFF\xFE";
        for (const QChar c : QString::fromUtf8(text)) {
            const char high = char(c.unicode() >> 8);
            const char low = char(c.unicode() & 0xFF);
            bytes += bigEndian ? high : low;
            bytes += bigEndian ? low : high;
        }
        return bytes;
    };
    return {
        {QStringLiteral("UTF-8 byte-order mark"),
         [](const QByteArray& text, qint64) { return "\xEF\xBB\xBF" + text; }, true},
        {QStringLiteral("UTF-16 LE"),
         [utf16](const QByteArray& text, qint64) { return utf16(text, false); }},
        {QStringLiteral("UTF-16 BE"),
         [utf16](const QByteArray& text, qint64) { return utf16(text, true); }},
        {QStringLiteral("lone CR line ends"),
         [](const QByteArray& text, qint64) { return QByteArray(text).replace("\r\n", "\r"); }},
        // Blank lines after the text: read whole, it would give the text's values.
        {QStringLiteral("over the size limit"),
         [](const QByteArray& text, qint64 sizeLimit) {
             return text + QByteArray(sizeLimit + 1 - text.size(), '\n');
         }},
    };
}

QString NonUtf8Name()
{
    return ShownPath("kestavo-\xFF\xFE");
}

void AddFaultRows(const QList<FileFault>& faults)
{
    QTest::addColumn<FileFault>("fault");
    for (const FileFault& fault : faults)
        QTest::addRow("%s", qPrintable(fault.name)) << fault;
}

void AddHandEditedRows()
{
    QTest::addColumn<HandEditedFile>("kind");
    for (const HandEditedFile& kind : HandEditedFiles())
        QTest::addRow("%s", qPrintable(kind.name)) << kind;
}

bool RunUnderFault(const FileFault& fault, const QString& file,
                   const std::function<void(const QString& path)>& action)
{
    if (fault.needsPermissions) {
        const DacOverrideDropped dropped;
        if (!PermissionsEnforced()) {
            QTest::qSkip("permission bits cannot be made to bind here", __FILE__, __LINE__);
            return false;
        }
    }
    const ArrangedFault arranged = fault.arrange(file);
    if (arranged.path.isEmpty()) {
        QTest::qSkip("the fault cannot be arranged here", __FILE__, __LINE__);
        return false;
    }
    struct Undo {
        const std::function<void()>& undo;
        ~Undo()
        {
            if (undo)
                undo();
        }
    } undo{arranged.undo};
    const DacOverrideDropped dropped;
    std::optional<ActingAs> other;
    if (arranged.actAsUser >= 0)
        other.emplace(uid_t(arranged.actAsUser), gid_t(arranged.actAsGroup));
    if (other && !other->Active()) {
        QTest::qSkip("a second user needs root here", __FILE__, __LINE__);
        return false;
    }
    std::optional<DiskFull> full;
    if (arranged.maxFileSize >= 0)
        full.emplace(arranged.maxFileSize);
    action(arranged.path);
    return true;
}

QMap<QString, QByteArray> FolderSnapshot(const QString& folder)
{
    QMap<QString, QByteArray> entries;
    const QDir base(folder);
    QDirIterator it(folder, QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot,
                    QDirIterator::Subdirectories);
    while (it.hasNext()) {
        const QString path = it.next();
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
        entries.insert(base.relativeFilePath(path), entry);
    }
    return entries;
}

QString RaisedMessage(const std::function<void()>& action)
{
    try {
        action();
    } catch (const AppError& error) {
        return error.Message();
    }
    return {};
}
