#include "ReconnectDelay.h"
#include "TestMain.h"

class ReconnectDelayTest : public QObject
{
    Q_OBJECT

private slots:
    // A server away for an hour: seconds at first, then a minute between attempts,
    // never more; once it has answered, the next outage starts short again.
    void pauses_doubleToAMinute_thenStay_resetStartsAgain()
    {
        ReconnectDelay delay;
        QList<int> pauses;
        for (int i = 0; i < 60; ++i)
            pauses << delay.next();
        QCOMPARE(pauses.mid(0, 8), (QList<int>{1000, 2000, 4000, 8000, 16000, 32000, 60000, 60000}));
        QVERIFY(std::all_of(pauses.cbegin() + 6, pauses.cend(), [](int p) { return p == 60000; }));
        delay.reset();
        QCOMPARE(delay.next(), 1000);
        QCOMPARE(delay.next(), 2000);
    }
};

DOMIVOX_TEST_MAIN(ReconnectDelayTest, QCoreApplication)
#include "tst_reconnectdelay.moc"
