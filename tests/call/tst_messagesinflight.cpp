// The engine's watch over its chat messages, fed with real messages of a core
// of the test's own: to the door-panel emulator in a network namespace, to a
// peer that refuses them and to one that takes them and never answers.
// Time is handed in, so no test waits for the watch to end.

#include "call/MessagesInFlight.h"
#include "tests/call/EngineRun.h"
#include "tests/support/DoorPanelProcess.h"
#include "tests/support/PanelNamespace.h"
#include "tests/support/TestMain.h"

#include <QDeadlineTimer>
#include <QNetworkDatagram>
#include <QTemporaryDir>
#include <QUdpSocket>

#include <linphone/core.h>

#include <unistd.h>

namespace {
using Clock = MessagesInFlight::Clock;
constexpr int TimeoutMs = 10000;
constexpr int IterateMs = 10;
constexpr auto Watch = std::chrono::milliseconds(TLinphone::InFlightWatchMs);
constexpr int RefusedStatus = 488;
constexpr int RefusingNet = 77;
constexpr int SilentNet = 78;
// A chat room sends to this port whatever port its peer's address names.
constexpr quint16 SipPort = 5060;

using Outcomes = std::vector<MessagesInFlight::Outcome>;

// As id:delivered, so that a failed comparison shows them.
QStringList texts(const Outcomes &outcomes)
{
    QStringList list;
    for (const MessagesInFlight::Outcome &outcome : outcomes)
        list << QStringLiteral("%1:%2").arg(outcome.id).arg(outcome.delivered);
    return list;
}

// A SIP peer on a loopback address of this process's own (so that parallel runs
// keep apart): it answers each request with status, or never when status is 0,
// and keeps all it received.
class LoopbackPeer
{
public:
    LoopbackPeer(int net, int status)
        : m_address(QStringLiteral("127.%1.%2.%3").arg(net).arg((getpid() >> 8) & 0xff).arg(getpid() & 0xff))
        , m_status(status)
    {
    }

    bool bind() { return m_socket.bind(QHostAddress(m_address), SipPort); }
    QString uri() const { return QStringLiteral("sip:nobody@") + m_address; }
    QByteArray received() const { return m_received; }

    void serve()
    {
        while (m_socket.hasPendingDatagrams()) {
            const QNetworkDatagram request = m_socket.receiveDatagram();
            m_received += request.data();
            if (m_status)
                m_socket.writeDatagram(request.makeReply(answer(request.data())));
        }
    }

private:
    // The answer carries the request's transaction and dialog headers back.
    QByteArray answer(const QByteArray &request) const
    {
        QByteArray reply = "SIP/2.0 " + QByteArray::number(m_status) + " Refused\r\n";
        for (const QByteArray &line : request.split('\n')) {
            if (line.trimmed().isEmpty())
                break; // the body follows
            const QByteArray name = line.left(line.indexOf(':')).trimmed().toLower();
            if (name == "via" || name == "from" || name == "call-id" || name == "cseq")
                reply += line.trimmed() + "\r\n";
            else if (name == "to")
                reply += line.trimmed() + ";tag=refusing\r\n";
        }
        return reply + "Content-Length: 0\r\n\r\n";
    }

    const QString m_address;
    const int m_status;
    QUdpSocket m_socket;
    QByteArray m_received;
};
} // namespace

class MessagesInFlightTest : public QObject
{
    Q_OBJECT

    PanelNamespace m_namespace{QStringLiteral("dvxf")};
    DoorPanelProcess m_panel;
    QTemporaryDir m_dataDir;
    LinphoneCore *m_core = nullptr;

    // A text message to peer in a chat room of its own, sent; the caller unrefs it.
    LinphoneChatMessage *send(const QString &peer, const QByteArray &text)
    {
        LinphoneChatRoomParams *params = linphone_core_create_default_chat_room_params(m_core);
        linphone_chat_room_params_set_backend(params, LinphoneChatRoomBackendBasic);
        linphone_chat_room_params_enable_group(params, FALSE);
        LinphoneAddress *address = linphone_core_create_address(m_core, peer.toUtf8().constData());
        bctbx_list_t *participants = bctbx_list_append(nullptr, address);
        LinphoneChatRoom *room = linphone_core_create_chat_room_6(m_core, params, nullptr, participants);
        bctbx_list_free(participants);
        linphone_address_unref(address);
        linphone_chat_room_params_unref(params);
        if (!room)
            return nullptr;
        LinphoneChatMessage *message = linphone_chat_room_create_message_from_utf8(room, text.constData());
        linphone_chat_message_send(message);
        linphone_chat_room_unref(room);
        return message;
    }

