#pragma once

#include "tests/support/LineProcess.h"

#include <QString>
#include <QStringList>
#include <QVariantMap>

// A real desktop notification daemon (dunst) on the test's private session bus and
// X display. A left click on a notification invokes its default action, as on the
// common desktops; the actions menu is answered by a script that picks one entry.
class NotificationDaemon
{
public:
    // Starts dunst and waits until it owns the notification service. It ends with
    // the test, or with the test's bus.
    bool start();

    int displayed() const;
    // Takes every notification off the screen.
    void closeAll();
    // Every notification dunst has received, oldest first: "appname", "summary", "body",
    // "id", "timeout" (ms), "urgency" ("LOW", "NORMAL", ...) as texts, and "actions" as a map of action key to label.
    QList<QVariantMap> received();
    // Left click on the notification on screen.
    bool click();
    // Opens the actions menu of the notification on screen and picks the entry with that label.
    bool choose(const QString &label);

private:
    bool writeFiles();
    QString file(const char *name) const;

    LineProcess m_dunst;
};
