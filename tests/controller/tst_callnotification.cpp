/*
 * Sends call messages and connection changes through real CallNotification and ConnectionStatus
 * objects and checks what the user would see and which signals a click brings back. Each test row
 * gets a new icon, notification object and set of spies, while the tray host and the daemon belong
 * to the test object and serve all rows. The balloon test comes first because Qt Test runs slots
 * in declaration order and the daemon, once started on demand, keeps running for the tests that
 * follow. The daemon's log grows across tests too, so a test notes its size at the start and
 * counts from there.
 */
#include "controller/CallNotification.h"
#include "controller/ConnectionStatus.h"
#include "tests/controller/NotificationDaemon.h"
#include "tests/support/PrivateSessionBus.h"
#include "tests/support/TrayHost.h"

#include <QApplication>
#include <QDBusConnection>
#include <QDBusConnectionInterface>
#include <QDBusMessage>
#include <QLabel>
#include <QSignalSpy>
#include <QSystemTrayIcon>
#include <QTimer>

namespace {
// Sent as the offer's text and compared with the body the daemon reports, so accents and
// punctuation must arrive unchanged.
const QString OfferText = QStringLiteral("Un visiteur sonne. Cliquez pour décrocher");

// Qt's balloon is a private widget class, so it is recognised by its class name among the
// top-level widgets. Null while none is on screen, which lets a caller poll for it.
QWidget *visibleBalloon()
{
    for (QWidget *widget : QApplication::topLevelWidgets())
        if (widget->inherits("QBalloonTip") && widget->isVisible())
            return widget;
    return nullptr;
}

// The search for labels is recursive, so the title and the message are both found however deep the
// balloon nests them. Callers ask whether a text is contained and do not rely on the order.
QStringList labelTexts(const QWidget *widget)
{
    QStringList texts;
    for (const QLabel *label : widget->findChildren<QLabel *>())
        texts << label->text();
    return texts;
}
} // namespace

// The call messages on a real X display: first with an XEmbed tray and no
// notification service (Qt's own balloon), then with a real notification daemon on
// the test's private session bus.
class CallNotificationTest : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void init();
    void cleanup();

    void noService_messageIsTrayBalloon_clickToldApart_data();
    void noService_messageIsTrayBalloon_clickToldApart();

    void daemon_offer_carriesTextTitleDurationAndActions();
    void daemon_clickOnOffer_answers();
    void daemon_actionChosen_data();
    void daemon_actionChosen();
    void daemon_notice_replacesOffer_clickToldApart_noDecrocher();
    void daemon_quietNotice_lowUrgency_offerCritical();
    void daemon_withdraw_takesOfferBack();
    void daemon_actionSignalFromAnotherSender_isIgnored();
    void daemon_status_noActions_clickStartsNothing();

    void connectionStatus_briefLoss_notifiesNothing();
    void connectionStatus_longOutage_notifiedOnce_thenBack();
    void connectionStatus_missedVisit_notifiedAndKeptUntilSeen();
    void connectionStatus_quiet_markedIconAndToolTipLine_data();
    void connectionStatus_quiet_markedIconAndToolTipLine();

private:
    bool daemonReady();
    // The bodies the daemon received since the index before.
    QStringList bodiesSince(int before);

    // Started once by initTestCase(); without a tray the balloon test would have nowhere to show
    // its message.
    TrayHost tray;
    // Started by the first test that calls daemonReady(), not by init(), so that the balloon test
    // runs without a notification service.
    NotificationDaemon daemon;
    // This pointer and those below are set by init() and deleted by cleanup() for every data row,
    // so no signal count carries over from one row to the next.
    QSystemTrayIcon *icon = nullptr;
    CallNotification *notification = nullptr;
    QSignalSpy *clicked = nullptr;
    QSignalSpy *declined = nullptr;
    QSignalSpy *noticeClicked = nullptr;
};

void CallNotificationTest::initTestCase()
{
    // The tests expect this name again as the balloon's title and as the daemon's summary and
    // appname, so it has to change in those places together.
    QCoreApplication::setApplicationName(QStringLiteral("Domivox"));
    // A failure here makes Qt Test skip all the test functions, since none of them can work
    // without the icon's tray.
    QVERIFY2(tray.start(), "no system tray on this display");
}

