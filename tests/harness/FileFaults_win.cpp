// SPDX-License-Identifier: GPL-3.0-or-later
// The fault table on Windows: the read-only attribute, another program holding the file,
// hard links and a Cyrillic folder on a Western code page, all through the wide calls.
#include "harness/FileFaults.h"
#include "harness/FileFaultsSystem.h"
#include "platform/FileSystem.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QStringList>
#include <QTemporaryDir>
#include <QTest>

#include <memory>
#include <string>

#include <windows.h>
// After windows.h, which they need.
#include <sddl.h>

namespace {
std::wstring Wide(const QString& path)
{
    return QDir::toNativeSeparators(path).toStdWString();
}

bool RunningUnderWine()
{
    const HMODULE ntdll = ::GetModuleHandleW(L"ntdll.dll");
    return ntdll && ::GetProcAddress(ntdll, "wine_get_version");
}

// Sets or clears the read-only attribute; undo puts the old attributes back.
ArrangedFault ReadOnly(const QString& changed, const QString& path)
{
    const std::wstring name = Wide(changed);
    const DWORD old = ::GetFileAttributesW(name.c_str());
    if (old == INVALID_FILE_ATTRIBUTES ||
        !::SetFileAttributesW(name.c_str(), old | FILE_ATTRIBUTE_READONLY))
        qFatal("cannot make %s read-only", qPrintable(changed));
    return {path, [name, old] { ::SetFileAttributesW(name.c_str(), old); }};
}

// The folder's own security: a protected access list that lets everyone read the folder
// and pass through it, and nothing more (Windows does not enforce the read-only attribute
// on folders; a folder its users may not write is one whose access list says so). Set on
// the folder alone: the files in it keep theirs. Undo puts the old list back.
ArrangedFault WriteDenied(const QString& folder, const QString& path)
{
    const std::wstring name = Wide(folder);
    DWORD size = 0;
    ::GetFileSecurityW(name.c_str(), DACL_SECURITY_INFORMATION, nullptr, 0, &size);
    auto old = std::make_shared<QByteArray>(qsizetype(size), '\0');
    PSECURITY_DESCRIPTOR denied = nullptr;
    if (size == 0 ||
        !::GetFileSecurityW(name.c_str(), DACL_SECURITY_INFORMATION, old->data(), size, &size) ||
        !::ConvertStringSecurityDescriptorToSecurityDescriptorW(L"D:P(A;;FRFX;;;WD)",
                                                                SDDL_REVISION_1, &denied, nullptr))
        qFatal("cannot read or make the access list of %s", qPrintable(folder));
    const bool set = ::SetFileSecurityW(name.c_str(), DACL_SECURITY_INFORMATION, denied);
    ::LocalFree(denied);
    if (!set)
        qFatal("cannot deny writing in %s", qPrintable(folder));
    return {path, [name, old] {
                if (!::SetFileSecurityW(name.c_str(), DACL_SECURITY_INFORMATION, old->data()))
                    qFatal("cannot give the folder its access list back");
            }};
}

// The file held open by another program (here: another handle of this one) that shares
// `share` with others, but never deleting or renaming: a replacement cannot take its name.
ArrangedFault HeldOpen(const QString& file, DWORD share)
{
    const HANDLE held = ::CreateFileW(Wide(file).c_str(), GENERIC_READ, share, nullptr,
                                      OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr);
    if (held == INVALID_HANDLE_VALUE)
        qFatal("cannot open %s", qPrintable(file));
    return {file, [held] { ::CloseHandle(held); }};
}

// Whether a new file can be made in `folder` now.
bool TakesNewFiles(const QString& folder)
{
    const std::wstring probe = Wide(folder + QStringLiteral("/kestavo-probe"));
    const HANDLE file = ::CreateFileW(probe.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_NEW,
                                      FILE_ATTRIBUTE_NORMAL, nullptr);
    if (file == INVALID_HANDLE_VALUE)
        return false;
    ::CloseHandle(file);
    ::DeleteFileW(probe.c_str());
    return true;
}

QByteArray AttributeLetters(DWORD attributes)
{
    QByteArray letters;
    for (const auto& [bit, letter] : {std::pair{DWORD(FILE_ATTRIBUTE_READONLY), 'R'},
                                      std::pair{DWORD(FILE_ATTRIBUTE_HIDDEN), 'H'},
                                      std::pair{DWORD(FILE_ATTRIBUTE_SYSTEM), 'S'}}) {
        if (attributes & bit)
            letters += letter;
    }
    return letters.isEmpty() ? QByteArray("-") : letters;
}

// The file moves into a folder with a Cyrillic name beside it; undo moves it back and
// removes the folder, which must then be empty: a save leaves nothing behind there either.
ArrangedFault InCyrillicFolder(const QString& file)
{
    const QString folder = FolderOfFile(file) + QStringLiteral("/Полёт Ёжика");
    // Only a code page without these letters shows that no ANSI call reaches the name:
    // through one, they would turn into '?', which no file name may hold.
    const std::wstring letters = QStringLiteral("Полёт Ёжика").toStdWString();
    BOOL lost = FALSE;
    char ansi[64];
    ::WideCharToMultiByte(CP_ACP, WC_NO_BEST_FIT_CHARS, letters.c_str(), int(letters.size()), ansi,
                          int(sizeof ansi), nullptr, &lost);
    if (!lost)
        return {QString(),
                {},
                -1,
                -1,
                -1,
                QStringLiteral("the ANSI code page %1 has Cyrillic letters").arg(::GetACP())};
    const QString moved = folder + u'/' + QFileInfo(file).fileName();
    if (!::CreateDirectoryW(Wide(folder).c_str(), nullptr) ||
        !::MoveFileExW(Wide(file).c_str(), Wide(moved).c_str(), 0))
        qFatal("cannot move %s into %s", qPrintable(file), qPrintable(folder));
    return {moved, [file, folder, moved] {
                ::MoveFileExW(Wide(moved).c_str(), Wide(file).c_str(), 0);
                // A file dialog makes the folder of the file it returns the current one,
                // which Windows does not let go.
                if (QFileInfo(QDir::currentPath()) == QFileInfo(folder))
                    QDir::setCurrent(FolderOfFile(file));
                const QStringList left = QDir(folder).entryList(
                    QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot);
                if (!left.isEmpty() || !::RemoveDirectoryW(Wide(folder).c_str()))
                    QTest::qFail(qPrintable(QStringLiteral("left in the Cyrillic folder: ") +
                                            left.join(QStringLiteral(", "))),
                                 __FILE__, __LINE__);
            }};
}
} // namespace

