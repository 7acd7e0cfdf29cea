/*
 * Checks how visits are kept on disk, one .visit file each with an optional .jpg still beside it,
 * and the small functions that count missed visits and format talk time. Tests write through add()
 * and update(), or place files by hand to stand for older or damaged ones, then read back with
 * load(), which returns the visits newest first and a list of problems. init() removes the visits
 * folder before each test and data row, but not the settings file, so the tests that use settings
 * delete it themselves. Times derive from one fixed moment.
 */
#include "core/SettingsKeys.h"
#include "core/SettingsStore.h"
#include "core/VisitHistory.h"
#include "tests/support/TestMain.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>

// Qt Test pairs a slot with the one of the same name ending in _data and runs it once for each row
// defined there, so the two names must change together.
class TestVisitHistory : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void addedVisits_loadNewestFirst_everyFieldKept();
    void sameTime_distinctVisits();
    void quietReason_readFromFile_earlierFilesReadAsDoNotDisturb_data();
    void quietReason_readFromFile_earlierFilesReadAsDoNotDisturb();
    void folderAndFiles_ownerOnly_evenInAWiderFolder();
    void damagedFile_clearMessage_othersKept_fileLeftAsItIs_data();
    void damagedFile_clearMessage_othersKept_fileLeftAsItIs();
    void removeOlderThan_removesOldVisitsStillsAndDamagedFiles_keepsNewer();
    void clear_removesEverything();
    void folderCannotBeMade_addFailsWithMessage();
    void keepDays_zeroRemovesAll_otherwiseOlderOnly_data();
    void keepDays_zeroRemovesAll_otherwiseOlderOnly();
    void storedHistoryDays_data();
    void storedHistoryDays();
    void unseenMissedVisits_countsSinceTheLastLook();
    void talkTimeText_data();
    void talkTimeText();
    void missedSince_data();
    void missedSince();

private:
    // Builds a visit in memory. Its id is not set here: add() fills it in, and update() and
    // stillPath() are used after that.
    static Visit visit(const QString &panel, const QDateTime &time, VisitOutcome outcome = VisitOutcome::Missed);
    static bool writeFile(const QString &path, const QByteArray &bytes);
    // Gives the path without creating it. Tests that place a file before any add() must make the
    // folder first.
    QString folder() const { return TestEnvironment::current().root() + QStringLiteral("/visits"); }
};

// A fixed day, so that names and ordering do not depend on today.
static const QDateTime base(QDate(2026, 3, 14), QTime(18, 30, 5, 250), Qt::UTC);

Visit TestVisitHistory::visit(const QString &panel, const QDateTime &time, VisitOutcome outcome)
{
    Visit visit;
    visit.panel = panel;
    visit.time = time;
    visit.outcome = outcome;
    return visit;
}

bool TestVisitHistory::writeFile(const QString &path, const QByteArray &bytes)
{
    QFile file(path);
    // A short write counts as a failure too, so a test cannot go on with half a file. The folder
    // must exist already.
    return file.open(QIODevice::WriteOnly) && file.write(bytes) == bytes.size();
}

void TestVisitHistory::init()
{
    // Does nothing when the folder is absent, as before the first test.
    QDir(folder()).removeRecursively();
}

void TestVisitHistory::addedVisits_loadNewestFirst_everyFieldKept()
{
    VisitHistory history(folder());
    // The three visits are added in an order that is neither oldest nor newest first, so a correct
    // result shows that load() sorts them.
    Visit answered = visit(QStringLiteral("panel-hall"), base, VisitOutcome::Answered);
    answered.talkSeconds = 42;
    answered.doorKey = QLatin1String(Visit::DoorButton);
    Visit quiet = visit(QStringLiteral("panel-garage"), base.addSecs(3600));
    quiet.quiet = QuietReason::QuietHours;
    Visit keypad = visit(QStringLiteral("panel-hall"), base.addSecs(-60), VisitOutcome::AnsweredAutomatically);
    keypad.doorKey = QStringLiteral("2");
    // Pointers, not copies: add() gives each visit its id, and update() below needs the one set on
    // "answered" itself.
    for (Visit *each : {&answered, &quiet, &keypad})
        QVERIFY(history.add(*each));

    // Changed after the call, as the call path does.
    answered.talkSeconds = 43;
    QVERIFY(history.update(answered));

    // A new object reads the folder, so nothing can come from what the first one holds in memory.
    const VisitHistory::Loaded loaded = VisitHistory(folder()).load();
    QVERIFY2(loaded.problems.isEmpty(), qPrintable(loaded.problems.join(QLatin1Char('\n'))));
    QCOMPARE(loaded.visits.size(), 3);
    // Expected order by time: the garage an hour after base, the answered visit at base, the
    // keypad visit a minute before it.
    const Visit &first = loaded.visits.at(0);
    QCOMPARE(first.panel, QStringLiteral("panel-garage"));
    QCOMPARE(first.quiet, QuietReason::QuietHours);
    QCOMPARE(first.outcome, VisitOutcome::Missed);
    const Visit &second = loaded.visits.at(1);
    QCOMPARE(second.id, answered.id);
    // Exact equality, so the 250 milliseconds have to survive the file as well.
    QCOMPARE(second.time, base);
    QCOMPARE(second.outcome, VisitOutcome::Answered);
    QCOMPARE(second.talkSeconds, 43);
    // Compared with the literal text, not the constant, so that a changed constant, which would no
    // longer match files already stored, is noticed.
    QCOMPARE(second.doorKey, QStringLiteral("button"));
    QCOMPARE(second.quiet, QuietReason::None);
    QCOMPARE(loaded.visits.at(2).outcome, VisitOutcome::AnsweredAutomatically);
    QCOMPARE(loaded.visits.at(2).doorKey, QStringLiteral("2"));
}

