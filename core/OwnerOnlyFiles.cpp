#include "core/OwnerOnlyFiles.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

namespace {
#ifdef Q_OS_UNIX
// The group and other bits (ReadUser and the like repeat the owner's).
constexpr QFileDevice::Permissions OthersAccess = QFileDevice::ReadGroup | QFileDevice::WriteGroup
                                                  | QFileDevice::ExeGroup | QFileDevice::ReadOther
                                                  | QFileDevice::WriteOther | QFileDevice::ExeOther;

void narrow(const QString &path, QFileDevice::Permissions ownerOnly)
{
    if (QFile::exists(path) && (QFile::permissions(path) & OthersAccess))
        QFile::setPermissions(path, ownerOnly);
}
#endif
} // namespace

void keepOwnerOnly(const QString &filePath, bool createFile)
{
    const QString folder = QFileInfo(filePath).absolutePath();
    if (createFile && !QFileInfo::exists(folder)) {
        QDir().mkpath(QFileInfo(folder).absolutePath());
        QDir().mkdir(folder);
#ifdef Q_OS_UNIX
        QFile::setPermissions(folder, OwnerOnlyFolderMode);
#endif
    }
#ifdef Q_OS_UNIX
    narrow(folder, OwnerOnlyFolderMode);
#endif
    if (createFile && !QFileInfo::exists(filePath)) {
        // Empty, then narrowed: Qt's later writes keep the mode of the file they replace.
        QFile file(filePath);
        if (file.open(QIODevice::WriteOnly)) {
#ifdef Q_OS_UNIX
            file.setPermissions(OwnerOnlyFileMode);
#endif
        }
    }
#ifdef Q_OS_UNIX
    narrow(filePath, OwnerOnlyFileMode);
#endif
}
