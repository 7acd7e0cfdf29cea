/*
 * Drives VisitRecorder through the events of a doorbell call and checks what it stores and counts.
 * A test calls ring() and then answer(), decline(), ended() and the like with fixed times, and
 * mostly reads the result back from the folder through VisitHistory. The count of unseen missed
 * visits is checked apart from the stored files, because the recorder keeps it in memory. Settings
 * and the visits folder are shared by the tests, so init() clears both. Settings such as the days
 * to keep are written before the recorder is constructed.
 */
#include "controller/VisitRecorder.h"
#include "core/SettingsKeys.h"
#include "core/SettingsStore.h"
#include "tests/support/TestMain.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>

class TestVisitRecorder : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void callRoad_keptAsItWent_data();
    void callRoad_keptAsItWent();
    void historyOff_nothingKept();
    void stillPath_onlyForAnAnsweredVisit();
    void visitCannotBeStored_problemReported();
    void applyRetention_removesTheOldAtStart();
    void refused_failedVisitOfItsOwn_ringingVisitGoesOn();
    void missedCount_inMemory_folderReadAtStartAndOnReload();

private:
    QString folder() const { return TestEnvironment::current().root() + QStringLiteral("/visits"); }
};

// A fixed time in UTC, so that results depend neither on the clock nor on the local time zone. The
// other times are offsets from it.
static const QDateTime ringTime(QDate(2026, 6, 1), QTime(9, 0), Qt::UTC);

void TestVisitRecorder::init()
{
    // Clears a folder left by an earlier test. The next line covers the case where a plain file
    // was left at the same path, which visitCannotBeStored_problemReported() does.
    QDir(folder()).removeRecursively();
    QFile::remove(folder());
    // Several tests store a number of history days or a time of last look here; left in place,
    // they would change the next test's retention and counts.
    QFile::remove(TestEnvironment::current().settingsFile());
}

void TestVisitRecorder::callRoad_keptAsItWent_data()
{
    // A step is a name, optionally with "@" and seconds after the ring. "door:" is followed by the
    // key that is to be stored.
    QTest::addColumn<QStringList>("steps");
    QTest::addColumn<QString>("outcome");
    QTest::addColumn<int>("talkSeconds");
    QTest::addColumn<QString>("doorKey");
    // In the count of missed visits.
    QTest::addColumn<bool>("counted");

    // Stored as missed from the first moment, so the visit is on disk even if nothing else
    // follows. It joins the count later, when the offer is withdrawn.
    QTest::newRow("still ringing: stored missed, not counted yet")
        << QStringList{"ring"} << "missed" << 0 << "" << false;
    QTest::newRow("declined") << QStringList{"ring", "decline"} << "declined" << 0 << "" << false;
    // A decline alone is stored as declined, but the withdrawal that follows turns it into a
    // missed visit and counts it.
    QTest::newRow("offer withdrawn unanswered")
        << QStringList{"ring", "decline", "unanswered"} << "missed" << 0 << "" << true;
    QTest::newRow("declined, then answered from the tray message after all")
        << QStringList{"ring", "decline", "answer", "established@1", "end@3"} << "answered" << 2 << "" << false;
    // The call never became established, so the talk time is 0 although the end came 3 seconds
    // after the ring.
    QTest::newRow("answered, then the offer's timeout")
        << QStringList{"ring", "answer", "unanswered", "end@3"} << "answered" << 0 << "" << false;
    // Talk time runs from established to end, not from the ring: 47 - 2 = 45.
    QTest::newRow("answered and talked") << QStringList{"ring", "answer", "established@2", "end@47"} << "answered" << 45
                                         << "" << false;
    QTest::newRow("answered automatically, door by button")
        << QStringList{"ring", "auto", "established@1", "door:button", "end@11"} << "answered-automatically" << 10
        << "button" << false;
    QTest::newRow("keypad key") << QStringList{"ring", "answer", "established@1", "door:2", "end@5"} << "answered" << 4
                                << "2" << false;
    QTest::newRow("answered, call failed") << QStringList{"ring", "answer", "failed@3"} << "failed" << 0 << "" << false;
    // The later end is an ordinary one, yet the outcome stays failed: an error after the answer is
    // not overwritten.
    QTest::newRow("answered, an error, then the engine stops")
        << QStringList{"ring", "answer", "error", "end@3"} << "failed" << 0 << "" << false;
    QTest::newRow("an error before anyone answered") << QStringList{"ring", "error"} << "missed" << 0 << "" << false;
    QTest::newRow("declining after the answer changes nothing")
        << QStringList{"ring", "answer", "decline", "end@3"} << "answered" << 0 << "" << false;
    // 32 - 2 = 30; counting from the second established would give 12.
    QTest::newRow("a second established keeps the first time")
        << QStringList{"ring", "answer", "established@2", "established@20", "end@32"} << "answered" << 30 << ""
        << false;
}

