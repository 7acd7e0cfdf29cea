#pragma once

#include "core/QuietHours.h"
#include "core/VisitHistory.h"

#include <QDateTime>
#include <QObject>
#include <QString>

class CallNotification;
class QSystemTrayIcon;
class QTimer;

// What the tray icon says about the link: whether a visitor can reach the resident
// right now (the icon and its tool tip), a desktop notification once the link has
// been down for a while and again when it is back, whether rings are silenced, and
// the visits the resident has not looked at yet.
class ConnectionStatus : public QObject
{
    Q_OBJECT

public:
    enum class State {
        Registering,
        Connecting,
        LoggedIn,
        Unreachable,
        LoginRefused
    };

    // How long a registered client may be without its login before it says so.
    static constexpr int OutageNoticeDelayMs = 10000;

    ConnectionStatus(QSystemTrayIcon *icon, CallNotification *notifier, QObject *parent = nullptr);

    // tel: the number shown once logged in. Outages are announced only for a
    // registered client (Connecting, LoggedIn, Unreachable).
    void setState(State state, const QString &tel = QString());
    State state() const { return current; }

    // A ring nobody answered.
    void notifyMissedVisit(const QDateTime &when);
    // The missed visits not looked at yet, kept in the tool tip.
    void showMissedVisits(const MissedVisits &missed);
    // Rings silenced: a mark on the icon and a line of the tool tip.
    void showQuiet(const QuietState &state);

public slots:
    void timer_outage_timeout();

private:
    void show();
    QString stateText() const;
    QString quietText() const;
    static bool isOutage(State state);

    QSystemTrayIcon *trayIcon;
    CallNotification *notification;
    QTimer *timer_outage;
    State current = State::Connecting;
    QString tel;
    bool outageNotified = false;
    // What the icon shows.
    bool iconOnline = false;
    bool iconQuiet = false;
    MissedVisits missedVisits;
    QuietState quiet;
};
