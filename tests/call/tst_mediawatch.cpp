/*
 * Checks what a call's media watch tells and which of its two single-shot timers it leaves
 * running. One test lets the real timers fire, to prove their intervals and their wiring to the
 * slots. The other is driven by a table: each row spells a call as a string of letters, which is
 * played in order on a fresh watch while the watch's signals are written down as letters too. The
 * record, both timers and the stalled flag are then compared with the row.
 */
#include "call/MediaWatch.h"
#include "tests/support/TestMain.h"

#include <QSignalSpy>
#include <QTimer>

// The watch fed as a call would feed it, its timers' slots called in place of waiting.
class MediaWatchTest : public QObject
{
    Q_OBJECT

private slots:
    void timers_waitTheProgramsFigures()
    {
        MediaWatch watch;
        watch.established();
        // The timers are found by object name, so renaming them in the watch fails this test.
        auto *noMedia = watch.findChild<QTimer *>(QStringLiteral("noMediaTimer"));
        QVERIFY(noMedia);
        QVERIFY(noMedia->isActive());
        QCOMPARE(noMedia->interval(), MediaWatch::NoMediaMs);
        QVERIFY(noMedia->isSingleShot());
        // One picture ends the wait for media and starts the wait for the next picture.
        watch.frameArrived();
        QVERIFY(!noMedia->isActive());
        auto *stall = watch.findChild<QTimer *>(QStringLiteral("pictureStallTimer"));
        QVERIFY(stall);
        QVERIFY(stall->isActive());
        QCOMPARE(stall->interval(), MediaWatch::PictureStallMs);
        QVERIFY(stall->isSingleShot());
        // The timers reach their slots (shortened here rather than waited for).
        QSignalSpy stopped(&watch, &MediaWatch::pictureStopped);
        // start(0) overwrites the interval, so the comparison with PictureStallMs has to come
        // before it.
        stall->start(0);
        QVERIFY(stopped.wait());
        // A second watch is needed: the first has had its picture, after which the no-media
        // time-out tells nothing.
        MediaWatch silent;
        silent.established();
        QSignalSpy nothing(&silent, &MediaWatch::nothingArrived);
        silent.findChild<QTimer *>(QStringLiteral("noMediaTimer"))->start(0);
        QVERIFY(nothing.wait());
    }

    // Steps: E established, X ended, F a picture, A sound packets, V video packets,
    // 0 a report of no packet, N the no-media timer's time-out, S the stall timer's.
    // Told: n nothing arrived, m media after all, s picture stopped, r picture resumed.
    void events_data()
    {
        QTest::addColumn<QString>("steps");
        QTest::addColumn<QString>("told");
        QTest::addColumn<bool>("noMediaArmed");
        QTest::addColumn<bool>("stallArmed");

        // Reports of no packet don't count as media, so both zeros leave the wait running and N
        // tells n. The slot is called by hand, which doesn't stop a running timer: the false here
        // requires the watch to stop it itself.
        QTest::newRow("nothing within the wait") << "E00N"
                                                 << "n" << false << false;
        QTest::newRow("told once") << "E0NN"
                                   << "n" << false << false;
        QTest::newRow("sound only") << "EAN"
                                    << "" << false << false;
        // Packets alone end the no-media wait, but the stall timer stays off until a picture has
        // come.
        QTest::newRow("video packets, nothing decoded yet") << "EVN"
                                                            << "" << false << false;
        QTest::newRow("a picture") << "EFN"
                                   << "" << false << true;
        QTest::newRow("sound before the establishment") << "AEN"
                                                        << "" << false << false;
        // Media is announced with m only after the notice n; in the rows above, where it comes in
        // time, nothing is told.
        QTest::newRow("media after the notice") << "ENA"
                                                << "nm" << false << false;
        QTest::newRow("a picture after the notice") << "ENF"
                                                    << "nm" << false << true;
        QTest::newRow("established twice: one wait") << "EEN"
                                                     << "n" << false << false;
        QTest::newRow("not established yet") << "N"
                                             << "" << false << false;
        QTest::newRow("waiting") << "E0"
                                 << "" << true << false;
        QTest::newRow("call ended first") << "EXN"
                                          << "" << false << false;

        QTest::newRow("picture stops") << "EFS"
                                       << "s" << false << false;
        // The first F arms the stall timer, S tells s and leaves it stopped, the second F tells r
        // and arms it again.
        QTest::newRow("picture stops and comes again") << "EFSF"
                                                       << "sr" << false << true;
        QTest::newRow("stops twice, told once") << "EFSS"
                                                << "s" << false << false;
        QTest::newRow("stops, resumes, stops") << "EFSFS"
                                               << "srs" << false << false;
        QTest::newRow("no picture yet: it is awaited") << "EAS"
                                                       << "" << false << false;
        // A picture ahead of the establishment is remembered: E then starts the stall timer at
        // once, and S tells s.
        QTest::newRow("picture before the establishment") << "FES"
                                                          << "s" << false << false;
        QTest::newRow("picture before, watched from then") << "FE"
                                                           << "" << false << true;
        QTest::newRow("not established") << "FS"
                                         << "" << false << false;
        QTest::newRow("call ended") << "EFXS"
                                    << "" << false << false;
        // After the end a late picture must not arm the stall timer again.
        QTest::newRow("pictures after the end") << "EFXF"
                                                << "" << false << false;
    }

    void events()
    {
        QFETCH(QString, steps);
        QFETCH(QString, told);
        QFETCH(bool, noMediaArmed);
        QFETCH(bool, stallArmed);

        MediaWatch watch;
        QString said;
        connect(&watch, &MediaWatch::nothingArrived, [&] { said += QLatin1Char('n'); });
        connect(&watch, &MediaWatch::mediaArrived, [&] { said += QLatin1Char('m'); });
        connect(&watch, &MediaWatch::pictureStopped, [&] { said += QLatin1Char('s'); });
        connect(&watch, &MediaWatch::pictureResumed, [&] { said += QLatin1Char('r'); });
        for (const QChar step : steps) {
            switch (step.toLatin1()) {
            case 'E':
                watch.established();
                break;
            case 'X':
                watch.ended();
                break;
            case 'F':
                watch.frameArrived();
                break;
            case 'A':
                // Sound count first, video count second; what matters to the rows is which of them
                // is above zero.
                watch.packetsReceived(12, 0);
                break;
            case 'V':
                watch.packetsReceived(0, 30);
                break;
            case '0':
                watch.packetsReceived(0, 0);
                break;
            case 'N':
                watch.noMediaTimeout();
                break;
            case 'S':
                watch.pictureStallTimeout();
                break;
            default:
                // QFAIL returns from the test, so a mistyped letter in a row can't pass unnoticed.
                QFAIL("unknown step");
            }
        }
        QCOMPARE(said, told);
        QCOMPARE(watch.findChild<QTimer *>(QStringLiteral("noMediaTimer"))->isActive(), noMediaArmed);
        QCOMPARE(watch.findChild<QTimer *>(QStringLiteral("pictureStallTimer"))->isActive(), stallArmed);
        // The flag must agree with the last thing told: true after "srs", false after "sr" or an
        // empty record.
        QCOMPARE(watch.pictureStalled(), told.endsWith(QLatin1Char('s')));
    }
};

DOMIVOX_TEST_MAIN(MediaWatchTest, QCoreApplication)
#include "tst_mediawatch.moc"