void CallNotificationTest::init()
{
    icon = new QSystemTrayIcon(QIcon(QStringLiteral(":/img/img/phoneon_old.png")));
    // Qt shows a balloon for an icon that is visible, so the icon is shown before a test can send
    // its first message.
    icon->show();
    notification = new CallNotification(icon);
    // The spies are attached before any message is sent, so a count of zero in a test means the
    // signal has not come since the object was made.
    clicked = new QSignalSpy(notification, &CallNotification::clicked);
    declined = new QSignalSpy(notification, &CallNotification::declined);
    noticeClicked = new QSignalSpy(notification, &CallNotification::noticeClicked);
}

// Runs after a failed test as well, where a QVERIFY has returned early. The spies go before the
// object they watch, and the notification goes before the icon it was given. A ConnectionStatus
// made by a test is a local there and has already gone by now.
void CallNotificationTest::cleanup()
{
    delete clicked;
    delete declined;
    delete noticeClicked;
    delete notification;
    delete icon;
}

bool CallNotificationTest::daemonReady()
{
    // Asks the bus who owns the service name instead of keeping a flag, so a daemon started by an
    // earlier test is reused and start() is called while the name is free.
    if (QDBusConnection::sessionBus().interface()->isServiceRegistered(QStringLiteral("org.freedesktop.Notifications")))
        return true;
    return daemon.start();
}

// Each row gives the kind of message sent last, whose click is tested, and the text that
// identifies its balloon.
void CallNotificationTest::noService_messageIsTrayBalloon_clickToldApart_data()
{
    QTest::addColumn<bool>("offer");
    QTest::addColumn<QString>("text");
    QTest::newRow("offer") << true << OfferText;
    QTest::newRow("notice") << false << QStringLiteral("Appel en cours");
}

void CallNotificationTest::noService_messageIsTrayBalloon_clickToldApart()
{
    QFETCH(bool, offer);
    QFETCH(QString, text);
    // The other kind first: the click is about the last balloon.
    if (offer) {
        notification->notice(QStringLiteral("Fin d'appel"));
        notification->offerCall(text);
    } else {
        notification->offerCall(OfferText);
        notification->notice(text);
    }

    // The first message's balloon may be the visible one for a moment, so the wait is for the text
    // and not just for a balloon. The null check comes first because labelTexts() dereferences its
    // argument.
    QTRY_VERIFY(visibleBalloon() && labelTexts(visibleBalloon()).contains(text));
    QWidget *balloon = visibleBalloon();
    QVERIFY(labelTexts(balloon).contains(QStringLiteral("Domivox")));
    // The click goes to the balloon widget itself, not to one of its labels.
    QTest::mouseClick(balloon, Qt::LeftButton, {}, QPoint(10, 10));
    // No wait is needed, as mouseClick delivers its events before it returns. The offer row
    // expects 1 clicked and 0 noticeClicked, the notice row 0 and 1, though both kinds share the
    // same icon and balloon.
    QCOMPARE(clicked->count(), offer ? 1 : 0);
    QCOMPARE(noticeClicked->count(), offer ? 0 : 1);
    QCOMPARE(declined->count(), 0);
}

void CallNotificationTest::daemon_offer_carriesTextTitleDurationAndActions()
{
    QVERIFY2(daemonReady(), "dunst did not start");
    // The size before sending is also the index of the message about to come: with 4 already
    // logged, the offer is at(4) and the wait is for a size of 5.
    const int before = daemon.received().size();
    notification->offerCall(OfferText);
    QTRY_COMPARE(daemon.received().size(), before + 1);
    // A count of one also shows that no message of an earlier test is still on display.
    QCOMPARE(daemon.displayed(), 1);
    // With a notification service on the bus the message must not appear a second time as a tray
    // balloon.
    QVERIFY(!visibleBalloon());

    const QVariantMap shown = daemon.received().at(before);
    QCOMPARE(shown.value(QStringLiteral("body")).toString(), OfferText);
    QCOMPARE(shown.value(QStringLiteral("summary")).toString(), QStringLiteral("Domivox"));
    QCOMPARE(shown.value(QStringLiteral("appname")).toString(), QStringLiteral("Domivox"));
    // As long as the popup, and asking for attention.
    QCOMPARE(shown.value(QStringLiteral("timeout")).toString(), QStringLiteral("15000"));
    QCOMPARE(shown.value(QStringLiteral("urgency")).toString(), QStringLiteral("CRITICAL"));
    const QVariantMap actions = shown.value(QStringLiteral("actions")).toMap();
    // In the desktop notification convention the key default stands for a click on the message
    // itself. It has the same label as answer because both lead to the same result.
    QCOMPARE(actions.value(QStringLiteral("default")).toString(), QStringLiteral("Décrocher"));
    QCOMPARE(actions.value(QStringLiteral("answer")).toString(), QStringLiteral("Décrocher"));
    QCOMPARE(actions.value(QStringLiteral("decline")).toString(), QStringLiteral("Raccrocher"));
    // The size rules out a further action that the three lookups above would not notice.
    QCOMPARE(actions.size(), 3);
}

