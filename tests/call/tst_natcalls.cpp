// Calls across two NAT routers, the PC's (this namespace) and the building's,
// through the operator's registrar and proxy: with its media relay, picture and
// sound pass both ways and the door opens, with our panel and with baresip,
// through cone and symmetric NATs; without it nothing passes and the call
// window says so. A panel with a public address, called directly, reaches the
// PC only if it latches; a PC with a public address reaches a panel behind its
// router because the client latches. The counts of media packets at each end
// are the proof.

#include "call/CallCodes.h"
#include "call/Mainappli.h"
#include "call/MediaWatch.h"
#include "call/VideoPictureWidget.h"
#include "tests/call/EngineRun.h"
#include "tests/call/LogCapture.h"
#include "tests/call/NatShape.h"
#include "tests/support/DoorPanelProcess.h"
#include "tests/support/IndependentPanel.h"
#include "tests/support/PanelNamespace.h"
#include "tests/support/PictureCheck.h"
#include "tests/support/TestMain.h"

#include <QApplication>
#include <QLabel>
#include <QPointer>
#include <QPushButton>

#include <memory>

namespace {
constexpr int CallTimeoutMs = 15000;
// Half a second of picture and sound at least, each way.
constexpr qint64 MediaPackets = 25;

enum class Panel {
    Ours,
    Baresip
};

QLabel *noticeOf(Mainappli *window)
{
    return window->findChild<QLabel *>(QStringLiteral("mediaNotice"));
}
} // namespace

Q_DECLARE_METATYPE(Panel)
Q_DECLARE_METATYPE(NatShape::Nat)

class NatCallsTest : public QObject
{
    Q_OBJECT

    NatShape m_shape{QStringLiteral("dvxn")};
    DoorPanelProcess m_ours;
    IndependentPanel m_baresip;
    Panel m_panel = Panel::Ours;

    // The panel's test picture in the window, and at least MediaPackets at both ends.
    bool mediaBothWays(Mainappli *window)
    {
        QPointer<VideoPictureWidget> video = window->findChild<VideoPictureWidget *>(QStringLiteral("openGLWidget"));
        // The window goes if the call ends (the library's time-out without media).
        return QTest::qWaitFor([&] { return !video || showsPanelsPicture(video->grab().toImage()); }, PictureTimeoutMs)
               && video
               && QTest::qWaitFor(
                   [&] {
                       return m_shape.pcCounts().received >= MediaPackets
                              && m_shape.panelCounts().received >= MediaPackets;
                   },
                   CallTimeoutMs);
    }

    bool startPanel(Panel panel)
    {
        m_panel = panel;
        if (panel == Panel::Ours)
            return m_ours.start(NatShape::doorPanelOptions(), m_shape.panelNamespace())
                   && m_ours.waitForLine(QStringLiteral("REGISTERED"));
        return m_baresip.startRegistered(m_shape.panelNamespace(), IndependentPanel::Codec::Vp8,
                                         NatShape::operatorAddress(), NatShape::panelPassword());
    }

    QString panelOutput() { return m_panel == Panel::Ours ? m_ours.output() : m_baresip.output(); }

    bool panelGot(const QString &message)
    {
        if (m_panel == Panel::Ours)
            return m_ours.waitForLine(QStringLiteral("MESSAGE ") + message, 0, CallTimeoutMs);
        return QTest::qWaitFor([&] { return m_baresip.messages().contains(message); }, CallTimeoutMs);
    }

    bool showsPanelsPicture(const QImage &shot)
    {
        return m_panel == Panel::Ours ? showsAPicture(shot) : showsColourBars(shot);
    }

    QString failure(const QString &what)
    {
        const NatShape::Counts pc = m_shape.pcCounts();
        const NatShape::Counts panel = m_shape.panelCounts();
        return QStringLiteral("%1 (PC received %2 sent %3, panel received %4 sent %5)\n%6\n--- panel\n%7")
            .arg(what)
            .arg(pc.received)
            .arg(pc.sent)
            .arg(panel.received)
            .arg(panel.sent)
            .arg(m_shape.output(), panelOutput());
    }

    static bool waitForStreams(QSignalSpy &states)
    {
        return QTest::qWaitFor([&] { return states.contains({int(STATE_STREAMS_RUNNING)}); }, CallTimeoutMs);
    }

