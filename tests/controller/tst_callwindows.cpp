// The call windows' life with stand-in windows: no engine, no call, no door panel.
#include "call/CallCodes.h"
#include "controller/CallWindows.h"
#include "tests/support/TestMain.h"

#include <QApplication>
#include <QCloseEvent>
#include <QDateTime>
#include <QPointer>
#include <QSignalSpy>
#include <QTimer>
#include <QWidget>

namespace {

// A call window whose call never ends by itself: a close request is only recorded,
// as a real one's is until its engine has stopped.
class StandInWindow : public QWidget
{
public:
    // Lets the guard test name a moment a given number of seconds after this window was made.
    qint64 creationTime() const { return createdSecs; }
    bool closeAsked() const { return asked; }

protected:
    // Ignoring the event keeps the window alive and shown, so a test can look at it after the
    // request. It goes when finish() reports its end or cleanup() deletes it.
    void closeEvent(QCloseEvent *event) override
    {
        asked = true;
        event->ignore();
    }

private:
    qint64 createdSecs = QDateTime::currentSecsSinceEpoch();
    bool asked = false;
};

} // namespace

class CallWindowsTest : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void cleanup();

    void rules_data();
    void rules();
    void endCode_windowGoes_failureReported_data();
    void endCode_windowGoes_failureReported();
    void stateOfReplacedWindow_reportedButCallGoesOn();
    void connectionTestGuard_data();
    void connectionTestGuard();
    void quit_data();
    void quit();

private:
    // Opens a window wired as the controller wires its call windows.
    StandInWindow *open(bool shown = true);
    // Its call ends: the window reports it and goes.
    void finish(int index);
    // Gives indexes into opened, limited to windows that still exist.
    QList<int> askedToClose() const;

    std::unique_ptr<CallWindows> windows;
    // The pointers turn null when their windows go but keep their places, so an index in a step
    // still means the same window later on.
    QList<QPointer<StandInWindow>> opened;
};

void CallWindowsTest::init()
{
    windows = std::make_unique<CallWindows>();
}

void CallWindowsTest::cleanup()
{
    // The CallWindows object goes first, which breaks its connections, so deleting the leftover
    // windows cannot call windowDestroyed() on it. For windows already gone the pointer is null
    // and the delete does nothing.
    windows.reset();
    for (const QPointer<StandInWindow> &window : qAsConst(opened))
        delete window.data();
    opened.clear();
}

StandInWindow *CallWindowsTest::open(bool shown)
{
    auto *window = windows->open<StandInWindow>();
    // The window's end reaches CallWindows by this connection; without it a window that has gone
    // would not be reported there.
    connect(window, &QObject::destroyed, windows.get(), &CallWindows::windowDestroyed);
    if (shown)
        window->show();
    opened << window;
    return window;
}

void CallWindowsTest::finish(int index)
{
    // The window may go later, from the event loop, so the wait is for its pointer to turn null.
    windows->finished(opened.at(index), CALL_END_STOPPED);
    QTRY_VERIFY(opened.at(index).isNull());
}

QList<int> CallWindowsTest::askedToClose() const
{
    QList<int> asked;
    for (int i = 0; i < opened.size(); ++i)
        if (opened.at(i) && opened.at(i)->closeAsked())
            asked << i;
    return asked;
}

void CallWindowsTest::rules_data()
{
    // Steps: "open" (shown), "test call" (a hidden window), "ringing N", "ended N",
    // "failed N" (the state window N reports), "finish N" (its call ends and it goes).
    QTest::addColumn<QStringList>("steps");
    // An index into opened, like the numbers in the steps and in asked.
    QTest::addColumn<int>("tracked"); // -1: none
    QTest::addColumn<bool>("inProgress");
    QTest::addColumn<QList<int>>("asked");

    QTest::newRow("a shown window: the call in progress") << QStringList{"open"} << 0 << true << QList<int>{};
    QTest::newRow("ringing: still in progress") << QStringList{"open", "ringing 0"} << 0 << true << QList<int>{};
    QTest::newRow("the hidden test call: tracked, no call of the user's")
        << QStringList{"test call"} << 0 << false << QList<int>{};
    // The second open() makes window 1 the tracked one and asks window 0 to close, which it merely
    // records, hence 1, true and {0}.
    QTest::newRow("one call at a time: a second window asks the first to close")
        << QStringList{"open", "open"} << 1 << true << QList<int>{0};
    QTest::newRow("a call after the test call asks it to close")
        << QStringList{"test call", "open"} << 1 << true << QList<int>{0};
    // Window 0 was asked to close as well, but it has gone by the end and so is missing from the
    // list.
    QTest::newRow("a replaced window ends and goes alone: the new one stays tracked")
        << QStringList{"open", "open", "ended 0", "finish 0"} << 1 << true << QList<int>{};
    QTest::newRow("the tracked call ended: its window is going")
        << QStringList{"open", "ended 0"} << 0 << false << QList<int>{};
    QTest::newRow("the tracked call failed") << QStringList{"open", "failed 0"} << 0 << false << QList<int>{};
    QTest::newRow("the tracked window gone: nothing tracked")
        << QStringList{"open", "finish 0"} << -1 << false << QList<int>{};
    // The new window has index 1, not 0, because the one that has gone keeps its place in opened.
    QTest::newRow("after the tracked window has gone, a new one asks nobody to close")
        << QStringList{"open", "finish 0", "open"} << 1 << true << QList<int>{};
}