void TestVisitRecorder::callRoad_keptAsItWent()
{
    QFETCH(QStringList, steps);
    QFETCH(QString, outcome);
    QFETCH(int, talkSeconds);
    QFETCH(QString, doorKey);
    QFETCH(bool, counted);

    VisitRecorder recorder(folder());
    QSignalSpy missedChanged(&recorder, &VisitRecorder::missedChanged);
    for (const QString &step : steps) {
        const QString name = step.section(QLatin1Char('@'), 0, 0);
        // A step without "@" has an empty second section, which toInt() turns into 0, so its time
        // is the ring time itself.
        const QDateTime at = ringTime.addSecs(step.section(QLatin1Char('@'), 1).toInt());
        if (name == QLatin1String("ring"))
            recorder.ring(QStringLiteral("panel-hall"), ringTime, QuietReason::None);
        else if (name == QLatin1String("answer") || name == QLatin1String("auto"))
            recorder.answer(name == QLatin1String("auto"));
        else if (name == QLatin1String("decline"))
            recorder.decline();
        else if (name == QLatin1String("unanswered"))
            recorder.unanswered();
        else if (name == QLatin1String("error"))
            recorder.callFailed();
        else if (name == QLatin1String("established"))
            recorder.established(at);
        else if (name.startsWith(QLatin1String("door:")))
            recorder.doorOpened(name.mid(5));
        else
            recorder.ended(name == QLatin1String("failed"), at);
    }
    // Holds for the row with nothing but a ring too, so ring() itself has to emit the signal
    // although the count stays 0.
    QVERIFY(missedChanged.count() >= 1);

    // Read by a separate VisitHistory while the recorder still exists: the visit must already be
    // on disk. One entry after several steps means that the steps update the same visit instead of
    // adding new ones.
    const VisitHistory::Loaded loaded = VisitHistory(folder()).load();
    QVERIFY(loaded.problems.isEmpty());
    QCOMPARE(loaded.visits.size(), 1);
    const Visit &visit = loaded.visits.first();
    QCOMPARE(visit.panel, QStringLiteral("panel-hall"));
    QCOMPARE(visit.time, ringTime);
    QCOMPARE(visitOutcomeName(visit.outcome), outcome);
    QCOMPARE(visit.talkSeconds, talkSeconds);
    QCOMPARE(visit.doorKey, doorKey);
    QCOMPARE(recorder.unseenMissed().count, counted ? 1 : 0);
}

void TestVisitRecorder::historyOff_nothingKept()
{
    // Zero days switches the history off. The calls below must then work without storing anything,
    // and not even the folder may be created.
    SettingsStore().setValue(QLatin1String(SettingsKey::HistoryDays), 0);
    VisitRecorder recorder(folder());
    recorder.ring(QStringLiteral("panel-hall"), ringTime, QuietReason::DoNotDisturb);
    recorder.answer(false);
    recorder.ended(false, ringTime.addSecs(10));
    QVERIFY(recorder.stillPath().isEmpty());
    QVERIFY(!QFileInfo::exists(folder()));
}

void TestVisitRecorder::stillPath_onlyForAnAnsweredVisit()
{
    VisitRecorder recorder(folder());
    QVERIFY(recorder.stillPath().isEmpty());
    recorder.ring(QStringLiteral("panel-hall"), ringTime, QuietReason::None);
    QVERIFY(recorder.stillPath().isEmpty());
    recorder.answer(false);
    // A path is given between the answer and the end: it is empty before the ring, while ringing
    // and again after ended().
    const QString still = recorder.stillPath();
    QVERIFY(still.startsWith(folder() + QLatin1Char('/')));
    QFile file(still);
    QVERIFY(file.open(QIODevice::WriteOnly));
    file.close();
    // In Qt's hexadecimal flags this is read and write for owner and user, and read for group
    // (0x0040) and others (0x0004).
    QFile::setPermissions(still, QFileDevice::Permissions(0x6644));
    recorder.ended(false, ringTime.addSecs(5));
    // ended() must have taken the access of group and others away. The mask drops the owner digit,
    // leaving user, group and others to compare.
    QCOMPARE(QFile::permissions(still) & 0x0fff,
             QFileDevice::Permissions(QFileDevice::ReadUser | QFileDevice::WriteUser));
    QVERIFY(recorder.stillPath().isEmpty());
}

void TestVisitRecorder::visitCannotBeStored_problemReported()
{
    // A plain file where the folder should be makes it impossible to create the folder or store a
    // visit in it.
    QFile blocker(folder());
    QVERIFY(blocker.open(QIODevice::WriteOnly));
    blocker.close();
    VisitRecorder recorder(folder());
    QSignalSpy problem(&recorder, &VisitRecorder::problem);
    recorder.ring(QStringLiteral("panel-hall"), ringTime, QuietReason::None);
    recorder.answer(false);
    // Storing fails at the ring, and the answer that follows must not report it a second time.
    // With no stored visit there is no still path either, even though the visit was answered.
    QCOMPARE(problem.count(), 1);
    QVERIFY(problem.at(0).at(0).toString().contains(QDir::toNativeSeparators(folder())));
    QVERIFY(recorder.stillPath().isEmpty());
}

