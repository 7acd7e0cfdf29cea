#pragma once

#include <QFileDevice>
#include <QString>

// The modes of a file and a folder that are the user's alone.
inline constexpr QFileDevice::Permissions OwnerOnlyFileMode = QFileDevice::ReadOwner | QFileDevice::WriteOwner;
inline constexpr QFileDevice::Permissions OwnerOnlyFolderMode = OwnerOnlyFileMode | QFileDevice::ExeOwner;

// The settings file holds the activation code, which is the SIP password, and the
// cipher's key lies beside the program: the file and its folder are the user's
// alone (0600 and 0700 where the system has such modes). Wider modes left by an
// earlier installation are narrowed; with createFile, a missing folder and file are
// made owner-only before anything is written into them. Failures are left to the
// writes that follow, which are checked.
void keepOwnerOnly(const QString &filePath, bool createFile);
