/*
 * Checks the activity log: where it lies, how a line is built, when it is written, and what
 * happens when the file grows too large or disappears. Most tests switch logging on, write through
 * writeActivityLog() and read the file back as raw bytes; the format tests call activityLogLine()
 * alone with fixed times. The on/off switch and the log files are shared by the whole process, so
 * init() deletes the files and switches logging off before each test. A test that wants lines must
 * call setLogging(true) first.
 */
#include "core/ActivityLog.h"
#include "core/SettingsKeys.h"
#include "core/SettingsStore.h"
#include "tests/support/ActivityLogFile.h"
#include "tests/support/TestMain.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QThread>

// The helpers are static and above the slots section, so QtTest does not run them as tests.
class ActivityLogTest : public QObject
{
    Q_OBJECT

    static constexpr QFileDevice::Permissions OwnersAccess = QFileDevice::ReadOwner | QFileDevice::WriteOwner;
    // The user, group and other bits (ReadUser and the like repeat the owner's).
    static constexpr QFileDevice::Permissions AnyonesAccess =
        QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner | QFileDevice::ReadGroup
        | QFileDevice::WriteGroup | QFileDevice::ExeGroup | QFileDevice::ReadOther | QFileDevice::WriteOther
        | QFileDevice::ExeOther;

    // As the options dialog switches it.
    static void setLogging(bool on)
    {
        // Both are needed: the setting is the stored choice, the call switches the running log at
        // once.
        SettingsStore().setValue(SettingsKey::ActiveLogs, on ? 1 : 0);
        setActivityLogOn(on);
    }

    static QByteArray logContent()
    {
        // A missing file reads as empty content, so a test that expects lines fails on the
        // comparison and not on the opening.
        QFile file(activityLogPath());
        return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
    }