    // Iterates the core (and serves this thread's sockets) until done or the time-out.
    template<typename Done>
    bool iterateUntil(Done done)
    {
        const QDeadlineTimer deadline(TimeoutMs);
        while (!done()) {
            if (deadline.hasExpired())
                return false;
            linphone_core_iterate(m_core);
            QCoreApplication::processEvents();
            QThread::msleep(IterateMs);
        }
        return true;
    }

private slots:
    void initTestCase()
    {
        if (!PanelNamespace::canCreate())
            QSKIP("the door panel needs a network namespace: run as root");
        prepareCallTests();
        QVERIFY2(m_namespace.up(), qPrintable(m_namespace.errorText()));
        QVERIFY2(m_panel.start({}, m_namespace.name()), qPrintable(m_panel.output()));

        QVERIFY(m_dataDir.isValid());
        LinphoneFactory *factory = linphone_factory_get();
        const QByteArray folder = QFile::encodeName(m_dataDir.path() + QLatin1Char('/'));
        linphone_factory_set_data_dir(factory, folder.constData());
        linphone_factory_set_config_dir(factory, folder.constData());
        m_core = linphone_factory_create_core_3(factory, nullptr, nullptr, nullptr);
        QVERIFY(m_core);
        LinphoneTransports *transports = linphone_factory_create_transports(factory);
        linphone_transports_set_udp_port(transports, LC_SIP_TRANSPORT_RANDOM);
        linphone_transports_set_tcp_port(transports, LC_SIP_TRANSPORT_RANDOM);
        linphone_core_set_transports(m_core, transports);
        linphone_transports_unref(transports);
        QCOMPARE(linphone_core_start(m_core), 0);
    }

    void cleanupTestCase()
    {
        if (!m_core)
            return;
        linphone_core_stop(m_core);
        linphone_core_unref(m_core);
    }

    void answered_letGoBeforeTheWatchEnds_data()
    {
        QTest::addColumn<bool>("toPanel");
        QTest::addColumn<int>("answer");

        QTest::newRow("delivered to the panel") << true << int(LinphoneChatMessageStateDelivered);
        QTest::newRow("refused by the peer") << false << int(LinphoneChatMessageStateNotDelivered);
    }

    void answered_letGoBeforeTheWatchEnds()
    {
        QFETCH(bool, toPanel);
        QFETCH(int, answer);
        const int from = m_panel.lines().size();
        LoopbackPeer refusing(RefusingNet, RefusedStatus);
        if (!toPanel)
            QVERIFY(refusing.bind());
        const QString peer = toPanel ? QStringLiteral("sip:panel@") + m_namespace.panelAddress() : refusing.uri();

        MessagesInFlight watch(Watch);
        const Clock::time_point sentAt = Clock::now();
        LinphoneChatMessage *message = send(peer, "opendoor:5");
        QVERIFY(message);
        watch.add(message, 5, sentAt);
        Outcomes outcomes = watch.prune(sentAt);
        QVERIFY(!watch.empty());

        // The watch's clock stands still: only the answer can let the message go.
        const bool letGo = iterateUntil([&] {
            refusing.serve();
            const Outcomes now = watch.prune(sentAt);
            outcomes.insert(outcomes.end(), now.begin(), now.end());
            return watch.empty();
        });
        const int state = linphone_chat_message_get_state(message);
        linphone_chat_message_unref(message);
        QVERIFY(letGo);
        QCOMPARE(state, answer);
        const bool delivered = answer == LinphoneChatMessageStateDelivered;
        QCOMPARE(texts(outcomes), QStringList{QStringLiteral("5:%1").arg(delivered)});
        if (toPanel)
            QVERIFY2(m_panel.waitForLine(QStringLiteral("MESSAGE opendoor:5"), from), qPrintable(m_panel.output()));
    }

    // A peer that takes the message and never answers holds it for the watch
    // and no longer, beside one answered at once; unanswered, it was not delivered.
    void unanswered_heldForTheWatchOnly()
    {
        LoopbackPeer silent(SilentNet, 0);
        QVERIFY(silent.bind());

        MessagesInFlight watch(Watch);
        const Clock::time_point sentAt = Clock::now();
        LinphoneChatMessage *unanswered = send(silent.uri(), "MUTE_OFF");
        LinphoneChatMessage *answered = send(QStringLiteral("sip:panel@") + m_namespace.panelAddress(), "hangup");
        QVERIFY(unanswered && answered);
        watch.add(unanswered, 1, sentAt);
        watch.add(answered, 2, sentAt);
        // The same, let go when the core goes.
        MessagesInFlight cleared(Watch);
        cleared.add(unanswered, 1, sentAt);
        cleared.add(answered, 2, sentAt);

        const bool arrived = iterateUntil([&] {
            silent.serve();
            return silent.received().contains("MUTE_OFF")
                   && linphone_chat_message_get_state(answered) == LinphoneChatMessageStateDelivered;
        });
        const int state = linphone_chat_message_get_state(unanswered);
        linphone_chat_message_unref(unanswered);
        linphone_chat_message_unref(answered);
        QVERIFY2(arrived, silent.received().constData());
        QCOMPARE(state, int(LinphoneChatMessageStateInProgress));
        QCOMPARE(texts(watch.prune(sentAt + Watch - std::chrono::milliseconds(1))), QStringList{"2:1"});
        QVERIFY(!watch.empty());

        QCOMPARE(texts(watch.prune(sentAt + Watch)), QStringList{"1:0"});
        QVERIFY(watch.empty());
        QCOMPARE(texts(cleared.clear()), QStringList({"1:0", "2:1"}));
        QVERIFY(cleared.empty());
    }
};

DOMIVOX_TEST_MAIN(MessagesInFlightTest, QCoreApplication)
#include "tst_messagesinflight.moc"
