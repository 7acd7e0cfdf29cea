#pragma once

#include <QByteArray>
#include <QFile>
#include <QString>

// The files of the program's own folders are opened only when they are what their
// names claim: a regular file, never a link (the link itself is not followed), never
// a FIFO or a device that would block or stream without end. A problem is a short
// user text saying what is wrong, for a message that names the path.

// Opens path for reading; false with a problem.
bool openRegularFile(QFile &file, const QString &path, QString *problem = nullptr);
// The whole of a regular file of at most maxSize bytes (a file that grows while it
// is read included); false with a problem.
bool readRegularFile(const QString &path, qint64 maxSize, QByteArray *bytes, QString *problem = nullptr);
// Opens path for writing as a new file of the user's alone (0600 from its creation),
// in place of whatever file or link held the name; false with a problem.
bool createOwnerOnlyFile(QFile &file, const QString &path, QString *problem = nullptr);
// Makes a regular file the user's alone; a link, or anything else, is left as it is.
void narrowRegularFile(const QString &path);
// Empty when path is a folder of the user's own, no link, that nobody else may
// write to (its entries cannot be swapped under the program); otherwise what is
// wrong with it. A folder that does not exist yet is no problem.
QString privateFolderProblem(const QString &path);