void TestVisitHistory::quietReason_readFromFile_earlierFilesReadAsDoNotDisturb_data()
{
    // Each row is a piece of JSON that the test splices into an otherwise complete visit.
    QTest::addColumn<QByteArray>("members");
    QTest::addColumn<int>("reason");

    // A file with no reason still says it was quiet, and that reads as do not disturb.
    QTest::newRow("earlier version, quiet") << QByteArray(R"("quiet":true)") << int(QuietReason::DoNotDisturb);
    QTest::newRow("earlier version, not quiet") << QByteArray(R"("quiet":false)") << int(QuietReason::None);
    QTest::newRow("quiet hours") << QByteArray(R"("quiet":true,"quietReason":"quiet-hours")")
                                 << int(QuietReason::QuietHours);
    QTest::newRow("do not disturb") << QByteArray(R"("quiet":true,"quietReason":"do-not-disturb")")
                                    << int(QuietReason::DoNotDisturb);
    // The quiet flag decides first: when it is false, a reason is ignored.
    QTest::newRow("a reason without quiet")
        << QByteArray(R"("quiet":false,"quietReason":"quiet-hours")") << int(QuietReason::None);
    // A reason this code does not know falls back to do not disturb, so the visit stays quiet and
    // is not rejected.
    QTest::newRow("unknown reason") << QByteArray(R"("quiet":true,"quietReason":"moon")")
                                    << int(QuietReason::DoNotDisturb);
}

void TestVisitHistory::quietReason_readFromFile_earlierFilesReadAsDoNotDisturb()
{
    QFETCH(QByteArray, members);
    QFETCH(int, reason);

    // No add() has run, so the folder does not exist yet.
    QVERIFY(QDir().mkpath(folder()));
    // The name is the visit's time to the millisecond: 18:30:05.250 on 14 March 2026 becomes
    // 20260314T183005250.
    QVERIFY(writeFile(folder() + QStringLiteral("/20260314T183005250.visit"),
                      R"({"time":"2026-03-14T18:30:05.250Z","outcome":"missed",)" + members + "}"));
    const VisitHistory::Loaded loaded = VisitHistory(folder()).load();
    QCOMPARE(loaded.visits.size(), 1);
    QCOMPARE(int(loaded.visits.first().quiet), reason);
}

void TestVisitHistory::sameTime_distinctVisits()
{
    VisitHistory history(folder());
    Visit first = visit(QStringLiteral("a"), base);
    Visit second = visit(QStringLiteral("b"), base);
    QVERIFY(history.add(first));
    QVERIFY(history.add(second));
    // Names come from the time, so two visits in the same millisecond would collide. The second
    // must get an id of its own and must not overwrite the first.
    QVERIFY(first.id != second.id);
    QCOMPARE(history.load().visits.size(), 2);
}