void CallNotificationTest::daemon_clickOnOffer_answers()
{
    QVERIFY2(daemonReady(), "dunst did not start");
    notification->offerCall(OfferText);
    // The daemon can act on a message once it is on display, so the click has to wait for that.
    QTRY_COMPARE(daemon.displayed(), 1);

    QVERIFY(daemon.click());
    // The choice comes back over the bus, so the signal is polled for and not expected at once.
    QTRY_COMPARE(clicked->count(), 1);
    QCOMPARE(declined->count(), 0);
    // An answered offer must leave the screen, or the user could still act on a call already
    // taken.
    QTRY_COMPARE(daemon.displayed(), 0);
}

void CallNotificationTest::daemon_actionChosen_data()
{
    QTest::addColumn<QString>("label");
    QTest::addColumn<int>("clicks");
    QTest::addColumn<int>("declines");
    // The string given to daemon.choose() is the action's visible label with a # in front, not its
    // key, so it must follow any change to the button texts.
    QTest::newRow("Décrocher answers") << QStringLiteral("#Décrocher") << 1 << 0;
    QTest::newRow("Raccrocher declines") << QStringLiteral("#Raccrocher") << 0 << 1;
}

void CallNotificationTest::daemon_actionChosen()
{
    QFETCH(QString, label);
    QFETCH(int, clicks);
    QFETCH(int, declines);
    QVERIFY2(daemonReady(), "dunst did not start");
    notification->offerCall(OfferText);
    QTRY_COMPARE(daemon.displayed(), 1);

    QVERIFY(daemon.choose(label));
    // Waiting for the sum lets either signal end the wait, so a wrong signal fails at once in the
    // comparisons below and not after a timeout. For Raccrocher the sum is 0 + 1, then clicked
    // must be 0 and declined 1.
    QTRY_COMPARE(clicked->count() + declined->count(), 1);
    QCOMPARE(clicked->count(), clicks);
    QCOMPARE(declined->count(), declines);
}

void CallNotificationTest::daemon_notice_replacesOffer_clickToldApart_noDecrocher()
{
    QVERIFY2(daemonReady(), "dunst did not start");
    const int before = daemon.received().size();
    // The two messages go out back to back, with no wait for the daemon in between, so the
    // replacement must also work for an offer that has just been sent.
    notification->offerCall(OfferText);
    notification->notice(QStringLiteral("Fin d'appel"));

    QTRY_COMPARE(daemon.received().size(), before + 2);
    const QList<QVariantMap> received = daemon.received();
    const QVariantMap offer = received.at(before), notice = received.at(before + 1);
    QCOMPARE(notice.value(QStringLiteral("body")).toString(), QStringLiteral("Fin d'appel"));
    // An equal id is how the daemon knows a message takes the place of an earlier one. With a new
    // id the ended call's offer would stay on screen beside the notice.
    QCOMPARE(notice.value(QStringLiteral("id")), offer.value(QStringLiteral("id")));
    const QVariantMap actions = notice.value(QStringLiteral("actions")).toMap();
    // The default key alone is left, so the message can still be clicked but has no button for a
    // call that is over.
    QCOMPARE(actions.keys(), QStringList{QStringLiteral("default")});
    QCOMPARE(actions.value(QStringLiteral("default")).toString(), QStringLiteral("Fin d'appel"));
    QCOMPARE(daemon.displayed(), 1);

    // The click arrives with the same id and the same key as a click on the offer would have. It
    // must be read as belonging to the message sent last.
    QVERIFY(daemon.click());
    QTRY_COMPARE(noticeClicked->count(), 1);
    QCOMPARE(clicked->count(), 0);
}

