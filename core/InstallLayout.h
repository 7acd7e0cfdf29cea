// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QString>

// Where the program's files are. A folder install (the build tree, a Windows
// folder) keeps them beside the program. A system install under a prefix has the
// program in PREFIX/bin, its data in PREFIX/share/domivox and its deployment file
// in PREFIX/etc/domivox (/etc/domivox for the prefix /usr).
class InstallLayout
{
public:
    // The layout of a program in programFolder: a system install when
    // programFolder/../share/domivox is a folder.
    explicit InstallLayout(const QString &programFolder);

    // The layout of this run's program.
    static InstallLayout current();

    bool isSystemInstall() const { return !m_prefix.isEmpty(); }
    QString dataFolder() const { return m_dataFolder; }
    QString deploymentFile() const;
    QString translationFolder() const { return m_dataFolder + QLatin1String("/languages"); }
    QString ringtoneFile() const { return m_dataFolder + QLatin1String("/raw/sf_sonnette_03.mp3"); }
    QString sipRootCaFile() const;
    // Empty for a system install: its program folder belongs to the package manager.
    QString versionFile() const;

private:
    QString m_programFolder;
    QString m_prefix;
    QString m_dataFolder;
};
