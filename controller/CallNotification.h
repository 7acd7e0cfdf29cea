#pragma once

#include <QObject>
#include <QString>
#include <QStringList>

#include <optional>

class QDBusPendingCallWatcher;
class QSystemTrayIcon;

// The tray messages of the call road. Where a desktop notification service runs,
// they go to it directly, with a default action, so that a click answers: Qt sends
// its tray balloons there without one and the click would be lost. Elsewhere they
// are the tray icon's balloons.
class CallNotification : public QObject
{
    Q_OBJECT

public:
    explicit CallNotification(QSystemTrayIcon *icon, QObject *parent = nullptr);

    // A call request, offered with "Décrocher" and "Raccrocher" where the desktop shows actions.
    void offerCall(const QString &text);
    // A notice about a call's progress: a click on it is told apart from one on the
    // offer, and it offers no "Décrocher", which would answer again during the call.
    void notice(const QString &text);
    // A notice that asks the desktop for no sound and no attention: a ring in quiet time.
    void quietNotice(const QString &text);
    // A notice about the link or a missed visit: a click on it starts nothing.
    void status(const QString &text);
    // Takes the desktop notification back once the call has been answered elsewhere.
    void withdraw();

signals:
    // The offer, or its "Décrocher" action, was clicked.
    void clicked();
    // A notice was clicked.
    void noticeClicked();
    // The "Raccrocher" action was chosen.
    void declined();

private slots:
    void onActionInvoked(uint id, const QString &action);
    void onNotificationClosed(uint id, uint reason);

private:
    enum class Kind {
        Offer,
        Notice,
        Status
    };
    struct Message
    {
        QString text;
        QStringList actions;
        Kind kind;
        bool quiet = false;
    };

    void show(const Message &message);
    bool serviceRuns() const;
    void send(const Message &message);
    void onNotifyAnswered();
    void showBalloon(const Message &message);
    void reportClick(Kind kind);
    void closeNotification(uint id);

    QSystemTrayIcon *trayIcon;
    // The daemon's id of our notification on screen; 0 when there is none.
    uint shownId = 0;
    Kind shownKind = Kind::Offer;
    // The last balloon, which the tray icon's click is about.
    Kind balloonKind = Kind::Offer;
    // The message the daemon has not numbered yet, and whether it is withdrawn already.
    QDBusPendingCallWatcher *pending = nullptr;
    Message pendingMessage;
    bool withdrawOnReply = false;
    // A message that waits for that number, so that it replaces the pending one.
    std::optional<Message> queued;
};