QList<FileFault> StandardFileFaults()
{
    QList<FileFault> faults;
    faults.append({QStringLiteral("read-only file"),
                   [](const QString& file) { return ReadOnly(file, file); }, true, true});
    faults.append(
        {QStringLiteral("new file in a read-only folder"), [](const QString& file) {
             const QString folder = FolderOfFile(file);
             ArrangedFault arranged =
                 WriteDenied(folder, folder + QStringLiteral("/new-") + QFileInfo(file).fileName());
             if (!TakesNewFiles(folder))
                 return arranged;
             arranged.undo();
             return ArrangedFault{QString(),
                                  {},
                                  -1,
                                  -1,
                                  -1,
                                  QStringLiteral("a folder's access list does not bind this "
                                                 "process: it may write anywhere")};
         }});
    faults.append(MissingFolderFault());
    faults.append(NameTakenByFolderFault());
    faults.append({QStringLiteral("held open without share-delete"),
                   [](const QString& file) { return HeldOpen(file, FILE_SHARE_READ); }, false,
                   true});
    return faults;
}

QList<FileFault> MoreFileFaults()
{
    QList<FileFault> faults;
    faults.append(
        {QStringLiteral("held open by an editor"),
         [](const QString& file) { return HeldOpen(file, FILE_SHARE_READ | FILE_SHARE_WRITE); },
         false, true});
    faults.append(FailingSyncFault());
    return faults;
}

QList<FileFault> KeptIdentityFaults()
{
    QList<FileFault> faults;
    faults.append({QStringLiteral("hard link"), [](const QString& file) {
                       const QString link = file + QStringLiteral(".link");
                       if (!::CreateHardLinkW(Wide(link).c_str(), Wide(file).c_str(), nullptr))
                           return ArrangedFault{
                               QString(), {}, -1,
                               -1,        -1, QStringLiteral("no hard links on this volume")};
                       return ArrangedFault{file, [link] { QFile::remove(link); }};
                   }});
    faults.append(
        {QStringLiteral("hidden attribute"), [](const QString& file) {
             const std::wstring name = Wide(file);
             const DWORD old = ::GetFileAttributesW(name.c_str());
             if (!::SetFileAttributesW(name.c_str(), old | FILE_ATTRIBUTE_HIDDEN))
                 qFatal("cannot hide %s", qPrintable(file));
             return ArrangedFault{file, [name, old] { ::SetFileAttributesW(name.c_str(), old); }};
         }});
    faults.append({QStringLiteral("Cyrillic folder under a Western code page"), InCyrillicFolder});
    return faults;
}