void TestVisitHistory::folderAndFiles_ownerOnly_evenInAWiderFolder()
{
    QVERIFY(QDir().mkpath(folder()));
    // Qt's permission digits are hexadecimal, for owner, current user, group and others: 0x7755
    // lets group and others read and enter the folder.
    QVERIFY(QFile::setPermissions(folder(), QFileDevice::Permissions(0x7755)));
    VisitHistory history(folder());
    Visit added = visit(QStringLiteral("a"), base);
    QVERIFY(history.add(added));
    QVERIFY(history.update(added));

    // Qt reports the owner and the current user separately. The test owns the files, so both sets
    // of flags are expected.
    const auto ownerFile =
        QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ReadUser | QFileDevice::WriteUser;
    QCOMPARE(QFileInfo(folder()).permissions(), ownerFile | QFileDevice::ExeOwner | QFileDevice::ExeUser);
    const QFileInfoList files = QDir(folder()).entryInfoList(QDir::Files);
    // A single file after add() and update() shows that the update replaced the visit and left no
    // temporary file behind.
    QCOMPARE(files.size(), 1);
    QCOMPARE(files.at(0).permissions(), ownerFile);

    // The still is written here with ordinary permissions, not by the history, so protectStill()
    // has to narrow it afterwards.
    QVERIFY(writeFile(history.stillPath(added.id), "jpeg"));
    history.protectStill(added.id);
    QCOMPARE(QFileInfo(history.stillPath(added.id)).permissions(), ownerFile);
}

void TestVisitHistory::damagedFile_clearMessage_othersKept_fileLeftAsItIs_data()
{
    QTest::addColumn<QByteArray>("content");

    QTest::newRow("cut short") << QByteArray(R"({"time":"2026-03-14T18:30:05.250Z","outc)");
    QTest::newRow("empty") << QByteArray();
    // The length is given because the leading zero byte would otherwise end the text at once. The
    // 13 bytes are the 12 written here and the closing zero.
    QTest::newRow("binary") << QByteArray("\x00\xff\xfe\x01 garbage", 13);
    QTest::newRow("an array") << QByteArray("[1,2]");
    // From here on the JSON is well formed, and it is the content that makes the visit unusable.
    QTest::newRow("no time") << QByteArray(R"({"outcome":"missed"})");
    QTest::newRow("time not a date") << QByteArray(R"({"time":"yesterday","outcome":"missed"})");
    QTest::newRow("unknown outcome") << QByteArray(R"({"time":"2026-03-14T18:30:05.250Z","outcome":"eaten"})");
    // Time and outcome are valid here, so the length of the text is what gets this file refused.
    QTest::newRow("far too large") << QByteArray(R"({"time":"2026-03-14T18:30:05.250Z","outcome":"missed","panel":")")
                                          + QByteArray(100000, 'x') + QByteArray(R"("})");
}

void TestVisitHistory::damagedFile_clearMessage_othersKept_fileLeftAsItIs()
{
    QFETCH(QByteArray, content);

    VisitHistory history(folder());
    // The damaged file's name places it between these two, 10 seconds from each, so reading must
    // carry on past it.
    Visit before = visit(QStringLiteral("before"), base.addSecs(-10));
    Visit after = visit(QStringLiteral("after"), base.addSecs(10));
    QVERIFY(history.add(before));
    QVERIFY(history.add(after));
    const QString damaged = folder() + QStringLiteral("/20260314T183005250.visit");
    QVERIFY(writeFile(damaged, content));

    const VisitHistory::Loaded loaded = history.load();
    QCOMPARE(loaded.visits.size(), 2);
    QCOMPARE(loaded.visits.at(0).panel, QStringLiteral("after"));
    QCOMPARE(loaded.visits.at(1).panel, QStringLiteral("before"));
    QCOMPARE(loaded.problems.size(), 1);
    // The message must name the file by its full path, in the platform's notation, so that a user
    // can find it.
    QVERIFY2(loaded.problems.at(0).contains(QDir::toNativeSeparators(damaged)), qPrintable(loaded.problems.at(0)));
    QFile file(damaged);
    QVERIFY(file.open(QIODevice::ReadOnly));
    // load() reports a damaged file but neither repairs nor deletes it.
    QCOMPARE(file.readAll(), content);
}

void TestVisitHistory::removeOlderThan_removesOldVisitsStillsAndDamagedFiles_keepsNewer()
{
    VisitHistory history(folder());
    // One day on either side of the limit used below: with base on 14 March, the limit is 12
    // February, this visit is from 11 February and the recent one from 13 February.
    Visit old = visit(QStringLiteral("old"), base.addDays(-31));
    Visit recent = visit(QStringLiteral("recent"), base.addDays(-29));
    QVERIFY(history.add(old));
    QVERIFY(history.add(recent));
    QVERIFY(writeFile(history.stillPath(old.id), "jpeg"));
    QVERIFY(writeFile(history.stillPath(recent.id), "jpeg"));
    // Its age is in its name: a damaged visit goes with the others of its time.
    const QString damagedOld = folder() + QLatin1Char('/')
                               + base.addDays(-40).toString(QStringLiteral("yyyyMMdd'T'HHmmsszzz"))
                               + QStringLiteral(".visit");
    // A lone brace holds no readable time. The name, 40 days before base, is all there is to judge
    // its age by.
    QVERIFY(writeFile(damagedOld, "{"));

    history.removeOlderThan(base.addDays(-30));

    const VisitHistory::Loaded loaded = history.load();
    QCOMPARE(loaded.visits.size(), 1);
    QCOMPARE(loaded.visits.at(0).panel, QStringLiteral("recent"));
    // An empty list shows that the old damaged file is gone; had it stayed, load() would report
    // it.
    QVERIFY(loaded.problems.isEmpty());
    QVERIFY(!QFile::exists(history.stillPath(old.id)));
    QVERIFY(QFile::exists(history.stillPath(recent.id)));
}