void CallNotificationTest::daemon_quietNotice_lowUrgency_offerCritical()
{
    QVERIFY2(daemonReady(), "dunst did not start");
    const int before = daemon.received().size();
    notification->offerCall(OfferText);
    // Waits for the offer to be logged before the quiet notice follows, so the two entries are
    // sure to be at before and before + 1.
    QTRY_COMPARE(daemon.received().size(), before + 1);
    notification->quietNotice(QStringLiteral("Visite pendant « Ne pas déranger »"));
    QTRY_COMPARE(daemon.received().size(), before + 2);
    const QList<QVariantMap> received = daemon.received();
    QCOMPARE(received.at(before).value(QStringLiteral("urgency")).toString(), QStringLiteral("CRITICAL"));
    const QVariantMap quiet = received.at(before + 1);
    QCOMPARE(quiet.value(QStringLiteral("urgency")).toString(), QStringLiteral("LOW"));
    // Low urgency changes how the message is presented, not what a click does: it keeps its
    // default action and still reports noticeClicked below.
    QCOMPARE(quiet.value(QStringLiteral("actions")).toMap().keys(), QStringList{QStringLiteral("default")});

    QVERIFY(daemon.click());
    QTRY_COMPARE(noticeClicked->count(), 1);
    QCOMPARE(clicked->count(), 0);
}

void CallNotificationTest::daemon_withdraw_takesOfferBack()
{
    QVERIFY2(daemonReady(), "dunst did not start");
    // Once before the daemon has numbered the offer, once after.
    notification->offerCall(OfferText);
    notification->withdraw();
    QTRY_COMPARE(daemon.displayed(), 0);

    const int before = daemon.received().size();
    notification->offerCall(OfferText);
    // In this round the offer must be logged and on display before withdraw() is called. Otherwise
    // the count of zero afterwards would say nothing about an offer being taken back.
    QTRY_COMPARE(daemon.received().size(), before + 1);
    QTRY_COMPARE(daemon.displayed(), 1);
    notification->withdraw();
    QTRY_COMPARE(daemon.displayed(), 0);
    // Taking an offer back is the program's own act and must not be reported as an answer or a
    // refusal by the user.
    QCOMPARE(clicked->count() + declined->count(), 0);
}

void CallNotificationTest::daemon_actionSignalFromAnotherSender_isIgnored()
{
    QVERIFY2(daemonReady(), "dunst did not start");
    const int before = daemon.received().size();
    notification->offerCall(OfferText);
    QTRY_COMPARE(daemon.received().size(), before + 1);
    // The signals below carry the real id of the offer on display, so nothing but their sender
    // sets them apart from the daemon's own.
    const uint id = daemon.received().last().value(QStringLiteral("id")).toUInt();

    // A second connection has its own unique name on the same bus. The string is Qt's local name
    // for the connection, which disconnectFromBus() needs at the end.
    QDBusConnection intruder = QDBusConnection::connectToBus(QDBusConnection::SessionBus, QStringLiteral("intruder"));
    for (const char *action : {"default", "answer", "decline"}) {
        // Path, interface and member are those the notification service uses for a chosen action,
        // followed by the id and the action key as arguments.
        QDBusMessage forged = QDBusMessage::createSignal(QStringLiteral("/org/freedesktop/Notifications"),
                                                         QStringLiteral("org.freedesktop.Notifications"),
                                                         QStringLiteral("ActionInvoked"));
        forged << id << QLatin1String(action);
        QVERIFY(intruder.send(forged));
    }
    // The daemon's own report, sent after the forged ones, is the only one that counts.
    QVERIFY(daemon.click());
    QTRY_COMPARE(clicked->count(), 1);
    QCOMPARE(declined->count(), 0);
    // Removes Qt's entry for the name. The connection itself closes when the local variable, its
    // last reference, goes out of scope.
    QDBusConnection::disconnectFromBus(QStringLiteral("intruder"));
}

void CallNotificationTest::daemon_status_noActions_clickStartsNothing()
{
    QVERIFY2(daemonReady(), "dunst did not start");
    const int before = daemon.received().size();
    notification->status(QStringLiteral("Visite manquée à 14:32"));
    QTRY_COMPARE(daemon.received().size(), before + 1);
    // No default action either, so the daemon has nothing to report when the message is clicked.
    QVERIFY(daemon.received().last().value(QStringLiteral("actions")).toMap().isEmpty());
    QVERIFY(daemon.click());
    // The click still dismisses the message. Waiting for that shows the daemon has handled it
    // before the signal counts are compared.
    QTRY_COMPARE(daemon.displayed(), 0);
    QCOMPARE(clicked->count() + noticeClicked->count() + declined->count(), 0);
}

QStringList CallNotificationTest::bodiesSince(int before)
{
    QStringList bodies;
    // mid() gives an empty list when before equals the log's size, so a test that expects silence
    // can compare with an empty QStringList. The order of arrival is kept.
    for (const QVariantMap &n : daemon.received().mid(before))
        bodies << n.value(QStringLiteral("body")).toString();
    return bodies;
}

