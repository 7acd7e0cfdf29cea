/*
 * Opens, reads, creates and narrows files after checking what stands at the path, and judges
 * whether a folder is private. On Unix, openRegularFile looks at the name and then at the open
 * descriptor, and both readRegularFile and narrowRegularFile go through it; elsewhere the checks
 * use what Qt tells of the path. Failures come back as false with a short text, which the caller
 * may decline by passing null.
 */
#include "core/RegularFiles.h"

#include "core/OwnerOnlyFiles.h"

#include <QCoreApplication>
#include <QFileInfo>

#ifdef Q_OS_UNIX
#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>
#endif

namespace {
// Gives false whatever happens, so that a caller can set the text and leave in one statement.
bool fail(QString *problem, const QString &text)
{
    if (problem)
        *problem = text;
    return false;
}

QString notRegular()
{
    return QCoreApplication::translate("RegularFiles", "pas un fichier ordinaire");
}

#ifdef Q_OS_UNIX
// Reads errno, so it must come before any other call that could change it.
QString systemError()
{
    return QString::fromLocal8Bit(std::strerror(errno));
}

// Takes over an open descriptor; closes it when Qt cannot.
bool adopt(QFile &file, int fd, QIODevice::OpenMode mode, QString *problem)
{
    // With AutoCloseHandle the QFile owns the descriptor from here on and closes it.
    if (file.open(fd, mode, QFileDevice::AutoCloseHandle))
        return true;
    ::close(fd);
    return fail(problem, file.errorString());
}
#endif
} // namespace

bool openRegularFile(QFile &file, const QString &path, QString *problem)
{
#ifdef Q_OS_UNIX
    const QByteArray name = QFile::encodeName(path);
    struct stat named = {};
    // lstat describes a link itself, so a link is refused below even when it leads to a regular
    // file.
    if (::lstat(name.constData(), &named) != 0)
        return fail(problem, systemError());
    if (!S_ISREG(named.st_mode))
        return fail(problem, notRegular());
    // Non-blocking, so that a FIFO put in its place between the two looks cannot hold us.
    const int fd = ::open(name.constData(), O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC);
    // A name that became a link after the lstat ends here, since O_NOFOLLOW makes the open fail.
    if (fd < 0)
        return fail(problem, systemError());
    struct stat opened = {};
    // The same device and inode show that the open file is the one looked at by name; another file
    // put there in between is refused, even a regular one.
    if (::fstat(fd, &opened) != 0 || !S_ISREG(opened.st_mode) || opened.st_dev != named.st_dev
        || opened.st_ino != named.st_ino) {
        ::close(fd);
        return fail(problem, notRegular());
    }
    ::fcntl(fd, F_SETFL, ::fcntl(fd, F_GETFL) & ~O_NONBLOCK);
    return adopt(file, fd, QIODevice::ReadOnly, problem);
#else
    const QFileInfo info(path);
    // A missing file passes this test, so that the open below fails and gives its own error text.
    if (info.isSymLink() || (info.exists() && !info.isFile()))
        return fail(problem, notRegular());
    file.setFileName(path);
    return file.open(QIODevice::ReadOnly) || fail(problem, file.errorString());
#endif
}

bool readRegularFile(const QString &path, qint64 maxSize, QByteArray *bytes, QString *problem)
{
    QFile file;
    if (!openRegularFile(file, path, problem))
        return false;
    const QString tooLarge = QCoreApplication::translate("RegularFiles", "trop grand");
    // The size turns a large file away before any read. The read then asks for one byte over the
    // limit to catch a file that has grown: with maxSize 100, getting 101 bytes means too large.
    if (file.size() > maxSize)
        return fail(problem, tooLarge);
    *bytes = file.read(maxSize + 1);
    if (bytes->size() > maxSize)
        return fail(problem, tooLarge);
    return true;
}

bool createOwnerOnlyFile(QFile &file, const QString &path, QString *problem)
{
#ifdef Q_OS_UNIX
    const QByteArray name = QFile::encodeName(path);
    struct stat named = {};
    // The old name is removed rather than its file truncated: a link's target stays untouched, and
    // an old file's wider mode is not inherited. A folder is left, and the open below then fails.
    if (::lstat(name.constData(), &named) == 0 && !S_ISDIR(named.st_mode))
        ::unlink(name.constData());
    // O_EXCL refuses a name that has reappeared since the unlink. The mode is given at creation,
    // so there is no moment when others could open the file.
    const int fd = ::open(name.constData(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, S_IRUSR | S_IWUSR);
    if (fd < 0)
        return fail(problem, systemError());
    return adopt(file, fd, QIODevice::WriteOnly, problem);
#else
    if (QFileInfo(path).isSymLink() || QFileInfo(path).isFile())
        QFile::remove(path);
    file.setFileName(path);
    if (!file.open(QIODevice::WriteOnly | QIODevice::NewOnly))
        return fail(problem, file.errorString());
    file.setPermissions(OwnerOnlyFileMode);
    return true;
#endif
}

void narrowRegularFile(const QString &path)
{
#ifdef Q_OS_UNIX
    QFile file;
    if (openRegularFile(file, path))
        ::fchmod(file.handle(), S_IRUSR | S_IWUSR);
#else
    if (QFileInfo(path).isFile() && !QFileInfo(path).isSymLink())
        QFile::setPermissions(path, OwnerOnlyFileMode);
#endif
}

QString privateFolderProblem(const QString &path)
{
#ifdef Q_OS_UNIX
    struct stat named = {};
    if (::lstat(QFile::encodeName(path).constData(), &named) != 0)
        return errno == ENOENT ? QString() : systemError();
    // This test comes before the folder test, which would refuse a link to a folder with the wrong
    // text.
    if (S_ISLNK(named.st_mode))
        return QCoreApplication::translate("RegularFiles", "un lien vers un autre endroit");
    if (!S_ISDIR(named.st_mode))
        return QCoreApplication::translate("RegularFiles", "pas un dossier");
    if (named.st_uid != ::geteuid())
        return QCoreApplication::translate("RegularFiles", "il appartient à un autre utilisateur");
    // Reading by others is no problem here, only writing: 0755 passes, while 0775 is refused for
    // its group write bit.
    if (named.st_mode & (S_IWGRP | S_IWOTH))
        return QCoreApplication::translate("RegularFiles", "d'autres utilisateurs peuvent y écrire");
    return QString();
#else
    // Who may write there is the folder's access list's business, which Qt does not read.
    const QFileInfo info(path);
    if (info.isSymLink())
        return QCoreApplication::translate("RegularFiles", "un lien vers un autre endroit");
    if (info.exists() && !info.isDir())
        return QCoreApplication::translate("RegularFiles", "pas un dossier");
    return QString();
#endif
}
