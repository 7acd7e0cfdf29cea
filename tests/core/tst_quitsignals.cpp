// The signals that end the program reach the event loop as one Qt signal each,
// in the order sent, and a process-wide handler goes with its object.
#include "core/QuitSignals.h"
#include "tests/support/TestMain.h"

#include <QSignalSpy>

#include <csignal>

class QuitSignalsTest : public QObject
{
    Q_OBJECT

private slots:
    void caught_data()
    {
        QTest::addColumn<int>("signalNumber");
        QTest::newRow("SIGTERM (log-out, shutdown, kill)") << int(SIGTERM);
        QTest::newRow("SIGINT (Ctrl-C)") << int(SIGINT);
        QTest::newRow("SIGHUP (terminal closed)") << int(SIGHUP);
    }

    void caught()
    {
        QFETCH(int, signalNumber);
        QuitSignals catcher;
        QVERIFY(catcher.install());
        QSignalSpy received(&catcher, &QuitSignals::received);
        QCOMPARE(::raise(signalNumber), 0);
        QCOMPARE(::raise(signalNumber), 0);
        QTRY_COMPARE(received.size(), 2);
        QCOMPARE(received.at(0).at(0).toInt(), signalNumber);
        QCOMPARE(received.at(1).at(0).toInt(), signalNumber);
    }

    // Once its object is gone, a signal does what it did before.
    void removed_restoresTheDefault()
    {
        {
            QuitSignals catcher;
            QVERIFY(catcher.install());
        }
        struct sigaction current = {};
        QCOMPARE(::sigaction(SIGTERM, nullptr, &current), 0);
        QVERIFY(current.sa_handler == SIG_DFL);
        QuitSignals again;
        QVERIFY(again.install());
    }
};

DOMIVOX_TEST_MAIN(QuitSignalsTest, QCoreApplication)
#include "tst_quitsignals.moc"