    static bool hangUp(QPointer<Mainappli> &window)
    {
        if (!window)
            return true;
        window->findChild<QPushButton *>(QStringLiteral("B_RACCROCHE"))->click();
        return QTest::qWaitFor([&] { return window.isNull(); }, CallTimeoutMs);
    }

private slots:
    void initTestCase()
    {
        if (!PanelNamespace::canCreate())
            QSKIP("the NAT routers and the operator's host are network namespaces: run as root");
        prepareCallTests();
    }

    void cleanup()
    {
        // A call left by a failed row would count in the next row's packets.
        // Listed first: a window going takes its keypad, another top-level widget, along.
        QList<QPointer<Mainappli>> windows;
        for (QWidget *widget : QApplication::topLevelWidgets())
            if (auto *window = qobject_cast<Mainappli *>(widget))
                windows.append(window);
        for (const QPointer<Mainappli> &window : windows) {
            if (window)
                window->close();
            QTRY_VERIFY_WITH_TIMEOUT(window.isNull(), CallTimeoutMs);
        }
        m_ours.stop();
        m_baresip.stop();
    }

    void relay_mediaBothWays_doorOpens_data()
    {
        QTest::addColumn<Panel>("panel");
        QTest::addColumn<NatShape::Nat>("nat");
        QTest::newRow("our panel, cone NATs") << Panel::Ours << NatShape::Nat::Cone;
        QTest::newRow("our panel, symmetric NATs") << Panel::Ours << NatShape::Nat::Symmetric;
        QTest::newRow("baresip, cone NATs") << Panel::Baresip << NatShape::Nat::Cone;
        QTest::newRow("baresip, symmetric NATs") << Panel::Baresip << NatShape::Nat::Symmetric;
    }

    void relay_mediaBothWays_doorOpens()
    {
        QFETCH(Panel, panel);
        QFETCH(NatShape::Nat, nat);
        QVERIFY2(m_shape.up(nat, true), qPrintable(m_shape.output()));
        QVERIFY2(startPanel(panel), qPrintable(failure(QStringLiteral("the panel did not register"))));

        QPointer<Mainappli> window = new Mainappli;
        window->show();
        QSignalSpy states(window.data(), &Mainappli::state);
        window->startCall(NatShape::panelUri(), 1, QStringLiteral("1234"), NatShape::operatorAddress());
        QVERIFY2(waitForStreams(states), qPrintable(failure(QStringLiteral("no established call"))));
        QVERIFY2(mediaBothWays(window), qPrintable(failure(QStringLiteral("no picture or too few media packets"))));
        qInfo().noquote() << failure(QStringLiteral("media passed")).section(QLatin1Char('\n'), 0, 0);
        window->findChild<MediaWatch *>(QStringLiteral("mediaWatch"))->noMediaTimeout();
        QVERIFY(noticeOf(window)->isHidden());

        window->findChild<QPushButton *>(QStringLiteral("B_OFF"))->click();
        QVERIFY2(panelGot(QStringLiteral("opendoor:1234")), qPrintable(failure(QStringLiteral("no door message"))));
        QVERIFY(hangUp(window));
    }

    void publicPanel_mediaBothWaysOnlyWhenItLatches_data()
    {
        QTest::addColumn<Panel>("panel");
        QTest::addColumn<bool>("latch");
        QTest::newRow("our panel, latching") << Panel::Ours << true;
        QTest::newRow("our panel, not latching") << Panel::Ours << false;
    }

    // What the PC sends reaches the panel; the panel answers to where it came from
    // (the home router) only when it latches, else to the PC's private address.
    void publicPanel_mediaBothWaysOnlyWhenItLatches()
    {
        QFETCH(Panel, panel);
        QFETCH(bool, latch);
        QVERIFY2(m_shape.up(NatShape::Nat::PublicPanel, false), qPrintable(m_shape.output()));
        m_panel = panel;
        QVERIFY2(m_ours.start(latch ? QStringList{QStringLiteral("--latch")} : QStringList(), m_shape.panelNamespace()),
                 qPrintable(m_ours.output()));

        QPointer<Mainappli> window = new Mainappli;
        window->show();
        QSignalSpy states(window.data(), &Mainappli::state);
        window->startCall(NatShape::publicPanelUri(), 1, QStringLiteral("1234"), QString());
        QVERIFY2(waitForStreams(states), qPrintable(failure(QStringLiteral("no established call"))));
        if (latch) {
            QVERIFY2(mediaBothWays(window), qPrintable(failure(QStringLiteral("no picture or too few media packets"))));
        } else {
            QVERIFY2(QTest::qWaitFor([&] { return m_shape.panelCounts().received >= MediaPackets; }, CallTimeoutMs),
                     qPrintable(failure(QStringLiteral("the PC's media do not reach the panel"))));
            QCOMPARE(m_shape.pcCounts().received, 0);
        }
        qInfo().noquote() << failure(QStringLiteral("media")).section(QLatin1Char('\n'), 0, 0);
        window->findChild<MediaWatch *>(QStringLiteral("mediaWatch"))->noMediaTimeout();
        QCOMPARE(noticeOf(window)->isVisible(), !latch);
        QVERIFY(hangUp(window));
    }