void TestVisitHistory::clear_removesEverything()
{
    VisitHistory history(folder());
    Visit added = visit(QStringLiteral("a"), base);
    QVERIFY(history.add(added));
    QVERIFY(writeFile(history.stillPath(added.id), "jpeg"));
    // This name holds no time, unlike the others, and clear() must take it all the same.
    QVERIFY(writeFile(folder() + QStringLiteral("/damaged.visit"), "{"));

    QVERIFY(history.clear());
    QVERIFY(!QFileInfo::exists(folder()));
    QVERIFY(history.load().visits.isEmpty());
    // Clearing again, with the folder already gone, counts as success.
    QVERIFY(history.clear());
}

void TestVisitHistory::folderCannotBeMade_addFailsWithMessage()
{
    // A file where the folder should be.
    QVERIFY(writeFile(folder(), "not a folder"));
    VisitHistory history(folder());
    Visit added = visit(QStringLiteral("a"), base);
    QString error;
    QVERIFY(!history.add(added, &error));
    // The caller gets a reason that names the folder, not just a false.
    QVERIFY2(error.contains(QDir::toNativeSeparators(folder())), qPrintable(error));
    const VisitHistory::Loaded loaded = history.load();
    QVERIFY(loaded.visits.isEmpty());
    // init() would not remove this: removeRecursively() works on folders, and a plain file left at
    // this path would break the tests that follow.
    QFile::remove(folder());
}

void TestVisitHistory::keepDays_zeroRemovesAll_otherwiseOlderOnly_data()
{
    QTest::addColumn<int>("days");
    QTest::addColumn<QStringList>("kept");

    // "kept" lists panels newest first, the order in which load() returns them.
    QTest::newRow("0: the history is off") << 0 << QStringList();
    QTest::newRow("1 day") << 1 << QStringList{"today"};
    QTest::newRow("30 days") << 30 << QStringList{"today", "last week"};
    QTest::newRow("a year") << 365 << QStringList{"today", "last week", "two months ago"};
}

void TestVisitHistory::keepDays_zeroRemovesAll_otherwiseOlderOnly()
{
    QFETCH(int, days);
    QFETCH(QStringList, kept);

    VisitHistory history(folder());
    for (const auto &[panel, age] : {std::pair{"today", 0}, {"last week", 7}, {"two months ago", 60}}) {
        // Each visit is a minute older than its round age, so even today's lies in the past, and 0
        // days has to remove it.
        Visit added = visit(QLatin1String(panel), base.addDays(-age).addSecs(-60));
        QVERIFY(history.add(added));
        QVERIFY(writeFile(history.stillPath(added.id), "jpeg"));
    }
    // The present moment is passed in as base, so the result does not depend on the clock. With 30
    // days, the ages 0 and 7 stay and 60 goes.
    QVERIFY(history.keepDays(days, base));
    QStringList panels;
    for (const Visit &each : history.load().visits) {
        panels << each.panel;
        QVERIFY(QFile::exists(history.stillPath(each.id)));
    }
    QCOMPARE(panels, kept);
    // Counts the stills left, so that none outlives its visit. A folder that no longer exists
    // lists as empty, which suits the row for 0 days.
    QCOMPARE(QDir(folder()).entryList({QStringLiteral("*.jpg")}, QDir::Files).size(), kept.size());
}

void TestVisitHistory::storedHistoryDays_data()
{
    QTest::addColumn<QVariant>("stored");
    QTest::addColumn<int>("days");

    // An invalid QVariant tells the test to store nothing.
    QTest::newRow("nothing stored: 30") << QVariant() << 30;
    QTest::newRow("0: off") << QVariant(QStringLiteral("0")) << 0;
    QTest::newRow("7") << QVariant(7) << 7;
    // Unreadable text must not turn into 0, as a failed number conversion would: 0 means that the
    // whole history is removed. A negative number gets the same default.
    QTest::newRow("not a number: 30, nothing cleared") << QVariant(QStringLiteral("forever")) << 30;
    QTest::newRow("negative: 30") << QVariant(-3) << 30;
}