void CallNotificationTest::connectionStatus_briefLoss_notifiesNothing()
{
    QVERIFY2(daemonReady(), "dunst did not start");
    const int before = daemon.received().size();
    ConnectionStatus status(icon, notification);
    // The timer is looked up among the children by object name, so renaming it in ConnectionStatus
    // makes this pointer null.
    auto *outage = status.findChild<QTimer *>(QStringLiteral("timer_outage"));
    status.setState(ConnectionStatus::State::LoggedIn, QStringLiteral("0601020304"));
    QCOMPARE(icon->toolTip(), QStringLiteral("Connecté avec le numéro : 0601020304"));
    status.setState(ConnectionStatus::State::Connecting);
    // Losing the link starts the delay but sends nothing yet. A login before the delay is over
    // must stop the timer, as checked below.
    QVERIFY(outage->isActive());
    QCOMPARE(outage->interval(), ConnectionStatus::OutageNoticeDelayMs);
    status.setState(ConnectionStatus::State::Unreachable);
    status.setState(ConnectionStatus::State::LoggedIn, QStringLiteral("0601020304"));
    QVERIFY(!outage->isActive());
    // Not registered: the registration window tells, the desktop is not bothered.
    status.setState(ConnectionStatus::State::Registering);
    QVERIFY(!outage->isActive());
    QTest::qWait(200); // a notification sent by mistake would have arrived
    QCOMPARE(bodiesSince(before), QStringList());
}

void CallNotificationTest::connectionStatus_longOutage_notifiedOnce_thenBack()
{
    QVERIFY2(daemonReady(), "dunst did not start");
    const int before = daemon.received().size();
    ConnectionStatus status(icon, notification);
    status.setState(ConnectionStatus::State::LoggedIn, QStringLiteral("0601020304"));
    status.setState(ConnectionStatus::State::Connecting);
    status.setState(ConnectionStatus::State::Unreachable);
    // The slot is called directly in place of waiting for the timer, so the test takes no real
    // time over the outage.
    status.timer_outage_timeout(); // ten seconds later
    status.setState(ConnectionStatus::State::Connecting); // another attempt
    status.setState(ConnectionStatus::State::Unreachable);
    // Once the outage has been told, more failed attempts must not start the delay again, or the
    // user would get the same message for as long as the server is away.
    QVERIFY(!status.findChild<QTimer *>(QStringLiteral("timer_outage"))->isActive());
    status.setState(ConnectionStatus::State::LoggedIn, QStringLiteral("0601020304"));
    // The whole list is compared, so a repeated outage message or a missing one fails as well as a
    // wrong text.
    const QStringList expected{
        QStringLiteral(
            "Connexion au serveur perdue : les visiteurs ne peuvent pas vous appeler. Nouvelle tentative en cours."),
        QStringLiteral("Connexion rétablie : les visiteurs peuvent de nouveau vous appeler.")};
    QTRY_COMPARE(bodiesSince(before), expected);
}

void CallNotificationTest::connectionStatus_missedVisit_notifiedAndKeptUntilSeen()
{
    QVERIFY2(daemonReady(), "dunst did not start");
    const int before = daemon.received().size();
    ConnectionStatus status(icon, notification);
    status.setState(ConnectionStatus::State::LoggedIn, QStringLiteral("0601020304"));
    // Noon today: the tool tip gives the time alone.
    const QDateTime when(QDate::currentDate(), QTime(12, 0));
    // Formatted with the default locale, so the expected text follows the machine's settings, such
    // as a 12-hour clock.
    const QString time = QLocale().toString(when.time(), QLocale::ShortFormat);
    status.notifyMissedVisit(when);
    QTRY_COMPARE(bodiesSince(before), QStringList{QStringLiteral("Visite manquée à ") + time});
    // The history's times are UTC.
    status.showMissedVisits({1, when.toUTC()});
    QCOMPARE(icon->toolTip(), QStringLiteral("Connecté avec le numéro : 0601020304\nVisite manquée à ") + time);
    // Kept through a change of the link.
    status.setState(ConnectionStatus::State::Connecting);
    // The state line is replaced while the visit stays below it, so the two parts of the tool tip
    // must be kept separately.
    QCOMPARE(icon->toolTip(), QStringLiteral("Connexion au serveur en cours…\nVisite manquée à ") + time);
    // Several: one line, within what a Windows tray tool tip holds.
    status.setState(ConnectionStatus::State::Unreachable);
    status.showMissedVisits({3, when.toUTC()});
    const QString tip = icon->toolTip();
    QCOMPARE(tip.section(QLatin1Char('\n'), 1), QStringLiteral("3 visites manquées, la dernière à ") + time);
    QVERIFY2(tip.size() <= 127, qPrintable(tip));
    // The empty value means no visit is left to see, and the tool tip shrinks to the state line.
    status.showMissedVisits({});
    QCOMPARE(icon->toolTip(),
             QStringLiteral("Serveur injoignable : les appels ne sont pas reçus. Nouvelle tentative en cours."));
}

