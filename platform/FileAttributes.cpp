#include "platform/FileAttributes.h"

#include <QFile>

#include <sys/stat.h>

namespace {
template <typename Change> bool ChangeMode(const QString& path, Change change)
{
    const QByteArray name = QFile::encodeName(path);
    struct stat st {};
    if (::stat(name.constData(), &st) != 0)
        return false;
    const mode_t old = st.st_mode & 07777;
    const mode_t mode = change(old);
    return mode == old || ::chmod(name.constData(), mode) == 0;
}
} // namespace

bool SetFileReadOnly(const QString& path)
{
    return ChangeMode(path, [](mode_t mode) { return mode & ~mode_t(0222); });
}

bool SetFileNormal(const QString& path)
{
    return ChangeMode(path, [](mode_t mode) { return mode | S_IWUSR; });
}