    static void writeLogFile(const QString &path, const QByteArray &content)
    {
        // Truncates and refills the file in place instead of replacing it, so a log that is held
        // open still is the file at its path.
        QFile file(path);
        // A failing check returns from this helper alone; the calling test is marked as failed but
        // goes on.
        QVERIFY(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
        QCOMPARE(file.write(content), qint64(content.size()));
    }

    static QByteArray fileContent(const QString &path)
    {
        QFile file(path);
        return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
    }

private slots:
    // Runs once, before the first test. The file name expected in pathIsInTheUsersOwnFolder()
    // begins with this name.
    void initTestCase() { QCoreApplication::setApplicationName(QStringLiteral("Domivox")); }

    void init()
    {
        // The old part has to go as well, because sizeLimit_earlierPartKeptOnce() first expects
        // that there is none.
        QFile::remove(activityLogPath());
        QFile::remove(activityLogOldPath());
        QFile::remove(TestEnvironment::current().settingsFile());
        setActivityLogOn(false);
    }

    void pathIsInTheUsersOwnFolder()
    {
        QCOMPARE(activityLogPath(), TestEnvironment::current().activityLogFile());
        QCOMPARE(QFileInfo(activityLogOldPath()).fileName(), QStringLiteral("Domivox_log.old.txt"));
        // Both parts lie in one folder, next to each other.
        QCOMPARE(QFileInfo(activityLogOldPath()).path(), QFileInfo(activityLogPath()).path());
    }

    void sizeLimit_earlierPartKeptOnce()
    {
        setLogging(true);
        // Room for a line: it is appended.
        const QByteArray roomy(int(ActivityLogMaxSize) - 200, 'a');
        // 200 bytes are free, and the line with its time and line end takes at most 26, so it must
        // be appended without starting a new part.
        writeLogFile(activityLogPath(), roomy);
        writeActivityLog(QStringLiteral("fits"));
        QVERIFY(fileContent(activityLogPath()).startsWith(roomy));
        QVERIFY(fileContent(activityLogPath()).endsWith("fits\r\n"));
        QVERIFY(!QFile::exists(activityLogOldPath()));

        // No room: the log so far becomes the old part and the line begins a new log.
        const QByteArray full(int(ActivityLogMaxSize) - 5, 'b');
        // 5 bytes are free, fewer than the time alone needs. The check comes before writing, so
        // the full log moves over unchanged and the line is not split between two files.
        writeLogFile(activityLogPath(), full);
        writeActivityLog(QStringLiteral("first of the new part"));
        QCOMPARE(fileContent(activityLogOldPath()), full);
        QVERIFY(fileContent(activityLogPath()).endsWith(" first of the new part\r\n"));
        // The old content is all "b", and neither the time nor this message contains that letter,
        // so one "b" would betray a leftover. Keep it out of the message.
        QVERIFY(fileContent(activityLogPath()).count('\n') == 1 && !fileContent(activityLogPath()).contains('b'));
        QCOMPARE(QFile::permissions(activityLogPath()) & AnyonesAccess, OwnersAccess);

        // Once more: only the part just before is kept.
        const QByteArray fullAgain(int(ActivityLogMaxSize), 'c');
        // Exactly at the limit. The old part now holds "c" and the "b" part is gone, so the disk
        // never holds more than two parts.
        writeLogFile(activityLogPath(), fullAgain);
        writeActivityLog(QStringLiteral("third part"));
        QCOMPARE(fileContent(activityLogOldPath()), fullAgain);
        QVERIFY(fileContent(activityLogPath()).endsWith(" third part\r\n"));
        QVERIFY(QFileInfo(activityLogPath()).size() <= ActivityLogMaxSize);
    }

    void createdLogIsOwnerOnly()
    {
        setLogging(true);
        writeActivityLog(QStringLiteral("one"));
        QCOMPARE(QFile::permissions(activityLogPath()) & AnyonesAccess, OwnersAccess);
    }

    // The log is kept open between lines: a file that left its path is not written on.
    void logGoneWhileRunning_newOneBeginsOwnerOnly_data()
    {
        QTest::addColumn<bool>("movedAway");
        QTest::newRow("removed by the user") << false;
        QTest::newRow("moved away by another program") << true;
    }

    void logGoneWhileRunning_newOneBeginsOwnerOnly()
    {
        QFETCH(bool, movedAway);
        setLogging(true);
        writeActivityLog(QStringLiteral("one"));
        const QString elsewhere = activityLogPath() + QLatin1String(".moved");
        // QFile::rename() does not overwrite an existing file, and init() does not clear this
        // name.
        QFile::remove(elsewhere);
        QVERIFY(movedAway ? QFile::rename(activityLogPath(), elsewhere) : QFile::remove(activityLogPath()));
        // An open file stays usable after it was moved or removed, so without a check of the path
        // this line would end up in the moved file or nowhere.
        writeActivityLog(QStringLiteral("two"));
        QCOMPARE(activityLogMessagesIn(activityLogPath()), QStringList{"two"});
        QCOMPARE(QFile::permissions(activityLogPath()) & AnyonesAccess, OwnersAccess);
        if (movedAway)
            QCOMPARE(activityLogMessagesIn(elsewhere), QStringList{"one"});
    }

    void noUsableFolderWritesNothing()
    {
        // Qt then refuses the runtime folder and cannot make its fallback either.
        const QString notAFolder = TestEnvironment::current().root() + QLatin1String("/not-a-folder");
        QFile file(notAFolder);
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.close();
        // Kept so that both variables can be put back; later tests find their log folder through
        // them.
        const QByteArray runtime = qgetenv("XDG_RUNTIME_DIR");
        const QByteArray temp = qgetenv("TMPDIR");
        qputenv("XDG_RUNTIME_DIR", QFile::encodeName(notAFolder));
        qputenv("TMPDIR", QFile::encodeName(notAFolder));
        setLogging(true);
        // The path is taken while the variables are changed, as it depends on them at the time of
        // the call.
        const QString path = activityLogPath();
        writeActivityLog(QStringLiteral("one"));
        // Restored before the checks, since a failing check leaves the function at once and the
        // broken folders would stay for the tests after it.
        qputenv("XDG_RUNTIME_DIR", runtime);
        qputenv("TMPDIR", temp);
        QCOMPARE(path, QString());
        QCOMPARE(QFileInfo(notAFolder).size(), 0);
        // An empty folder must not turn into the root folder.
        QVERIFY(!QFile::exists(QStringLiteral("/Domivox_log.txt")));
    }

    void lineFormat()
    {
        // The hour has no leading zero but minutes and seconds do: 9:05:07. A blank at the end of
        // the message is kept, and the line ends with CR LF.
        const QDateTime morning(QDate(2026, 3, 4), QTime(9, 5, 7));
        QCOMPARE(activityLogLine(morning, QStringLiteral("APP START ")),
                 QByteArray("2026-03-04 9:05:07 APP START \r\n"));
        const QDateTime evening(QDate(2026, 12, 31), QTime(23, 59, 0));
        QCOMPARE(activityLogLine(evening, QStringLiteral("x")), QByteArray("2026-12-31 23:59:00 x\r\n"));
    }

    void latin1WithQuestionMarks()
    {
        // U+00E7 exists in Latin-1 and becomes the single byte E7; the euro sign, U+20AC, does not
        // and becomes a question mark.
        QCOMPARE(activityLogLine(QDateTime(QDate(2026, 1, 1), QTime(0, 0, 0)), QStringLiteral("re\u00e7u \u20ac")),
                 QByteArray("2026-01-01 0:00:00 re\xe7u ?\r\n"));
    }

    void controlCharactersBecomeBlanks_data()
    {
        QTest::addColumn<QString>("message");
        QTest::addColumn<QByteArray>("line");
        // CR and LF each become one blank, hence two blanks after "closed". The message stays on
        // one line and cannot pass for a second entry.
        QTest::newRow("forged line") << QStringLiteral("closed\r\n2026-01-01 0:00:00 Registration OK")
                                     << QByteArray("2026-01-01 0:00:00 closed  2026-01-01 0:00:00 Registration OK\r\n");
        QTest::newRow("lone line feed") << QStringLiteral("a\nb") << QByteArray("2026-01-01 0:00:00 a b\r\n");
        // The length of 8 is given because the text contains a NUL, where it would otherwise end.
        // The literal is split after the escape character because the "d" would be read as another
        // hexadecimal digit.
        QTest::newRow("tab, NUL, escape, DEL") << QString::fromLatin1("t\tn\0e\x1b"
                                                                      "d\x7f",
                                                                      8)
                                               << QByteArray("2026-01-01 0:00:00 t n e d \r\n");
        // Blank and tilde are the first and last printable ASCII characters, the edges just inside
        // what is kept. The first of the two blanks in the result is the separator after the time.
        QTest::newRow("blank and tilde stay") << QStringLiteral(" ~") << QByteArray("2026-01-01 0:00:00  ~\r\n");
    }

    void controlCharactersBecomeBlanks()
    {
        QFETCH(QString, message);
        QFETCH(QByteArray, line);
        QCOMPARE(activityLogLine(QDateTime(QDate(2026, 1, 1), QTime(0, 0, 0)), message), line);
    }

    void switchedOffWritesNothing()
    {
        writeActivityLog(QStringLiteral("APP START "));
        QVERIFY(!QFile::exists(activityLogPath()));
        // The log could lie in the runtime folder or the temporary one, so both are searched, for
        // any name with the log's ending.
        for (const QString &folder : {TestEnvironment::current().tempDir(), TestEnvironment::current().runtimeDir()})
            QVERIFY(QDir(folder).entryList({QStringLiteral("*_log.txt")}).isEmpty());
    }

    void switchingOffAndOnAppends()
    {
        setLogging(true);
        writeActivityLog(QStringLiteral("one"));
        setLogging(false);
        writeActivityLog(QStringLiteral("lost"));
        setLogging(true);
        writeActivityLog(QStringLiteral("two"));
        const QList<QByteArray> lines = logContent().split('\n');
        // Two lines make three pieces, as the last line feed is followed by an empty one. The line
        // written while logging was off is dropped, not kept for later.
        QCOMPARE(lines.size(), 3);
        QVERIFY(lines.at(0).endsWith(" one\r"));
        QVERIFY(lines.at(1).endsWith(" two\r"));
    }

    void twoThreadsKeepLinesWhole()
    {
        setLogging(true);
        constexpr int LinesPerThread = 500;
        // A long filling makes it likelier that lines written without a lock would mix. At about
        // 326 bytes a line, the 1000 lines must stay below ActivityLogMaxSize, or part of them
        // would move to the old file and the count below would fail.
        const QString longText(300, QLatin1Char('g'));
        // The tag is copied into the thread's function because writer() has returned by the time
        // it runs. The text is used by reference, which holds because both threads are waited for
        // before it goes out of scope.
        auto writer = [&longText](char tag) {
            return QThread::create([&longText, tag] {
                for (int i = 0; i < LinesPerThread; ++i)
                    writeActivityLog(QLatin1Char(tag) + QString::number(i) + longText);
            });
        };
        QThread *gui = writer('a');
        QThread *sip = writer('b');
        gui->start();
        sip->start();
        QVERIFY(gui->wait(60000));
        QVERIFY(sip->wait(60000));
        // QThread::create() leaves the thread object to its caller, and it may be deleted only
        // after the thread has finished.
        delete gui;
        delete sip;

        const QList<QByteArray> lines = logContent().split('\n');
        QCOMPARE(lines.size(), 2 * LinesPerThread + 1);
        QVERIFY(lines.last().isEmpty());
        // Matches a whole line from time to CR, with one tag, its number and exactly 300 "g". Two
        // lines run together or cut short do not match.
        const QRegularExpression whole(
            QStringLiteral("^\\d{4}-\\d{2}-\\d{2} \\d{1,2}:\\d{2}:\\d{2} [ab]\\d+g{300}\\r$"));
        for (int i = 0; i < lines.size() - 1; ++i)
            QVERIFY2(whole.match(QString::fromLatin1(lines.at(i))).hasMatch(), lines.at(i).constData());
    }
};

DOMIVOX_TEST_MAIN(ActivityLogTest, QCoreApplication)
#include "tst_activitylog.moc"