    // The PC public, the panel behind its router and no relay: the panel's media
    // comes from its router's address, which its answer does not name. The media
    // guard drops it (whoever is not the panel may send anything to the call's
    // ports), so the client never latches onto it and the panel hears nothing:
    // such a panel needs a media relay, as any behind NAT.
    void publicPc_panelBehindNat_mediaFromAnUnnamedAddressDropped()
    {
        QVERIFY2(m_shape.up(NatShape::Nat::PublicPc, false), qPrintable(m_shape.output()));
        QVERIFY2(startPanel(Panel::Ours), qPrintable(failure(QStringLiteral("the panel did not register"))));
        DebugCapture debug;
        QPointer<Mainappli> window = new Mainappli;
        window->show();
        QSignalSpy states(window.data(), &Mainappli::state);
        window->startCall(NatShape::panelUri(), 1, QStringLiteral("1234"), NatShape::operatorAddress());
        QVERIFY2(waitForStreams(states), qPrintable(failure(QStringLiteral("no established call"))));
        QVERIFY2(QTest::qWaitFor([&] { return m_shape.pcCounts().received >= MediaPackets; }, CallTimeoutMs),
                 qPrintable(failure(QStringLiteral("the panel's media does not reach the PC"))));
        QVERIFY2(debug.contains(QStringLiteral("dropped: the answer named")),
                 qPrintable(failure(QStringLiteral("the media was not dropped"))));
        QCOMPARE(m_shape.panelCounts().received, 0);
        QVERIFY(hangUp(window));
    }

    void noRelay_nothingPasses_windowSaysSo_data()
    {
        QTest::addColumn<Panel>("panel");
        QTest::newRow("our panel") << Panel::Ours;
        QTest::newRow("baresip") << Panel::Baresip;
    }

    // A proxy that does not relay media: each side sends to the other's private
    // address, which no router here reaches.
    void noRelay_nothingPasses_windowSaysSo()
    {
        QFETCH(Panel, panel);
        QVERIFY2(m_shape.up(NatShape::Nat::Cone, false), qPrintable(m_shape.output()));
        QVERIFY2(startPanel(panel), qPrintable(failure(QStringLiteral("the panel did not register"))));

        DebugCapture debug;
        QPointer<Mainappli> window = new Mainappli;
        window->show();
        QSignalSpy states(window.data(), &Mainappli::state);
        QSignalSpy noMedia(window.data(), &Mainappli::noMedia);
        window->startCall(NatShape::panelUri(), 1, QStringLiteral("1234"), NatShape::operatorAddress());
        QVERIFY2(waitForStreams(states), qPrintable(failure(QStringLiteral("no established call"))));
        // The panel sends all the while, and nothing of it comes.
        QVERIFY2(QTest::qWaitFor([&] { return m_shape.panelCounts().sent >= MediaPackets; }, CallTimeoutMs),
                 qPrintable(failure(QStringLiteral("the panel sends nothing"))));
        QVERIFY(debug.contains(QStringLiteral("Media of the call:")));
        QCOMPARE(m_shape.pcCounts().received, 0);
        QCOMPARE(m_shape.panelCounts().received, 0);

        window->findChild<MediaWatch *>(QStringLiteral("mediaWatch"))->noMediaTimeout();
        QCOMPARE(noMedia.count(), 1);
        QVERIFY(noticeOf(window)->isVisible());
        QVERIFY(noticeOf(window)->text().startsWith(QStringLiteral("Le visiteur ne peut être ni vu ni entendu")));
        // Signalling still passes: the door opens on the resident's word.
        window->findChild<QPushButton *>(QStringLiteral("B_OFF"))->click();
        QVERIFY2(panelGot(QStringLiteral("opendoor:1234")), qPrintable(failure(QStringLiteral("no door message"))));
        QVERIFY(hangUp(window));
    }
};

DOMIVOX_TEST_MAIN(NatCallsTest, QApplication)
#include "tst_natcalls.moc"
