#include "PrivateMounts.h"

#include <QByteArray>
#include <QFile>

#include <cerrno>
#include <cstring>

#include <sched.h>
#include <sys/mount.h>

namespace {
bool failed(QString *error, const QString &what)
{
    *error = what + QLatin1String(": ") + QString::fromLocal8Bit(std::strerror(errno));
    return false;
}
} // namespace

bool PrivateMounts::enter(QString *error)
{
    if (unshare(CLONE_NEWNS) != 0)
        return failed(error, QStringLiteral("unshare(CLONE_NEWNS)"));
    // Nothing mounted here reaches the machine's namespace.
    if (mount(nullptr, "/", nullptr, MS_REC | MS_PRIVATE, nullptr) != 0)
        return failed(error, QStringLiteral("making / private"));
    return true;
}

bool PrivateMounts::makeReadOnly(const QString &folder, QString *error)
{
    const QByteArray path = QFile::encodeName(folder);
    if (mount(path.constData(), path.constData(), nullptr, MS_BIND, nullptr) != 0)
        return failed(error, QStringLiteral("bind mount of ") + folder);
    if (mount(nullptr, path.constData(), nullptr, MS_REMOUNT | MS_BIND | MS_RDONLY, nullptr) != 0)
        return failed(error, QStringLiteral("read-only remount of ") + folder);
    return true;
}

bool PrivateMounts::mountSmall(const QString &folder, int sizeKiB, QString *error)
{
    const QByteArray options = "size=" + QByteArray::number(sizeKiB) + "k,mode=0700";
    if (mount("tmpfs", QFile::encodeName(folder).constData(), "tmpfs", 0, options.constData()) != 0)
        return failed(error, QStringLiteral("tmpfs on ") + folder);
    return true;
}

bool PrivateMounts::fill(const QString &folder, QString *error)
{
    QFile filler(folder + QLatin1String("/filler"));
    if (!filler.open(QIODevice::WriteOnly | QIODevice::Append))
        return failed(error, QStringLiteral("creating ") + filler.fileName());
    const QByteArray block(4096, 'f');
    while (filler.write(block) == block.size() && filler.flush()) {
    }
    // The last partial block, byte by byte.
    while (filler.write("f", 1) == 1 && filler.flush()) {
    }
    return true;
}

bool PrivateMounts::unmount(const QString &folder, QString *error)
{
    if (umount2(QFile::encodeName(folder).constData(), MNT_DETACH) != 0)
        return failed(error, QStringLiteral("unmounting ") + folder);
    return true;
}