void TestVisitRecorder::applyRetention_removesTheOldAtStart()
{
    SettingsStore().setValue(QLatin1String(SettingsKey::HistoryDays), 3);
    {
        // An earlier run of the program: its visits reach the new recorder through the folder
        // alone.
        VisitRecorder earlier(folder());
        earlier.ring(QStringLiteral("old"), ringTime.addDays(-4), QuietReason::None);
        earlier.ring(QStringLiteral("recent"), ringTime.addDays(-2), QuietReason::None);
    }
    VisitRecorder recorder(folder());
    QSignalSpy missedChanged(&recorder, &VisitRecorder::missedChanged);
    // The age is measured from the time passed in. With 3 days kept, the visit 4 days old goes and
    // the one 2 days old stays.
    recorder.applyRetention(ringTime);
    QCOMPARE(missedChanged.count(), 1);
    const QVector<Visit> left = recorder.history().load().visits;
    QCOMPARE(left.size(), 1);
    QCOMPARE(left.at(0).panel, QStringLiteral("recent"));
}

void TestVisitRecorder::refused_failedVisitOfItsOwn_ringingVisitGoesOn()
{
    VisitRecorder recorder(folder());
    recorder.ring(QStringLiteral("panel-hall"), ringTime, QuietReason::None);
    // Comes while another visit is ringing. It must be stored as a visit of its own, leaving the
    // ringing one as the visit that answer() and ended() act on.
    recorder.refused(QStringLiteral("bad address"), ringTime.addSecs(2));
    recorder.answer(false);
    recorder.ended(false, ringTime.addSecs(9));

    const QVector<Visit> visits = VisitHistory(folder()).load().visits;
    QCOMPARE(visits.size(), 2);
    // The later visit comes first: the refusal at 2 seconds stands before the ring at 0.
    QCOMPARE(visits.at(0).panel, QStringLiteral("bad address"));
    QCOMPARE(visits.at(0).outcome, VisitOutcome::Failed);
    QCOMPARE(visits.at(1).panel, QStringLiteral("panel-hall"));
    QCOMPARE(visits.at(1).outcome, VisitOutcome::Answered);
    QCOMPARE(recorder.unseenMissed().count, 0);
}

void TestVisitRecorder::missedCount_inMemory_folderReadAtStartAndOnReload()
{
    {
        VisitRecorder earlier(folder());
        earlier.ring(QStringLiteral("a"), ringTime.addSecs(-20), QuietReason::None);
        earlier.ring(QStringLiteral("b"), ringTime.addSecs(-10), QuietReason::QuietHours);
    }
    VisitRecorder recorder(folder());
    // Brings the visits already in the folder into the count: "a" and "b" were stored as missed
    // and never answered.
    recorder.applyRetention(ringTime);
    QCOMPARE(recorder.unseenMissed().count, 2);
    QCOMPARE(recorder.unseenMissed().last, ringTime.addSecs(-10));

    // A visit written behind its back (another copy's, say) is not read at each ring.
    Visit planted;
    // The outcome is left at its default, which has to be missed for the reload below to reach 4.
    planted.panel = QStringLiteral("planted");
    planted.time = ringTime.addSecs(-5);
    QVERIFY(VisitHistory(folder()).add(planted));
    recorder.ring(QStringLiteral("c"), ringTime, QuietReason::None);
    QCOMPARE(recorder.unseenMissed().count, 2); // "c" still rings
    recorder.decline();
    recorder.unanswered();
    QCOMPARE(recorder.unseenMissed().count, 3);
    // The time of the latest missed visit moves on with the count, from "b" to "c".
    QCOMPARE(recorder.unseenMissed().last, ringTime);

    recorder.reload();
    // The folder now holds "a", "b", "planted" and "c"; reading it again picks up the planted one.
    QCOMPARE(recorder.unseenMissed().count, 4);

    // The time of the look is stored in the settings as well, and visits up to it no longer count.
    recorder.markSeen(ringTime.addSecs(1));
    QCOMPARE(recorder.unseenMissed().count, 0);
    QCOMPARE(storedLastLook(SettingsStore()), ringTime.addSecs(1));
    // Unlike "c", this visit counts while it is still ringing: do-not-disturb kept it quiet. Its
    // time, 2 seconds, also lies after the last look at 1 second.
    recorder.ring(QStringLiteral("d"), ringTime.addSecs(2), QuietReason::DoNotDisturb);
    QCOMPARE(recorder.unseenMissed().count, 1);
}

DOMIVOX_TEST_MAIN(TestVisitRecorder, QCoreApplication)
#include "tst_visitrecorder.moc"
