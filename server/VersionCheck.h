#pragma once

#include <QJsonObject>
#include <QString>

// A version compared as one integer: the text without its dots, in base 10; a text
// that is not a number counts as 0 ("2.24" is 224, "3.0" is 30).
int dotFreeVersion(const QString &version);

// Whether the "versions" object of an accepted login announces a client newer
// than appVersion.
bool newerClientAnnounced(const QJsonObject &versions, const QString &appVersion);
