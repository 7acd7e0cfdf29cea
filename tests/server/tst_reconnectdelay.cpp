#include "server/ReconnectDelay.h"
#include "tests/support/TestMain.h"

namespace {
// An attempt that failed before its link connected.
constexpr qint64 NeverConnected = -1;
} // namespace

class ReconnectDelayTest : public QObject
{
    Q_OBJECT

private slots:
    void pausesAfterLosses_data();
    void pausesAfterLosses();
};

void ReconnectDelayTest::pausesAfterLosses_data()
{
    QTest::addColumn<QVector<qint64>>("held");
    QTest::addColumn<QVector<int>>("pauses");

    // Three quick losses first, so that a return to the first pause shows.
    QTest::newRow("held 60 s: the first pause again")
        << QVector<qint64>{0, 500, 2000, 60000} << QVector<int>{1000, 2000, 4000, 1000};
    QTest::newRow("held 59.999 s: the pauses go on growing")
        << QVector<qint64>{0, 500, 2000, 59999} << QVector<int>{1000, 2000, 4000, 8000};
    QTest::newRow("held two hours, then lost at once again")
        << QVector<qint64>{7200000, 300} << QVector<int>{1000, 2000};
    QVector<qint64> flapping(12, 200);
    QTest::newRow("dropped after each login, twelve times")
        << flapping << QVector<int>{1000, 2000, 4000, 8000, 16000, 32000, 60000, 60000, 60000, 60000, 60000, 60000};
    // The attempts of a long outage never connect: nothing resets them.
    QVector<qint64> outage{7200000};
    outage += QVector<qint64>(30, NeverConnected);
    QVector<int> outagePauses{1000, 2000, 4000, 8000, 16000, 32000};
    outagePauses += QVector<int>(25, 60000);
    QTest::newRow("a long outage: doubling up to the minute, then a minute") << outage << outagePauses;
    QTest::newRow("held 60 s after a long outage") << QVector<qint64>{0,
                                                                      NeverConnected,
                                                                      NeverConnected,
                                                                      NeverConnected,
                                                                      NeverConnected,
                                                                      NeverConnected,
                                                                      NeverConnected,
                                                                      60000}
                                                   << QVector<int>{1000, 2000, 4000, 8000, 16000, 32000, 60000, 1000};
}

// Each link connects, holds for its time and is lost; the attempt after each loss
// comes after the pause given, on the same clock.
void ReconnectDelayTest::pausesAfterLosses()
{
    QFETCH(QVector<qint64>, held);
    QFETCH(QVector<int>, pauses);
    ReconnectDelay delay;
    qint64 now = 123456789;
    QVector<int> given;
    for (const qint64 h : held) {
        if (h != NeverConnected) {
            delay.linkConnected(now);
            now += h;
            delay.linkLost(now);
        }
        given << delay.next();
        now += given.last();
    }
    QCOMPARE(given, pauses);
}

DOMIVOX_TEST_MAIN(ReconnectDelayTest, QCoreApplication)
#include "tst_reconnectdelay.moc"
