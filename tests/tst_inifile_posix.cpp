// SPDX-License-Identifier: GPL-3.0-or-later
// The INI file's writes where only POSIX can arrange the fault: permission bits that bind
// root once its capabilities are dropped, symbolic links, owners, a file size limit that
// kills, and the guards of the fault table themselves.
#include "IniFileFixture.h"
#include "harness/FileFaults.h"
#include "harness/FileFaults_posix.h"
#include "model/IniFile.h"
#include "platform/Paths.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QScopeGuard>
#include <QTest>

#include <cerrno>
#include <fcntl.h>
#include <optional>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

namespace {
struct stat StatOf(const QString& path)
{
    struct stat st {};
    ::stat(NativePath(path).constData(), &st);
    return st;
}
} // namespace

class TestIniFilePosix : public IniFileFixture {
    Q_OBJECT

private slots:
    void unreadableFileReadsDefaults_data();
    void unreadableFileReadsDefaults();
    void symbolicLinkKeepsTargetAndOwner();
    void lockedFolderIsWrittenInPlace_data();
    void lockedFolderIsWrittenInPlace();
    void killDuringWriteInPlace();
    void faultGuardsWork();
};

void TestIniFilePosix::unreadableFileReadsDefaults_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<bool>("folder");       // a folder takes the name
    QTest::addColumn<bool>("noPermission"); // the file may not be read

    QTest::newRow("missing file") << "a.ini" << false << false;
    QTest::newRow("missing folder") << "missing/a.ini" << false << false;
    QTest::newRow("folder in its place") << "a.ini" << true << false;
    QTest::newRow("no read permission") << "a.ini" << false << true;
}

void TestIniFilePosix::unreadableFileReadsDefaults()
{
    QFETCH(QString, name);
    QFETCH(bool, folder);
    QFETCH(bool, noPermission);

    if (folder)
        QVERIFY(QDir(Folder()).mkdir(name));
    if (noPermission) {
        WriteBytes(Path(name), "[S]\r\nk=1\r\nn=2\r\n");
        QVERIFY(QFile::setPermissions(Path(name), QFile::WriteOwner));
    }
    const DacOverrideDropped dropped;
    if (noPermission && !PermissionsEnforced())
        QSKIP("permission bits cannot be made to bind here");
    IniFile ini(Path(name));
    QCOMPARE(ini.ReadString("S", "k", kDefault), kDefault);
    QCOMPARE(ini.ReadInteger("S", "n", -7), -7);
}

void TestIniFilePosix::symbolicLinkKeepsTargetAndOwner()
{
    QVERIFY(QDir(Folder()).mkdir("sim"));
    const QString target = Path("sim/AirCraft.cfg");
    WriteBytes(target, "[WEIGHT_AND_BALANCE]\r\nempty_weight=1.000000\r\n");
    QVERIFY(::chmod(NativePath(target).constData(), 0640) == 0);
    // Root editing a user's file must leave it the user's.
    const bool root = ::geteuid() == 0;
    const uid_t owner = root ? 4242 : ::geteuid();
    const gid_t group = root ? 4243 : ::getegid();
    QVERIFY(::chown(NativePath(target).constData(), owner, group) == 0);
    QVERIFY(QFile::link("sim/AirCraft.cfg", Path("link.cfg"))); // relative, as users make them

    IniFile ini(Path("link.cfg"));
    ini.WriteString("weight_and_balance", "empty_weight", "120100.000000");
    ini.UpdateFile();

    QVERIFY(QFileInfo(Path("link.cfg")).isSymLink());
    QCOMPARE(QFileInfo(Path("link.cfg")).symLinkTarget(), target);
    QCOMPARE(ReadBytes(target), "[WEIGHT_AND_BALANCE]\r\nempty_weight=120100.000000\r\n");
    QCOMPARE(StatOf(target).st_mode & 07777, 0640u);
    QCOMPARE(StatOf(target).st_uid, owner);
    QCOMPARE(StatOf(target).st_gid, group);
    QCOMPARE(QDir(Path("sim")).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot),
             QStringList{"AirCraft.cfg"});
}

void TestIniFilePosix::lockedFolderIsWrittenInPlace_data()
{
    QTest::addColumn<bool>("diskFull");

    QTest::newRow("written in place") << false;
    QTest::newRow("full disk: old content put back") << true;
}

