// SPDX-License-Identifier: GPL-3.0-or-later
#include "pictures/PictureLibrary.h"

#include "platform/FileAttributes.h"
#include "platform/FileWrite.h"
#include "platform/Paths.h"

#include <QBuffer>
#include <QDir>
#include <QImageReader>
#include <QtEndian>
#include <cstring>
#include <optional>
#include <vector>

// The installed data folder, relative to the installed executable's folder (set by the
// build from the install layout, so an installed tree can be moved as a whole).
#ifndef KESTAVO_DATA_FROM_BIN
#define KESTAVO_DATA_FROM_BIN "../share/kestavo"
#endif

namespace {

// Our library is a few dozen kilobytes; anything far larger is not one of ours, and a
// cap keeps a stray huge file from being read into memory.
constexpr qint64 kMaxLibraryBytes = 16 * 1024 * 1024;
// A picture for a 505 x 161 area; a header that claims much more is not decoded.
constexpr int kMaxPictureSide = 4096;

// The layout of a Qt binary resource file (all numbers big-endian). The header: the
// magic "qres", the format version, the offsets of the tree, the data and the names,
// and from version 3 on the flags of the whole file.
constexpr qint64 kMagicSize = 4;
constexpr qint64 kVersionAt = 4;
constexpr qint64 kTreeOffsetAt = 8;
constexpr qint64 kDataOffsetAt = 12;
constexpr qint64 kNamesOffsetAt = 16;
constexpr qint64 kOverallFlagsAt = 20;
constexpr qint64 kHeaderSizeV1 = 20;
constexpr qint64 kHeaderSizeV3 = 24;
// A tree node: name offset, flags, then for a directory its child count and first child,
// for a file its locale and data offset; version 2 on adds a modification time.
constexpr qint64 kNodeNameAt = 0;
constexpr qint64 kNodeFlagsAt = 4;
constexpr qint64 kNodeChildCountAt = 6;
constexpr qint64 kNodeFirstChildAt = 10;
constexpr qint64 kNodeDataOffsetAt = 10;
constexpr qint64 kNodeSizeV1 = 14;
constexpr qint64 kNodeSizeV2 = 22;
// A name record: length in UTF-16 units, a hash, then the characters. A data block: its
// size, then its bytes.
constexpr qint64 kNameCharsAt = 6;
constexpr qint64 kBlockBytesAt = 4;

// The node flags of the resource tree.
constexpr quint16 kCompressedZlib = 0x01;
constexpr quint16 kDirectory = 0x02;
constexpr quint16 kCompressedZstd = 0x04;

QString& FolderOverride()
{
    static QString folder;
    return folder;
}

// Big-endian reads that refuse anything not wholly inside the file.
class Bytes {
public:
    explicit Bytes(const QByteArray& bytes) : data_(bytes.constData()), size_(bytes.size()) {}

    bool Has(qint64 pos, qint64 length) const
    {
        return pos >= 0 && length >= 0 && pos <= size_ && length <= size_ - pos;
    }
    bool U16(qint64 pos, quint16& out) const
    {
        if (!Has(pos, 2))
            return false;
        out = qFromBigEndian<quint16>(data_ + pos);
        return true;
    }
    bool U32(qint64 pos, quint32& out) const
    {
        if (!Has(pos, 4))
            return false;
        out = qFromBigEndian<quint32>(data_ + pos);
        return true;
    }
    qint64 Size() const { return size_; }

private:
    const char* data_;
    qint64 size_;
};

// A name record: length in UTF-16 units, a hash, then the big-endian characters.
bool ReadName(const Bytes& in, qint64 pos, QString& name)
{
    quint16 length = 0;
    if (!in.U16(pos, length) || !in.Has(pos + kNameCharsAt, qint64(length) * 2))
        return false;
    name.resize(length);
    for (quint16 i = 0; i < length; ++i) {
        quint16 unit = 0;
        in.U16(pos + kNameCharsAt + qint64(i) * 2, unit);
        name[i] = QChar(unit);
    }
    return true;
}

} // namespace

