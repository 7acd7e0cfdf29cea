/*
 * Turns the state of the link, the quiet state and the missed visits into the tray icon, its tool
 * tip and status notices. Each setter stores its part and calls show(), which rebuilds the whole
 * tool tip from the stored fields, so the setters may come in whatever order. setState() also runs
 * the single-shot timer_outage, which puts a delay between the loss of the link and the notice
 * about it. outageNotified links the two notices: the return of the link is told only when its
 * loss was.
 */
#include "controller/ConnectionStatus.h"

#include "controller/CallNotification.h"

#include <QIcon>
#include <QLocale>
#include <QPainter>
#include <QSystemTrayIcon>
#include <QTimer>

namespace {
constexpr char OnlineIcon[] = ":/img/img/phoneon";
constexpr char OfflineIcon[] = ":/img/img/phoneoff";

// The sizes trays ask for, small panels to high-resolution ones.
constexpr int QuietMarkSizes[] = {16, 22, 24, 32, 48, 64, 128};

// The usual icon with the sign of "no entry" in its lower right quarter, so that the
// state of the link still shows beside it.
QIcon quietIcon(const QIcon &base)
{
    QIcon marked;
    for (const int size : QuietMarkSizes) {
        QPixmap pixmap = base.pixmap(size, size);
        QPainter painter(&pixmap);
        painter.setRenderHint(QPainter::Antialiasing);
        // At size 32 the mark is 17.6 wide, so the disc runs from 14.4 to 32 both ways, with an
        // outline 2 thick; the bar is about 9.9 by 3.2.
        const qreal mark = size * 0.55;
        const QRectF disc(size - mark, size - mark, mark, mark);
        painter.setPen(QPen(Qt::white, qMax(1.0, size / 16.0)));
        painter.setBrush(QColor(0xc6, 0x28, 0x28));
        painter.drawEllipse(disc.adjusted(0.5, 0.5, -0.5, -0.5));
        const qreal bar = mark * 0.18;
        painter.fillRect(QRectF(disc.left() + mark * 0.22, disc.center().y() - bar / 2, mark * 0.56, bar), Qt::white);
        // The painter lets go of the pixmap before the icon takes its copy.
        painter.end();
        marked.addPixmap(pixmap);
    }
    return marked;
}

// Expects local time, since it compares with the local date: a visit of today gives the time
// alone, an older one the date as well.
QString visitTime(const QDateTime &when)
{
    const QLocale locale;
    if (when.date() == QDate::currentDate())
        return locale.toString(when.time(), QLocale::ShortFormat);
    return locale.toString(when, QLocale::ShortFormat);
}
} // namespace

ConnectionStatus::ConnectionStatus(QSystemTrayIcon *icon, CallNotification *notifier, QObject *parent)
    : QObject(parent)
    , trayIcon(icon)
    , notification(notifier)
    , timer_outage(new QTimer(this))
{
    timer_outage->setObjectName(QStringLiteral("timer_outage"));
    timer_outage->setSingleShot(true);
    connect(timer_outage, &QTimer::timeout, this, &ConnectionStatus::timer_outage_timeout);
    show();
}

bool ConnectionStatus::isOutage(State state)
{
    return state == State::Connecting || state == State::Unreachable;
}

void ConnectionStatus::setState(State state, const QString &number)
{
    // Stored first: show() and the timer's slot read it.
    current = state;
    tel = number;
    if (state == State::LoggedIn) {
        timer_outage->stop();
        // A link that drops for 4 seconds comes back without a word, as nothing was said of its
        // loss.
        if (outageNotified)
            notification->status(tr("Connexion rétablie : les visiteurs peuvent de nouveau vous appeler."));
        outageNotified = false;
    } else if (!isOutage(state)) {
        // Not registered (or refused): the registration window says what is wrong.
        timer_outage->stop();
        outageNotified = false;
    } else if (!timer_outage->isActive() && !outageNotified) {
        // A running delay is not started again: Connecting at 0 s followed by Unreachable at 6 s
        // still gives the notice at 10 s. Once told, the outage is not told again until another
        // state clears the flag.
        timer_outage->start(OutageNoticeDelayMs);
    }
    show();
}

void ConnectionStatus::timer_outage_timeout()
{
    timer_outage->stop();
    if (!isOutage(current) || outageNotified)
        return;
    outageNotified = true;
    notification->status(tr("Connexion au serveur perdue : les visiteurs ne peuvent pas vous appeler. "
                            "Nouvelle tentative en cours."));
}

void ConnectionStatus::notifyMissedVisit(const QDateTime &when)
{
    notification->status(tr("Visite manquée à %1").arg(visitTime(when)));
}

void ConnectionStatus::showMissedVisits(const MissedVisits &missed)
{
    missedVisits = missed;
    show();
}

void ConnectionStatus::showQuiet(const QuietState &state)
{
    quiet = state;
    show();
}

QString ConnectionStatus::quietText() const
{
    switch (quiet.reason) {
    case QuietReason::DoNotDisturb:
        return tr("Ne pas déranger");
    case QuietReason::QuietHours:
        return tr("Ne pas déranger jusqu'à %1 (heures calmes)")
            .arg(QLocale().toString(quiet.until, QLocale::ShortFormat));
    case QuietReason::None:
        break;
    }
    return QString();
}

QString ConnectionStatus::stateText() const
{
    switch (current) {
    case State::Registering:
        return tr("Inscription en cours : les appels ne sont pas encore reçus.");
    case State::Connecting:
        return tr("Connexion au serveur en cours…");
    case State::LoggedIn:
        return tr("Connecté avec le numéro : %1").arg(tel);
    case State::Unreachable:
        return tr("Serveur injoignable : les appels ne sont pas reçus. Nouvelle tentative en cours.");
    case State::LoginRefused:
        return tr("Connexion refusée par le serveur : les appels ne sont pas reçus.");
    }
    return QString();
}

void ConnectionStatus::show()
{
    // Set only when it changes: some trays redraw, or flicker, at each setting.
    const bool online = current == State::LoggedIn;
    const bool silenced = quiet.reason != QuietReason::None;
    // The null check makes the first call set an icon even though iconOnline and iconQuiet already
    // match the starting state.
    if (trayIcon->icon().isNull() || online != iconOnline || silenced != iconQuiet) {
        const QIcon icon(QLatin1String(online ? OnlineIcon : OfflineIcon));
        trayIcon->setIcon(silenced ? quietIcon(icon) : icon);
    }
    iconOnline = online;
    iconQuiet = silenced;
    // One line for each: a tray tool tip holds 127 characters on Windows.
    QString tip = stateText();
    if (silenced)
        tip += QLatin1Char('\n') + quietText();
    // The history keeps its times in UTC; the resident reads local time.
    const QDateTime last = missedVisits.last.toLocalTime();
    // With a count of 0 no line is added and the time is not used.
    if (missedVisits.count == 1)
        tip += QLatin1Char('\n') + tr("Visite manquée à %1").arg(visitTime(last));
    else if (missedVisits.count > 1)
        tip += QLatin1Char('\n')
               + tr("%1 visites manquées, la dernière à %2").arg(missedVisits.count).arg(visitTime(last));
    trayIcon->setToolTip(tip);
}