void CallWindowsTest::rules()
{
    QFETCH(QStringList, steps);
    QFETCH(int, tracked);
    QFETCH(bool, inProgress);
    QFETCH(QList<int>, asked);

    const QMap<QString, int> states{
        {"ringing", STATE_RINGING}, {"ended", STATE_CALL_ENDED}, {"failed", STATE_CALL_ERROR}};
    // "ended 0" splits into the word that selects the state and the index of the window that
    // reports it. The two opening steps are matched whole first. A misspelt word ends in the last
    // branch and reports state 0, the map's default, so new step words need a branch or a map
    // entry.
    for (const QString &step : steps) {
        const QStringList words = step.split(QLatin1Char(' '));
        if (step == QLatin1String("open") || step == QLatin1String("test call"))
            open(step == QLatin1String("open"));
        else if (words.first() == QLatin1String("finish"))
            finish(words.last().toInt());
        else
            windows->stateReported(opened.at(words.last().toInt()), states.value(words.first()));
    }

    // The cast gives both branches one pointer type, that of tracked().
    QCOMPARE(windows->tracked(), tracked < 0 ? nullptr : static_cast<QWidget *>(opened.at(tracked)));
    QCOMPARE(windows->callInProgress(), inProgress);
    QCOMPARE(askedToClose(), asked);
}

void CallWindowsTest::endCode_windowGoes_failureReported_data()
{
    QTest::addColumn<int>("code");
    QTest::addColumn<bool>("failed");
    // The codes are cast because the value's type must match the column's. Both rows expect the
    // window to go and nothing to stay tracked; the failure signal is what differs.
    QTest::newRow("0 call failed") << int(CALL_END_FAILED) << true;
    QTest::newRow("1 engine stopped") << int(CALL_END_STOPPED) << false;
}

void CallWindowsTest::endCode_windowGoes_failureReported()
{
    QFETCH(int, code);
    QFETCH(bool, failed);
    QSignalSpy failures(windows.get(), &CallWindows::callFailed);
    open();

    windows->finished(opened.first(), code);
    QTRY_VERIFY(opened.first().isNull());
    QCOMPARE(windows->tracked(), nullptr);
    QCOMPARE(failures.size(), failed ? 1 : 0);
}

void CallWindowsTest::stateOfReplacedWindow_reportedButCallGoesOn()
{
    QSignalSpy states(windows.get(), &CallWindows::callState);
    open();
    open();

    // The first window was replaced by the second open(), yet its report is still passed on as a
    // signal. It must not end the call in progress, which is the second window's.
    windows->stateReported(opened.first(), STATE_CALL_ENDED);
    QCOMPARE(states.size(), 1);
    QCOMPARE(states.first().first().toInt(), int(STATE_CALL_ENDED));
    QVERIFY(windows->callInProgress());
}