// Every node must be reached exactly once, from a directory that comes before it, so a
// malformed tree can neither loop nor share nodes.
bool PictureLibrary::Parse(const QByteArray& bytes, QList<Entry>& topFiles)
{
    const Bytes in(bytes);
    quint32 version = 0, treeOffset = 0, dataOffset = 0, namesOffset = 0;
    if (!in.Has(0, kMagicSize) || std::memcmp(bytes.constData(), "qres", kMagicSize) != 0)
        return false;
    if (!in.U32(kVersionAt, version) || !in.U32(kTreeOffsetAt, treeOffset) ||
        !in.U32(kDataOffsetAt, dataOffset) || !in.U32(kNamesOffsetAt, namesOffset))
        return false;
    if (version < 1 || version > 3)
        return false;
    qint64 headerSize = kHeaderSizeV1;
    if (version >= 3) {
        quint32 overallFlags = 0;
        if (!in.U32(kOverallFlagsAt, overallFlags) ||
            (overallFlags & ~quint32(kCompressedZlib | kCompressedZstd)))
            return false;
        headerSize = kHeaderSizeV3;
    }
    if (treeOffset < headerSize || dataOffset < headerSize || namesOffset < headerSize)
        return false;
    const qint64 nodeSize = version >= 2 ? kNodeSizeV2 : kNodeSizeV1;
    if (!in.Has(treeOffset, nodeSize))
        return false;
    const qint64 nodeCount = (in.Size() - treeOffset) / nodeSize;

    std::vector<bool> reached(size_t(nodeCount), false);
    struct Pending {
        quint32 node;
        bool topLevel;
    };
    std::vector<Pending> pending{{0, false}};
    reached[0] = true;
    while (!pending.empty()) {
        const Pending current = pending.back();
        pending.pop_back();
        const qint64 pos = treeOffset + qint64(current.node) * nodeSize;
        quint32 nameOffset = 0;
        quint16 flags = 0;
        if (!in.U32(pos + kNodeNameAt, nameOffset) || !in.U16(pos + kNodeFlagsAt, flags))
            return false;
        if (flags & ~(kCompressedZlib | kDirectory | kCompressedZstd))
            return false;
        const bool directory = flags & kDirectory;
        if (current.node == 0 && !directory)
            return false;
        QString name;
        // The root has no name of its own.
        if (current.node != 0 && !ReadName(in, qint64(namesOffset) + nameOffset, name))
            return false;

        if (directory) {
            quint32 childCount = 0, firstChild = 0;
            if (flags != kDirectory || !in.U32(pos + kNodeChildCountAt, childCount) ||
                !in.U32(pos + kNodeFirstChildAt, firstChild))
                return false;
            if (childCount == 0)
                continue;
            if (firstChild <= current.node || qint64(firstChild) + childCount > nodeCount)
                return false;
            for (quint32 child = firstChild; child < firstChild + childCount; ++child) {
                if (reached[child])
                    return false;
                reached[child] = true;
                pending.push_back({child, current.node == 0});
            }
        } else {
            if ((flags & kCompressedZlib) && (flags & kCompressedZstd))
                return false;
            quint32 blockOffset = 0, blockSize = 0;
            if (!in.U32(pos + kNodeDataOffsetAt, blockOffset))
                return false;
            const qint64 block = qint64(dataOffset) + blockOffset;
            if (!in.U32(block, blockSize) || !in.Has(block + kBlockBytesAt, blockSize))
                return false;
            if (current.topLevel)
                topFiles.append(
                    {name, qsizetype(block + kBlockBytesAt), qsizetype(blockSize), flags != 0});
        }
    }
    return true;
}

namespace {

// Only the two bitmap formats, each chosen by its signature: no other decoder ever sees
// the library's bytes.
QByteArray PictureFormat(const QByteArray& data)
{
    if (data.startsWith("\x89PNG\r\n\x1a\n"))
        return "png";
    if (data.startsWith("BM"))
        return "bmp";
    return QByteArray();
}

// The installed data folder, as the bytes of its name, for an executable in `folder`.
QByteArray NativeDataFolder(const QByteArray& folder)
{
    return NativePath(
        QDir::cleanPath(ShownPath(folder) + u'/' + QStringLiteral(KESTAVO_DATA_FROM_BIN)));
}
} // namespace

PictureLibrary PictureLibrary::Load(const QString& bareName)
{
    const QByteArray name = NativePath(bareName);
    // The first regular file found is the library, whether it turns out usable or not.
    const auto in = [&](const QByteArray& folder) -> std::optional<PictureLibrary> {
        // As bytes: the folder's name need not be UTF-8.
        const QByteArray path = folder + '/' + name;
        if (!IsRegularFile(path))
            return std::nullopt;
        const WholeFile file = ReadWholeFile(path, kMaxLibraryBytes);
        return file.state == WholeFile::State::Read ? FromBytes(file.bytes) : PictureLibrary();
    };
    if (!FolderOverride().isEmpty())
        return in(NativePath(FolderOverride())).value_or(PictureLibrary());
    const QByteArray executable = NativeExecutablePath();
    if (!executable.contains('/'))
        return PictureLibrary();
    // The executable's folder first; the data folder's name is made only when needed.
    const QByteArray folder = FolderOf(executable);
    if (std::optional<PictureLibrary> library = in(folder))
        return *std::move(library);
    return in(NativeDataFolder(folder)).value_or(PictureLibrary());
}

PictureLibrary PictureLibrary::FromBytes(const QByteArray& bytes)
{
    PictureLibrary library;
    QList<Entry> entries;
    if (!Parse(bytes, entries))
        return library;
    library.loaded_ = true;
    library.bytes_ = bytes;
    library.entries_ = std::move(entries);
    return library;
}

const PictureLibrary::Entry* PictureLibrary::Find(QStringView name) const
{
    for (const Entry& entry : entries_) {
        if (entry.name.compare(name, Qt::CaseInsensitive) == 0)
            return &entry;
    }
    return nullptr;
}

QByteArrayView PictureLibrary::PictureData(QStringView name) const
{
    const Entry* entry = Find(name);
    return entry ? QByteArrayView(bytes_).sliced(entry->offset, entry->size) : QByteArrayView();
}

QImage PictureLibrary::Picture(QStringView name) const
{
    const Entry* entry = Find(name);
    // Our library stores its pictures uncompressed; a compressed one is not decoded.
    if (!entry || entry->compressed)
        return QImage();
    QByteArray data = bytes_.sliced(entry->offset, entry->size);
    const QByteArray format = PictureFormat(data);
    if (format.isEmpty())
        return QImage();
    QBuffer buffer(&data);
    buffer.open(QIODevice::ReadOnly);
    QImageReader reader(&buffer, format);
    reader.setAutoDetectImageFormat(false);
    const QSize size = reader.size();
    if (!size.isValid() || size.width() > kMaxPictureSide || size.height() > kMaxPictureSide)
        return QImage();
    return reader.read();
}

void SetPictureLibraryFolder(const QString& folder)
{
    FolderOverride() = folder;
}