void CallNotificationTest::connectionStatus_quiet_markedIconAndToolTipLine_data()
{
    QTest::addColumn<bool>("loggedIn");
    // The reason travels as an int and is cast back to the enum in the test. An empty line in the
    // next column means that neither a quiet line nor a mark on the icon is expected.
    QTest::addColumn<int>("reason");
    QTest::addColumn<QString>("line");

    const QString until = QLocale().toString(QTime(7, 0), QLocale::ShortFormat);
    QTest::newRow("logged in, rings heard") << true << int(QuietReason::None) << QString();
    QTest::newRow("logged in, Ne pas déranger")
        << true << int(QuietReason::DoNotDisturb) << QStringLiteral("Ne pas déranger");
    QTest::newRow("logged in, quiet hours") << true << int(QuietReason::QuietHours)
                                            << QStringLiteral("Ne pas déranger jusqu'à %1 (heures calmes)").arg(until);
    QTest::newRow("server out of reach, Ne pas déranger")
        << false << int(QuietReason::DoNotDisturb) << QStringLiteral("Ne pas déranger");
}

void CallNotificationTest::connectionStatus_quiet_markedIconAndToolTipLine()
{
    QFETCH(bool, loggedIn);
    QFETCH(int, reason);
    QFETCH(QString, line);

    ConnectionStatus status(icon, notification);
    status.setState(loggedIn ? ConnectionStatus::State::LoggedIn : ConnectionStatus::State::Unreachable,
                    QStringLiteral("0601020304"));
    // Taken before anything is added, so the later check is that the line stays first and
    // unchanged, whatever its wording.
    const QString stateLine = icon->toolTip();
    const QImage usual = QIcon(loggedIn ? QStringLiteral(":/img/img/phoneon") : QStringLiteral(":/img/img/phoneoff"))
                             .pixmap(32)
                             .toImage();
    // An end time goes with quiet hours alone; the other reasons pass an invalid QTime and their
    // line names no hour.
    status.showQuiet({QuietReason(reason), reason == int(QuietReason::QuietHours) ? QTime(7, 0) : QTime()});
    // The missed visit is there to fix the order of the lines: state, then quiet, then visit. That
    // makes 3 lines in quiet time and 2 otherwise.
    status.showMissedVisits({1, QDateTime::currentDateTimeUtc()});

    const QStringList lines = icon->toolTip().split(QLatin1Char('\n'));
    QCOMPARE(lines.first(), stateLine);
    QCOMPARE(lines.size(), line.isEmpty() ? 2 : 3);
    if (!line.isEmpty())
        QCOMPARE(lines.at(1), line);
    // The mark sits in the lower right corner; the link's colour stays visible beside it.
    const QImage shown = icon->icon().pixmap(32).toImage().convertToFormat(usual.format());
    QCOMPARE(shown != usual, !line.isEmpty());
    if (!line.isEmpty()) {
        // A point low and to the right in the 32-pixel image. The limits accept a range of reds,
        // so smoothing at the mark's edge does not matter, while the pixel at (8, 8) must match
        // exactly.
        const QColor corner = shown.pixelColor(23, 28);
        QVERIFY2(corner.red() > 150 && corner.green() < 90, qPrintable(corner.name()));
        QCOMPARE(shown.pixelColor(8, 8), usual.pixelColor(8, 8));
    }

    // Back to normal time: the usual icon again.
    status.showQuiet({});
    QCOMPARE(icon->icon().pixmap(32).toImage().convertToFormat(usual.format()), usual);
    // State and missed visit remain: ending the quiet time must not clear the visit.
    QCOMPARE(icon->toolTip().split(QLatin1Char('\n')).size(), 2);
}

DOMIVOX_BUS_TEST_MAIN(CallNotificationTest, QApplication, TestNetwork::Shared)

#include "tst_callnotification.moc"
