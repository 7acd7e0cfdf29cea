#pragma once

#include <QString>

// Mounts for faults of the file system (a read-only or a full folder) that only this
// test process sees: it leaves the machine's mount namespace for one of its own,
// and everything mounted goes with the process. Needs root.
namespace PrivateMounts {

// Once per process, before any thread but the main one uses the files in question.
bool enter(QString *error);
// The folder, read-only from now on (a read-only bind mount over itself).
bool makeReadOnly(const QString &folder, QString *error);
// Mounts an empty tmpfs of sizeKiB over the folder.
bool mountSmall(const QString &folder, int sizeKiB, QString *error);
// Fills the file system holding folder with a file of its own, to the last byte.
bool fill(const QString &folder, QString *error);
// Mounts the file over target (a file too): a private /etc/hosts, for one.
bool bindOver(const QString &file, const QString &target, QString *error);
// Undoes the last mount over the folder.
bool unmount(const QString &folder, QString *error);

// A folder that stops taking writes for a while, read-only or full (on a small file
// system of its own), then takes them again. What it mounted goes with it.
class UnwritableFolder
{
public:
    UnwritableFolder(const QString &folder, bool full);
    ~UnwritableFolder();
    UnwritableFolder(const UnwritableFolder &) = delete;
    UnwritableFolder &operator=(const UnwritableFolder &) = delete;

    // Enters the private mounts, once per process: false (needs root) with *error.
    static bool enterOnce(QString *error);
    // Makes the folder, on its small file system when it is to be full.
    bool prepare(QString *error);
    bool refuseWrites(QString *error);
    bool acceptWrites(QString *error);

private:
    QString m_folder;
    bool m_full;
    int m_mounts = 0;
};

} // namespace PrivateMounts
