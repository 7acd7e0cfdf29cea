// SPDX-License-Identifier: GPL-3.0-or-later
#include "core/InstallLayout.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>

namespace {
constexpr char DataFolderOfPrefix[] = "/share/domivox";
constexpr char DeploymentFileName[] = "/deployment.ini";
} // namespace

// m_dataFolder is initialised from m_programFolder, so it must stay declared after it in the
// class.
InstallLayout::InstallLayout(const QString &programFolder)
    : m_programFolder(QDir::cleanPath(programFolder))
    , m_dataFolder(m_programFolder)
{
    const QString prefix = QDir::cleanPath(m_programFolder + QLatin1String("/.."));
    // Both conditions are needed: a build folder that happens to be called "bin", with no
    // share/domivox beside it, stays a folder install with an empty m_prefix. A program in
    // /usr/bin gets the prefix /usr.
    if (QFileInfo(m_programFolder).fileName() == QLatin1String("bin")
        && QFileInfo(prefix + QLatin1String(DataFolderOfPrefix)).isDir()) {
        m_prefix = prefix;
        m_dataFolder = QDir::cleanPath(prefix + QLatin1String(DataFolderOfPrefix));
    }
}

// Needs the application object to exist: before that, applicationDirPath() gives an empty path.
InstallLayout InstallLayout::current()
{
    return InstallLayout(QCoreApplication::applicationDirPath());
}

QString InstallLayout::deploymentFile() const
{
    if (!isSystemInstall())
        return m_programFolder + QLatin1String(DeploymentFileName);
    // The file-system hierarchy keeps the configuration of /usr in /etc.
    const QString configuration =
        m_prefix == QLatin1String("/usr") ? QStringLiteral("/etc") : m_prefix + QLatin1String("/etc");
    // The prefix /opt/x gives /opt/x/etc/domivox/deployment.ini. With the prefix / the joined text
    // starts with two slashes, which cleanPath reduces to one.
    return QDir::cleanPath(configuration + QLatin1String("/domivox") + QLatin1String(DeploymentFileName));
}

QString InstallLayout::sipRootCaFile() const
{
    return m_dataFolder
           + (isSystemInstall() ? QLatin1String("/rootca.pem") : QLatin1String("/share/linphone/rootca.pem"));
}

QString InstallLayout::versionFile() const
{
    return isSystemInstall() ? QString() : m_programFolder + QLatin1String("/version");
}
