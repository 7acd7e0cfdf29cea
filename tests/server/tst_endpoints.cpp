/*
 * Checks that the application version selects the servers: an odd second element leads to the test
 * hosts, everything else in the table to the production ones. The hosts are set once for the
 * class. Each row then changes the version within the same process, so neither function may hold
 * on to an earlier answer.
 */
#include "core/Deployment.h"
#include "server/Endpoints.h"
#include "tests/support/TestMain.h"

class EndpointsTest : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase()
    {
        // Four different names, so a mix-up between websocket and SIP or between production and
        // test shows in the result.
        Deployment hosts;
        hosts.websocketProduction = QStringLiteral("ws.prod.example");
        hosts.websocketTest = QStringLiteral("ws.test.example");
        hosts.sipProduction = QStringLiteral("sip.prod.example");
        hosts.sipTest = QStringLiteral("sip.test.example");
        setDeployment(hosts);
    }

    void selectionByVersion_data()
    {
        QTest::addColumn<QString>("version");
        QTest::addColumn<QString>("url");
        QTest::addColumn<QString>("sip");
        QTest::newRow("this build") << "2.24"
                                    << "wss://ws.prod.example:443"
                                    << "sip.prod.example";
        QTest::newRow("odd second element") << "2.25"
                                            << "wss://ws.test.example:9444"
                                            << "sip.test.example";
        QTest::newRow("zero is even") << "3.0"
                                      << "wss://ws.prod.example:443"
                                      << "sip.prod.example";
        // An element that is not a number counts as production, like an even one.
        QTest::newRow("not a number") << "2.x"
                                      << "wss://ws.prod.example:443"
                                      << "sip.prod.example";
        QTest::newRow("no second element") << "7"
                                           << "wss://ws.prod.example:443"
                                           << "sip.prod.example";
        // The empty element keeps its place. If it were dropped, the 5 would come second and
        // select the test hosts.
        QTest::newRow("empty second element") << "2..5"
                                              << "wss://ws.prod.example:443"
                                              << "sip.prod.example";
        // 31 is odd and 4 is even, so this row shows that the second element decides and not the
        // last.
        QTest::newRow("three elements") << "2.31.4"
                                        << "wss://ws.test.example:9444"
                                        << "sip.test.example";
    }

    void selectionByVersion()
    {
        QFETCH(QString, version);
        QFETCH(QString, url);
        QFETCH(QString, sip);
        QCoreApplication::setApplicationVersion(version);
        QCOMPARE(webSocketUrl(), url);
        QCOMPARE(sipDomain(), sip);
    }
};

DOMIVOX_TEST_MAIN(EndpointsTest, QCoreApplication)
#include "tst_endpoints.moc"