namespace {
// The suffix of the names that read as another user's (the planted copy's row).
QByteArray plantedSuffix;

QByteArray PlantedOwner(const QByteArray& path)
{
    // A user of another machine's domain: nobody this process runs as.
    return path.endsWith(plantedSuffix)
               ? QByteArray("S-1-5-21-1111111111-2222222222-3333333333-1001")
               : QByteArray();
}
} // namespace

QList<FileFault> PlantedCopyFaults(const QString& suffix)
{
    QList<FileFault> faults;
    faults.append({QStringLiteral("copy of the original planted by another user"),
                   [suffix](const QString& file) {
                       const QString copy = file + suffix;
                       PlantCopy(copy);
                       // Wine gives every file its user: the owner seam says otherwise.
                       plantedSuffix = suffix.toUtf8();
                       SetOwnerCall(PlantedOwner);
                       return ArrangedFault{file,
                                            [copy] {
                                                SetOwnerCall(nullptr);
                                                QFile::remove(copy);
                                            },
                                            -1,
                                            -1,
                                            -1,
                                            QString(),
                                            true};
                   }});
    return faults;
}

void WriteBeyondDiskLimit(const QString& path, const QByteArray& content)
{
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate) ||
        file.write(content) != content.size() || !file.flush())
        qFatal("cannot write %s", qPrintable(path));
}

QByteArray IdentityOf(const QString& path)
{
    const HANDLE file = ::CreateFileW(Wide(path).c_str(), FILE_READ_ATTRIBUTES,
                                      FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE,
                                      nullptr, OPEN_EXISTING, FILE_FLAG_BACKUP_SEMANTICS, nullptr);
    if (file == INVALID_HANDLE_VALUE)
        return "missing";
    BY_HANDLE_FILE_INFORMATION info{};
    const bool known = ::GetFileInformationByHandle(file, &info);
    ::CloseHandle(file);
    if (!known)
        return "unknown";
    return "attributes " + AttributeLetters(info.dwFileAttributes) + " links " +
           QByteArray::number(qulonglong(info.nNumberOfLinks));
}

QString WhyPermissionsDoNotBind()
{
    const QTemporaryDir folder;
    const std::wstring name = Wide(folder.filePath(QStringLiteral("probe")));
    const HANDLE made = ::CreateFileW(name.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_NEW,
                                      FILE_ATTRIBUTE_READONLY, nullptr);
    if (!folder.isValid() || made == INVALID_HANDLE_VALUE)
        return QStringLiteral("no file to try the read-only attribute on");
    ::CloseHandle(made);
    const HANDLE file = ::CreateFileW(name.c_str(), GENERIC_WRITE, 0, nullptr, OPEN_EXISTING,
                                      FILE_ATTRIBUTE_NORMAL, nullptr);
    const DWORD error = ::GetLastError();
    if (file != INVALID_HANDLE_VALUE)
        ::CloseHandle(file);
    ::SetFileAttributesW(name.c_str(), FILE_ATTRIBUTE_NORMAL);
    if (file == INVALID_HANDLE_VALUE)
        return error == ERROR_ACCESS_DENIED
                   ? QString()
                   : QStringLiteral("the read-only attribute could not be tried: error %1")
                         .arg(error);
    return RunningUnderWine()
               ? QStringLiteral("the read-only attribute does not stop writes here: Wine keeps "
                                "it as the file's Unix write permission, which does not bind "
                                "root")
               : QStringLiteral("the read-only attribute does not stop writes here");
}

namespace {
class WindowsConditions : public FaultConditions {
public:
    explicit WindowsConditions(const ArrangedFault& arranged)
    {
        if (arranged.maxFileSize >= 0 || arranged.actAsUser >= 0)
            refusal_ = QStringLiteral("no full disk and no second user here");
    }
    QString Refusal() const override { return refusal_; }

private:
    QString refusal_;
};
} // namespace

std::unique_ptr<FaultConditions> EnterConditions(const ArrangedFault& arranged)
{
    return std::make_unique<WindowsConditions>(arranged);
}

QByteArray SnapshotEntry(const QString& path)
{
    const DWORD attributes = ::GetFileAttributesW(Wide(path).c_str());
    if (attributes == INVALID_FILE_ATTRIBUTES)
        return "vanished";
    if (attributes & FILE_ATTRIBUTE_REPARSE_POINT)
        return "link to " + QFile::symLinkTarget(path).toUtf8();
    if (attributes & FILE_ATTRIBUTE_DIRECTORY)
        return "folder " + AttributeLetters(attributes);
    QFile content(path);
    return "file " + AttributeLetters(attributes) +
           (content.open(QIODevice::ReadOnly) ? ": " + content.readAll()
                                              : QByteArray(" (unreadable)"));
}
