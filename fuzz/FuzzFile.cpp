// SPDX-License-Identifier: GPL-3.0-or-later
#include "FuzzFile.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>

#include <cstdio>
#include <cstdlib>

namespace {
// A memory file system where there is one: the layer syncs every file it commits, and
// on a disk that alone would slow the fuzzing down a hundredfold.
QString ScratchBase()
{
    const QString shm = QStringLiteral("/dev/shm");
    return QFileInfo(shm).isDir() && QFileInfo(shm).isWritable() ? shm : QDir::tempPath();
}
} // namespace

QString ScratchFile(const char* name)
{
    static QTemporaryDir folder(ScratchBase() + QStringLiteral("/kestavo-fuzz-XXXXXX"));
    if (!folder.isValid())
        Finding("no scratch folder");
    return folder.filePath(QString::fromLatin1(name));
}

void WriteWhole(const QString& path, const QByteArray& bytes)
{
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate) || file.write(bytes) != bytes.size())
        Finding("cannot write the scratch file");
}

QByteArray ReadWhole(const QString& path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        Finding("cannot read the scratch file");
    return file.readAll();
}

void Finding(const char* what)
{
    std::fprintf(stderr, "finding: %s\n", what);
    std::abort();
}