void CallWindowsTest::connectionTestGuard_data()
{
    QTest::addColumn<bool>("shown");
    QTest::addColumn<int>("state"); // the last the window reported; 0 none
    QTest::addColumn<int>("ageSecs");
    QTest::addColumn<bool>("closed");
    QTest::addColumn<bool>("announced");
    // The rows are built from the class's own limits, so changing those does not break them: Limit
    // - Notice + 1 is one second into the notice period, and Limit + 1 one second past the limit.
    constexpr int Limit = int(CallWindows::ConversationMaxSecs);
    constexpr int Notice = int(CallWindows::ConversationNoticeSecs);
    // With the row after it this fixes the border: 60 seconds is kept, 61 is closed.
    QTest::newRow("a minute old: kept") << true << 0 << 60 << false << false;
    QTest::newRow("ringing, older than a minute: closed") << true << int(STATE_RINGING) << 61 << true << false;
    QTest::newRow("the hidden test call, older than a minute: closed") << false << 0 << 61 << true << false;
    // Running media does not make a conversation of a hidden window, so the minute still applies
    // to it.
    QTest::newRow("the hidden test call with media, older than a minute: closed")
        << false << int(STATE_STREAMS_RUNNING) << 61 << true << false;
    QTest::newRow("a conversation of two minutes: kept") << true << int(STATE_STREAMS_RUNNING) << 120 << false << false;
    QTest::newRow("a conversation of four minutes, talking: kept")
        << true << int(STATE_TALKING) << 240 << false << false;
    QTest::newRow("a conversation near its limit: told, kept")
        << true << int(STATE_TALKING) << Limit - Notice + 1 << false << true;
    QTest::newRow("a conversation past its limit: closed")
        << true << int(STATE_STREAMS_RUNNING) << Limit + 1 << true << false;
    QTest::newRow("a conversation that has ended, older than a minute: closed")
        << true << int(STATE_CALL_ENDED) << 61 << true << false;
}

void CallWindowsTest::connectionTestGuard()
{
    QFETCH(bool, shown);
    QFETCH(int, state);
    QFETCH(int, ageSecs);
    QFETCH(bool, closed);
    QFETCH(bool, announced);
    StandInWindow *window = open(shown);
    QSignalSpy told(windows.get(), &CallWindows::conversationEndsSoon);
    // A call that ends has been a conversation first, so that state is reported before the end.
    // The ended call must then lose the longer limit.
    if (state == STATE_CALL_ENDED)
        windows->stateReported(window, STATE_STREAMS_RUNNING);
    if (state != 0)
        windows->stateReported(window, state);

    // The present time is an argument, so an age of minutes is tested without waiting.
    windows->closeOverdue(window->creationTime() + ageSecs);
    QCOMPARE(window->closeAsked(), closed);
    QCOMPARE(told.size(), announced ? 1 : 0);
    if (announced) {
        QCOMPARE(told.first().at(1).toInt(), 30);
        // The age is now Limit - Notice + 61, which must still be within the limit for the last
        // check, so this needs a notice period longer than 60 seconds.
        windows->closeOverdue(window->creationTime() + ageSecs + 60); // told once
        QCOMPARE(told.size(), 1);
        QVERIFY(!window->closeAsked());
    }
}

void CallWindowsTest::quit_data()
{
    QTest::addColumn<int>("count");
    QTest::addColumn<int>("going"); // windows whose calls end during the wait
    QTest::newRow("no window: at once") << 0 << 0;
    QTest::newRow("one window: once it has gone") << 1 << 1;
    QTest::newRow("a replaced window still going is waited for too") << 2 << 2;
    QTest::newRow("one window stuck: the wait's end quits") << 2 << 1;
}

void CallWindowsTest::quit()
{
    QFETCH(int, count);
    QFETCH(int, going);
    for (int i = 0; i < count; ++i)
        open();
    QSignalSpy quits(windows.get(), &CallWindows::readyToQuit);
    auto *wait = windows->findChild<QTimer *>(QStringLiteral("timer_quit"));
    QVERIFY(wait);

    windows->closeAllThenQuit();
    // With no window open the signal must have come before closeAllThenQuit() returns; otherwise
    // nothing may quit yet.
    QCOMPARE(quits.size(), count == 0 ? 1 : 0);
    // Replaced windows are asked as well as the tracked one, so the number asked equals the number
    // opened.
    QCOMPARE(askedToClose().size(), count);
    if (count == 0)
        return;
    QVERIFY(wait->isActive());
    QCOMPARE(wait->interval(), 3000);

    for (int i = 0; i < going; ++i)
        finish(i);
    // With 2 windows and 1 going, window 0 has left and window 1 holds up the quit until the wait
    // is over.
    if (going < count) {
        QCOMPARE(quits.size(), 0);
        windows->quitWaitOver(); // the wait's end, driven
        QVERIFY(!wait->isActive());
        QCOMPARE(quits.size(), 1);
        // A window that goes after the quit asks nothing more.
        finish(count - 1);
    }
    // Holds on both paths: the signal comes from the last window's end or from the end of the
    // wait, and never from both.
    QCOMPARE(quits.size(), 1);
    QVERIFY(!wait->isActive());
}

DOMIVOX_TEST_MAIN(CallWindowsTest, QApplication)

#include "tst_callwindows.moc"
