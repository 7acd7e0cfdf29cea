/*
 * Makes a folder refuse writes through real mounts, either a read-only bind mount or a small tmpfs
 * filled up, in a mount namespace of the process's own. Entering that namespace has to come first,
 * or the mounts would land in the one the process started in. UnwritableFolder strings the
 * functions together: enterOnce, prepare, then refuseWrites and acceptWrites in turn, with
 * m_mounts counting what the destructor must undo.
 */
#include "tests/support/PrivateMounts.h"

#include <QByteArray>
#include <QDir>
#include <QFile>

#include <cerrno>
#include <cstring>

#include <sched.h>
#include <sys/mount.h>

namespace {
// Reads errno, so it has to follow the failing call before another one changes it. It always
// returns false, so callers can return its result directly; error must not be null.
bool failed(QString *error, const QString &what)
{
    *error = what + QLatin1String(": ") + QString::fromLocal8Bit(std::strerror(errno));
    return false;
}
} // namespace

bool PrivateMounts::enter(QString *error)
{
    // The new namespace is a copy that keeps the propagation of its mounts, so a shared / would
    // still pass new mounts on; hence the second step.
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
    // Two steps, because Linux ignores MS_RDONLY in the call that creates a bind mount; the
    // remount makes it take effect.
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
    // QFile buffers writes, so without the flush a full file system would not show at the block
    // that hit it.
    while (filler.write(block) == block.size() && filler.flush()) { }
    // The last partial block, byte by byte.
    while (filler.write("f", 1) == 1 && filler.flush()) { }
    return true;
}

bool PrivateMounts::unmount(const QString &folder, QString *error)
{
    // Detaches even while files in the folder are still open, where a plain unmount would fail as
    // busy.
    if (umount2(QFile::encodeName(folder).constData(), MNT_DETACH) != 0)
        return failed(error, QStringLiteral("unmounting ") + folder);
    return true;
}

PrivateMounts::UnwritableFolder::UnwritableFolder(const QString &folder, bool full)
    : m_folder(folder)
    , m_full(full)
{
}

PrivateMounts::UnwritableFolder::~UnwritableFolder()
{
    QString error;
    // A failed unmount ends the loop, as m_mounts would otherwise never reach 0.
    while (m_mounts > 0 && unmount(m_folder, &error))
        --m_mounts;
}

bool PrivateMounts::UnwritableFolder::enterOnce(QString *error)
{
    static bool entered = false;
    // A failed attempt leaves entered false, so the next call tries again.
    return entered || (entered = enter(error));
}

bool PrivateMounts::UnwritableFolder::prepare(QString *error)
{
    if (!QDir().mkpath(m_folder))
        return failed(error, QStringLiteral("making ") + m_folder);
    if (!m_full)
        return true;
    // Small, so that filling it is quick.
    if (!mountSmall(m_folder, 64, error))
        return false;
    ++m_mounts;
    return true;
}

bool PrivateMounts::UnwritableFolder::refuseWrites(QString *error)
{
    // In full mode the tmpfs from prepare stays mounted while only the filler comes and goes, so
    // m_mounts stays 1 until the destructor.
    if (m_full)
        return fill(m_folder, error);
    if (!makeReadOnly(m_folder, error))
        return false;
    ++m_mounts;
    return true;
}

bool PrivateMounts::UnwritableFolder::acceptWrites(QString *error)
{
    if (m_full)
        return QFile::remove(m_folder + QLatin1String("/filler"))
               || failed(error, QStringLiteral("removing the filler"));
    if (!unmount(m_folder, error))
        return false;
    --m_mounts;
    return true;
}
