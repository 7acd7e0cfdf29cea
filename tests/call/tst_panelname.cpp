// A door panel called by a host name that resolves to several addresses, a dead
// one first, as a building's DNS may give: what the SIP library does with the
// next address (the README says the same), and that the engine serves the next
// call afterwards. The name is the test's own, in a private /etc/hosts, which
// the library's resolver reads.

#include "call/CallCodes.h"
#include "tests/call/CallTestAccount.h"
#include "tests/call/EngineRun.h"
#include "tests/call/LogCapture.h"
#include "tests/call/PanelFixture.h"
#include "tests/support/IndependentPanel.h"
#include "tests/support/PrivateMounts.h"
#include "tests/support/TestMain.h"

#include <QProcess>

namespace {
constexpr char PanelName[] = "panel.test";
// Routed into the panel's namespace, which forwards nothing: packets to it vanish
// without a word, as to a panel switched off behind a router.
constexpr char SilentNet[] = "10.251.0.0/16";
constexpr char SilentAddress[] = "10.251.0.9";
// No route at all: the first send fails at once.
constexpr char UnreachableNet[] = "10.252.0.0/16";
constexpr char UnreachableAddress[] = "10.252.0.9";
// Far longer than the library takes to give up on a silent address (about 21 s).
constexpr int GiveUpMs = 45000;
} // namespace

class PanelNameTest : public QObject
{
    Q_OBJECT

    PanelFixture m_door{QStringLiteral("dvxn")};
    // A panel on another SIP stack, in a namespace of its own.
    PanelNamespace m_otherSpace{QStringLiteral("dvxo")};
    IndependentPanel m_other;
    QString m_hosts;

    bool route(const QStringList &arguments)
    {
        return QProcess::execute(QStringLiteral("ip"), QStringList{"route", "replace"} + arguments) == 0;
    }

private slots:
    void initTestCase()
    {
        if (!PanelNamespace::canCreate())
            QSKIP("the door panel needs a network namespace and a private /etc/hosts: run as root");
        QString error;
        // Before any thread: those made later share the private mounts.
        QVERIFY2(PrivateMounts::enter(&error), qPrintable(error));
        prepareCallTests();
        setCallTestDeployment();
        error = m_door.setUp({});
        QVERIFY2(error.isEmpty(), qPrintable(error));
        QVERIFY2(m_otherSpace.up() && m_otherSpace.removePanelAddresses(true), qPrintable(m_otherSpace.errorText()));
        QVERIFY2(m_other.start(m_otherSpace.name(), IndependentPanel::Codec::Vp8, IndependentPanel::Family::IPv4),
                 qPrintable(m_other.output()));
        QVERIFY(route({QLatin1String(SilentNet), "via", m_door.space.panelAddress()}));
        QVERIFY(route({"unreachable", QLatin1String(UnreachableNet)}));
        m_hosts = TestEnvironment::current().root() + QStringLiteral("/hosts");
        QFile hosts(m_hosts);
        QVERIFY(hosts.open(QIODevice::WriteOnly));
        hosts.close();
        QVERIFY2(PrivateMounts::bindOver(m_hosts, QStringLiteral("/etc/hosts"), &error), qPrintable(error));
    }

    void init()
    {
        clearActivityLog();
        storeAccount(QString(), false);
    }

    void deadAddressFirst_nextTriedOnlyIfTheFirstCannotBeSentTo_nextCallServed_data()
    {
        QTest::addColumn<bool>("independent");
        QTest::addColumn<QString>("first");
        QTest::addColumn<bool>("reached");
        for (const bool independent : {false, true}) {
            const char *panel = independent ? "independent panel, " : "our panel, ";
            QTest::addRow("%sthe panel first", panel) << independent << "panel" << true;
            QTest::addRow("%san address with no route first: the next one is tried", panel)
                << independent << UnreachableAddress << true;
            QTest::addRow("%sa silent address first: the call fails, the panel never tried", panel)
                << independent << SilentAddress << false;
        }
    }

    void deadAddressFirst_nextTriedOnlyIfTheFirstCannotBeSentTo_nextCallServed()
    {
        QFETCH(bool, independent);
        QFETCH(QString, first);
        QFETCH(bool, reached);
        const QString panel = independent ? m_otherSpace.panelAddress() : m_door.space.panelAddress();
        QFile hosts(m_hosts);
        QVERIFY(hosts.open(QIODevice::WriteOnly | QIODevice::Truncate));
        const QString other = first == QLatin1String("panel") ? QLatin1String(SilentAddress) : panel;
        hosts.write(QStringLiteral("%1 %3\n%2 %3\n")
                        .arg(first == QLatin1String("panel") ? panel : first, other, QLatin1String(PanelName))
                        .toUtf8());
        hosts.close();
        const int from = m_door.panel.lines().size();
        const int otherFrom = m_other.lines().size();

        EngineRun run;
        run.start(QStringLiteral("sip:panel@") + QLatin1String(PanelName));
        QTRY_VERIFY_WITH_TIMEOUT(run.states.contains(STATE_STREAMS_RUNNING) || run.states.contains(STATE_CALL_ERROR),
                                 GiveUpMs);
        QCOMPARE(run.states.contains(STATE_STREAMS_RUNNING), reached);
        // What each panel prints on an INVITE.
        const QStringList invited = independent
                                        ? m_other.lines().mid(otherFrom).filter(QStringLiteral("sipsess connect"))
                                        : m_door.panel.lines().mid(from).filter(QStringLiteral("INCOMING"));
        QCOMPARE(invited.isEmpty(), !reached);
        run.engine.stop();
        QVERIFY(run.waitForEnd());
        run.finish();

        // Whatever became of it, the next call reaches the panel.
        EngineRun next;
        next.start(QStringLiteral("sip:panel@") + panel);
        QVERIFY(next.waitForState(STATE_STREAMS_RUNNING));
        next.engine.stop();
        QVERIFY(next.waitForEnd());
        next.finish();
    }
};

DOMIVOX_TEST_MAIN(PanelNameTest, QCoreApplication)
#include "tst_panelname.moc"
