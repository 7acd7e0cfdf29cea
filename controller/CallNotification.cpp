/*
 * Shows one desktop message at a time through the session bus notification service, or as a tray
 * balloon when that service is absent or refuses. The public calls build a message and hand it to
 * show(), which picks the balloon, the one-place queue or an immediate send. Only one Notify is in
 * flight at a time, because its reply brings the id that later replacing, closing and matching of
 * clicks depend on. Clicks from either route end in reportClick(), which goes by the kind of the
 * message.
 */
#include "controller/CallNotification.h"

#include "controller/d_trayinfo.h"
#include "core/LogCategories.h"

#include <QCoreApplication>
#include <QDBusConnection>
#include <QDBusConnectionInterface>
#include <QDBusPendingCallWatcher>
#include <QDBusPendingReply>
#include <QDebug>
#include <QSystemTrayIcon>

namespace {
constexpr char Service[] = "org.freedesktop.Notifications";
constexpr char Path[] = "/org/freedesktop/Notifications";
constexpr char Interface[] = "org.freedesktop.Notifications";
constexpr char DefaultAction[] = "default";
constexpr char AnswerAction[] = "answer";
constexpr char DeclineAction[] = "decline";
constexpr char InformationIcon[] = "dialog-information";
constexpr int DurationMs = 10000;
constexpr uchar LowUrgency = 0;
// A ring asks for attention, and stays for as long as the popup offers it.
constexpr uchar CriticalUrgency = 2;

QDBusMessage notificationCall(const char *method)
{
    return QDBusMessage::createMethodCall(QLatin1String(Service), QLatin1String(Path), QLatin1String(Interface),
                                          QLatin1String(method));
}
} // namespace

CallNotification::CallNotification(QSystemTrayIcon *icon, QObject *parent)
    : QObject(parent)
    , trayIcon(icon)
{
    connect(trayIcon, &QSystemTrayIcon::messageClicked, this, [this] { reportClick(balloonKind); });
    // Bound to the service's owner: the same signals sent by anyone else are not ours.
    QDBusConnection bus = QDBusConnection::sessionBus();
    // String-based connections: the slots' names and argument types must match the signal's D-Bus
    // signature, which is checked only at run time.
    bus.connect(QLatin1String(Service), QLatin1String(Path), QLatin1String(Interface), QStringLiteral("ActionInvoked"),
                this, SLOT(onActionInvoked(uint, QString)));
    bus.connect(QLatin1String(Service), QLatin1String(Path), QLatin1String(Interface),
                QStringLiteral("NotificationClosed"), this, SLOT(onNotificationClosed(uint, uint)));
}

void CallNotification::offerCall(const QString &text)
{
    const QString answer = tr("Décrocher");
    // The actions are pairs of key and label; "default" is a click on the notification itself, and
    // onActionInvoked treats it like the answer button.
    show({text,
          {QLatin1String(DefaultAction), answer, QLatin1String(AnswerAction), answer, QLatin1String(DeclineAction),
           tr("Raccrocher")},
          Kind::Offer});
}

void CallNotification::notice(const QString &text)
{
    show({text, {QLatin1String(DefaultAction), text}, Kind::Notice});
}

void CallNotification::quietNotice(const QString &text)
{
    show({text, {QLatin1String(DefaultAction), text}, Kind::Notice, true});
}

void CallNotification::status(const QString &text)
{
    show({text, {}, Kind::Status});
}

void CallNotification::withdraw()
{
    queued.reset();
    // Before the reply there is no id to close, so the closing is left to onNotifyAnswered.
    if (shownId != 0)
        closeNotification(shownId);
    else if (pending)
        withdrawOnReply = true;
    shownId = 0;
}

void CallNotification::closeNotification(uint id)
{
    QDBusMessage close = notificationCall("CloseNotification");
    close << id;
    QDBusConnection::sessionBus().asyncCall(close);
}

bool CallNotification::serviceRuns() const
{
    const QDBusConnectionInterface *bus = QDBusConnection::sessionBus().interface();
    if (!bus)
        return false;
    // A service not yet running but activatable counts too: the bus starts it on the first call.
    return bus->isServiceRegistered(QLatin1String(Service))
           || bus->activatableServiceNames().value().contains(QLatin1String(Service));
}

void CallNotification::show(const Message &message)
{
    if (!serviceRuns())
        showBalloon(message);
    else if (pending)
        queued = message;
    else
        send(message);
}

// A zero shownId asks for a new notification, any other id for that one to be replaced.
void CallNotification::send(const Message &message)
{
    // Replacing our previous notification keeps one on screen, like the single balloon.
    QDBusMessage notify = notificationCall("Notify");
    QVariantMap hints;
    const bool ring = message.kind == Kind::Offer;
    if (message.quiet) {
        hints.insert(QStringLiteral("suppress-sound"), true);
        // The uchar type matters: it travels as a D-Bus byte, which the urgency hint must be,
        // where an int would not.
        hints.insert(QStringLiteral("urgency"), QVariant::fromValue(LowUrgency));
    } else if (ring) {
        hints.insert(QStringLiteral("urgency"), QVariant::fromValue(CriticalUrgency));
    }
    notify << QCoreApplication::applicationName() << shownId << QLatin1String(InformationIcon)
           << QCoreApplication::applicationName() << message.text << message.actions << hints
           << (ring ? d_trayinfo::HideDelayMs : DurationMs);
    pending = new QDBusPendingCallWatcher(QDBusConnection::sessionBus().asyncCall(notify), this);
    pendingMessage = message;
    // Cleared for each send, or an earlier withdrawal would close this message as well.
    withdrawOnReply = false;
    connect(pending, &QDBusPendingCallWatcher::finished, this, &CallNotification::onNotifyAnswered);
}

void CallNotification::onNotifyAnswered()
{
    // Deleted later, since this slot runs inside the watcher's own signal and the reply is still
    // read from it.
    pending->deleteLater();
    const QDBusPendingReply<uint> reply = *pending;
    pending = nullptr;
    if (reply.isError()) {
        qCWarning(lcRing).noquote() << "Desktop notification refused, shown in the tray instead:"
                                    << reply.error().message();
        showBalloon(pendingMessage);
    } else if (withdrawOnReply) {
        closeNotification(reply.value());
    } else {
        shownId = reply.value();
        shownKind = pendingMessage.kind;
    }
    // Only the newest waiting message is kept: with A in flight, B then C queued, and A answered
    // with id 7, C is sent to replace 7 and B never appears.
    if (queued) {
        const Message next = *queued;
        queued.reset();
        send(next);
    }
}

void CallNotification::showBalloon(const Message &message)
{
    // A balloon click carries no id, so the kind of the last balloon is what tells its meaning.
    balloonKind = message.kind;
    trayIcon->showMessage(QCoreApplication::applicationName(), message.text, QSystemTrayIcon::Information, DurationMs);
}

void CallNotification::reportClick(Kind kind)
{
    if (kind == Kind::Offer)
        emit clicked();
    else if (kind == Kind::Notice)
        emit noticeClicked();
}

void CallNotification::onActionInvoked(uint id, const QString &action)
{
    // The service also signals for other programs' notifications, and zero means none of ours is
    // shown.
    if (id == 0 || id != shownId)
        return;
    if (action == QLatin1String(DeclineAction))
        emit declined();
    else if (action == QLatin1String(DefaultAction) || action == QLatin1String(AnswerAction))
        reportClick(shownKind);
}

void CallNotification::onNotificationClosed(uint id, uint)
{
    // Forgotten once closed, so that the next message opens a new notification; the id of an older
    // one changes nothing.
    if (id == shownId)
        shownId = 0;
}
