/*
 * Tells whether the server announces a higher client version, comparing both as integers without
 * dots; equal versions announce nothing.
 */
#include "server/VersionCheck.h"

#include "core/LogCategories.h"
#include "server/Messages.h"

#include <QDebug>

int dotFreeVersion(const QString &version)
{
    // remove() edits in place, hence the copy.
    return QString(version).remove(QLatin1Char('.')).toInt(nullptr, 10);
}

bool newerClientAnnounced(const QJsonObject &versions, const QString &appVersion)
{
    const int remote = dotFreeVersion(readText(versions, "pc"));
    const int local = dotFreeVersion(appVersion);
    qCDebug(lcLink) << "version remote" << remote;
    qCDebug(lcLink) << "version locales" << local;
    return versions.contains("pc") && remote > local;
}