void TestIniFilePosix::lockedFolderIsWrittenInPlace()
{
    QFETCH(bool, diskFull);

    const QByteArray old = "[S]\r\nk=1\r\n";
    const QString file = Path("a.ini");
    WriteBytes(file, old);
    const ino_t inode = StatOf(file).st_ino;
    QVERIFY(::chmod(NativePath(Folder()).constData(), 0500) == 0);
    const auto unlock = qScopeGuard([&] { ::chmod(NativePath(Folder()).constData(), 0700); });
    QString message;
    {
        const DacOverrideDropped dropped;
        if (!PermissionsEnforced())
            QSKIP("permission bits cannot be made to bind here");
        std::optional<DiskFull> full;
        if (diskFull)
            full.emplace(old.size() + 4);
        IniFile ini(file);
        ini.WriteString("S", "k", "a value longer than the room left");
        message = RaisedMessage([&] { ini.UpdateFile(); });
    }
    QCOMPARE(message, diskFull ? "Unable to write to " + file : QString());
    QCOMPARE(ReadBytes(file),
             diskFull ? old : QByteArray("[S]\r\nk=a value longer than the room left\r\n"));
    QCOMPARE(StatOf(file).st_ino, inode);
}

// Killed part-way through a write in place (here by the file size limit), the file is
// never left shorter than it was: new bytes first, the old ones after them.
void TestIniFilePosix::killDuringWriteInPlace()
{
    const QByteArray old = "[S]\r\nk=" + QByteArray(4000, 'o') + "\r\n";
    const QString file = Path("a.ini");
    WriteBytes(file, old);
    QVERIFY(::chmod(NativePath(Folder()).constData(), 0500) == 0);
    const auto unlock = qScopeGuard([&] { ::chmod(NativePath(Folder()).constData(), 0700); });
    {
        const DacOverrideDropped dropped;
        if (!PermissionsEnforced())
            QSKIP("permission bits cannot be made to bind here");
    }
    const pid_t child = ::fork();
    QVERIFY(child >= 0);
    if (child == 0) {
        const DacOverrideDropped dropped;
        struct rlimit limit {};
        ::getrlimit(RLIMIT_FSIZE, &limit);
        limit.rlim_cur = 1000; // SIGXFSZ kills, as kill -9 would, at byte 1000
        ::setrlimit(RLIMIT_FSIZE, &limit);
        IniFile ini(file);
        ini.WriteString("S", "k", QString(6000, u'n'));
        RaisedMessage([&] { ini.UpdateFile(); });
        ::_exit(0);
    }
    int status = 0;
    QCOMPARE(::waitpid(child, &status, 0), child);
    QVERIFY(WIFSIGNALED(status));
    const QByteArray now = ReadBytes(file);
    QCOMPARE(now.size(), old.size());
    QVERIFY(now.startsWith("[S]\r\nk=nnn"));
    QVERIFY(now.endsWith(old.right(old.size() - 1000)));
}

// The fault table stands on these two guards; they must really bind here, root included.
void TestIniFilePosix::faultGuardsWork()
{
    const bool root = ::geteuid() == 0;
    QCOMPARE(PermissionsEnforced(), !root);
    {
        const DacOverrideDropped dropped;
        QVERIFY2(PermissionsEnforced(), "permission bits must bind while DAC override is dropped");
    }
    QCOMPARE(PermissionsEnforced(), !root); // the capabilities are back

    struct rlimit before {};
    ::getrlimit(RLIMIT_FSIZE, &before);
    const QByteArray name = NativePath(Path("big.bin"));
    const int fd = ::open(name.constData(), O_WRONLY | O_CREAT | O_CLOEXEC, 0600);
    QVERIFY(fd >= 0);
    const auto closeFile = qScopeGuard([fd] { ::close(fd); });
    const char bytes[32] = {};
    {
        const DiskFull full(10);
        QCOMPARE(::write(fd, bytes, sizeof bytes), ssize_t(10));
        errno = 0;
        QCOMPARE(::write(fd, bytes, sizeof bytes), ssize_t(-1));
        QCOMPARE(errno, EFBIG);
    }
    QCOMPARE(::write(fd, bytes, sizeof bytes), ssize_t(sizeof bytes));
    struct rlimit after {};
    ::getrlimit(RLIMIT_FSIZE, &after);
    QCOMPARE(after.rlim_cur, before.rlim_cur);
}

QTEST_GUILESS_MAIN(TestIniFilePosix)
#include "tst_inifile_posix.moc"
