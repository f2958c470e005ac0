// SPDX-License-Identifier: GPL-3.0-or-later
// What the fault table of both systems shares: the rows they both have, the running of an
// action under a fault, the folder snapshot and the hand-edited files.
#include "harness/FileFaults.h"

#include "harness/FileFaultsSystem.h"
#include "platform/AppError.h"
#include "platform/FileSystem.h"
#include "platform/FileWrite.h"

#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QFileInfo>
#include <QTest>

#include <cerrno>

QString FolderOfFile(const QString& file)
{
    return QFileInfo(file).absolutePath();
}

FileFault MissingFolderFault()
{
    return {QStringLiteral("missing folder"),
            [](const QString& file) {
                return ArrangedFault{FolderOfFile(file) + QStringLiteral("/missing/") +
                                         QFileInfo(file).fileName(),
                                     [] {}};
            },
            false};
}

FileFault NameTakenByFolderFault()
{
    return {QStringLiteral("name taken by a folder"),
            [](const QString& file) {
                const QString taken = file + QStringLiteral(".folder");
                if (!QDir().mkdir(taken))
                    qFatal("cannot create %s", qPrintable(taken));
                // rmdir leaves anything that is no longer an empty folder to be seen by
                // the caller's checks.
                return ArrangedFault{taken, [taken] { QDir().rmdir(taken); }};
            },
            false};
}

FileFault FailingSyncFault()
{
    return {QStringLiteral("failing sync"),
            [](const QString& file) {
                SetSyncCall([](const FileHandle&) { return ENOSPC; });
                return ArrangedFault{file, [] { SetSyncCall(nullptr); }};
            },
            false, true};
}

FileFault FailingFolderFlushFault()
{
    return {QStringLiteral("failing folder flush"),
            [](const QString& file) {
                SetSyncCall(FailingFolderSync);
                return ArrangedFault{file, [] { SetSyncCall(nullptr); }};
            },
            false, true};
}

int FailingFolderSync(const FileHandle& file)
{
    FileInfo info;
    if (InfoOf(file, info) == 0 && info.kind == FileKind::Folder)
        return EIO;
    return FlushFile(file);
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
        if (const QString why = WhyPermissionsDoNotBind(); !why.isEmpty()) {
            QTest::qSkip(qPrintable(why), __FILE__, __LINE__);
            return false;
        }
    }
    const ArrangedFault arranged = fault.arrange(file);
    if (arranged.path.isEmpty()) {
        const QString why = arranged.cannot.isEmpty()
                                ? QStringLiteral("the fault cannot be arranged here")
                                : arranged.cannot;
        QTest::qSkip(qPrintable(why), __FILE__, __LINE__);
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
    const std::unique_ptr<FaultConditions> conditions = EnterConditions(arranged);
    if (const QString why = conditions->Refusal(); !why.isEmpty()) {
        QTest::qSkip(qPrintable(why), __FILE__, __LINE__);
        return false;
    }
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
        entries.insert(base.relativeFilePath(path), SnapshotEntry(path));
    }
    return entries;
}

QByteArray ReadBytes(const QString& path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray("(unreadable)");
}

void PlantCopy(const QString& copy)
{
    QFile planted(copy);
    if (!planted.open(QIODevice::WriteOnly) ||
        planted.write("[WEIGHT_AND_BALANCE]\r\nempty_weight = 1\r\n") < 0)
        qFatal("cannot write %s", qPrintable(copy));
}

void WriteBytes(const QString& path, const QByteArray& bytes)
{
    QFile file(path);
    QVERIFY(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
    QCOMPARE(file.write(bytes), bytes.size());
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