void TestVisitHistory::storedHistoryDays()
{
    QFETCH(QVariant, stored);
    QFETCH(int, days);

    // init() clears only the visits, so a value from the row before would still be there for the
    // row that stores nothing.
    QFile::remove(TestEnvironment::current().settingsFile());
    SettingsStore settings;
    if (stored.isValid())
        settings.setValue(QLatin1String(SettingsKey::HistoryDays), stored);
    QCOMPARE(::storedHistoryDays(settings), days);
}

void TestVisitHistory::unseenMissedVisits_countsSinceTheLastLook()
{
    QFile::remove(TestEnvironment::current().settingsFile());
    const QVector<Visit> visits = {visit(QStringLiteral("b"), base.addSecs(60)), visit(QStringLiteral("a"), base)};
    SettingsStore settings;
    // No look has been recorded yet, so both missed visits count.
    QCOMPARE(unseenMissedVisits(settings, visits).count, 2);
    markVisitsSeen(settings, base.addSecs(30));
    // The look falls 30 seconds after base, between the visits at 0 and 60 seconds, so one is
    // left. A second store must see the mark too.
    QCOMPARE(unseenMissedVisits(SettingsStore(), visits).count, 1);
    settings.setValue(QLatin1String(SettingsKey::HistorySeen), QStringLiteral("not a time"));
    // A stored time that cannot be read counts as never having looked: showing visits again is
    // better than hiding them.
    QCOMPARE(unseenMissedVisits(settings, visits).count, 2);
}

void TestVisitHistory::talkTimeText_data()
{
    QTest::addColumn<int>("seconds");
    QTest::addColumn<QString>("text");

    QTest::newRow("none") << 0 << "0:00";
    QTest::newRow("seconds") << 42 << "0:42";
    // 725 seconds are 12 times 60 plus 5. Seconds always take two digits.
    QTest::newRow("minutes") << 725 << "12:05";
    QTest::newRow("last before an hour") << 3599 << "59:59";
    // The hour appears from 3600 seconds on, and minutes then take two digits as well: 3723 is 1
    // hour, 2 minutes and 3 seconds.
    QTest::newRow("an hour") << 3600 << "1:00:00";
    QTest::newRow("hours") << 3723 << "1:02:03";
    QTest::newRow("negative: none") << -5 << "0:00";
}

void TestVisitHistory::talkTimeText()
{
    QFETCH(int, seconds);
    QFETCH(QString, text);
    // The :: reaches the function under test, which this slot's own name hides.
    QCOMPARE(::talkTimeText(seconds), text);
}

void TestVisitHistory::missedSince_data()
{
    QTest::addColumn<QDateTime>("since");
    QTest::addColumn<int>("missed");
    QTest::addColumn<QDateTime>("last");

    // An invalid time stands for never having looked. In "last", it means that no missed visit was
    // found.
    QTest::newRow("never looked: every missed visit") << QDateTime() << 2 << base.addSecs(300);
    QTest::newRow("looked between them") << base.addSecs(150) << 1 << base.addSecs(300);
    QTest::newRow("looked after the last") << base.addSecs(301) << 0 << QDateTime();
    // The comparison is strict: a visit at exactly the time of the look is not counted again.
    QTest::newRow("looked at the very time of one: it was seen") << base.addSecs(300) << 0 << QDateTime();
}

void TestVisitHistory::missedSince()
{
    QFETCH(QDateTime, since);
    QFETCH(int, missed);
    QFETCH(QDateTime, last);

    // Two of the four are missed, at 100 and 300 seconds. The answered and the declined one must
    // not count, even when nobody has looked yet.
    const QVector<Visit> visits = {
        visit(QStringLiteral("a"), base.addSecs(300)),
        visit(QStringLiteral("b"), base.addSecs(200), VisitOutcome::Answered),
        visit(QStringLiteral("c"), base.addSecs(100)),
        visit(QStringLiteral("d"), base, VisitOutcome::Declined),
    };
    const MissedVisits found = VisitHistory::missedSince(visits, since);
    QCOMPARE(found.count, missed);
    // The latest, whatever the order of the list.
    QCOMPARE(found.last, last);
}

DOMIVOX_TEST_MAIN(TestVisitHistory, QCoreApplication)
#include "tst_visithistory.moc"
