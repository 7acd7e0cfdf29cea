#include "server/VersionCheck.h"

#include "server/Messages.h"

#include <QDebug>

int dotFreeVersion(const QString &version)
{
    return QString(version).remove(QLatin1Char('.')).toInt(nullptr, 10);
}

bool newerClientAnnounced(const QJsonObject &versions, const QString &appVersion)
{
    const int remote = dotFreeVersion(readText(versions, "pc"));
    const int local = dotFreeVersion(appVersion);
    qDebug() << "version remote" << remote;
    qDebug() << "version locales" << local;
    return versions.contains("pc") && remote > local;
}
