#include "call/TLinphone.h"

#include "call/AnswerGuard.h"
#include "call/CallCodes.h"
#include "call/CallSoundDevices.h"
#include "call/CallStateEvent.h"
#include "call/MediaGuard.h"
#include "call/MediaRoute.h"
#include "call/PanelMessages.h"
#include "call/PictureBounds.h"
#include "call/SinkDisplayFilter.h"
#include "call/VideoFrameSink.h"
#include "core/ActivityLog.h"
#include "core/AudioDevices.h"
#include "core/CallFaultRestart.h"
#include "core/InstallLayout.h"
#include "core/LogCategories.h"
#include "core/SettingsKeys.h"
#include "core/SettingsReaders.h"
#include "core/SettingsStore.h"
#include "core/SipDataFolder.h"
#include "server/Endpoints.h"

#include <QDebug>
#include <QDir>
#include <QFile>
#include <QHostAddress>
#include <QHostInfo>
#include <QTemporaryDir>
#include <QUdpSocket>
#include <QtEndian>

#include <algorithm>
#include <chrono>
#include <cstdio>

namespace {
constexpr int SipDscp = 0x1A;
constexpr int AudioDscp = 0x2E;
constexpr int VideoDscp = 0;
// The library's setting for the address of the media (SDP and RTP sockets).
constexpr char MediaSection[] = "rtp";
constexpr char MediaAddressKey[] = "bind_address";
constexpr int RandomMediaPort = -1; // the library's "any free port"
// The library's latching: the media go back to where the panel's come from. A
// panel behind its router that names its private address is so reached.
constexpr char SymmetricKey[] = "symmetric";

// The factory's folders are process-wide: set them and create the core as one step.
std::mutex factoryLock;

// A UDP port that no socket of this host holds. The library's random port is the
// system's pick for a socket that may share its address, and the system may give
// such a socket a port that another one of the same kind holds: another engine of
// this host (seen: two engines on one port, one taking the other's datagrams). A
// socket that does not share is given a free port only.
int freeUdpPort()
{
    QUdpSocket probe;
    if (!probe.bind(QHostAddress::Any, 0, QAbstractSocket::DontShareAddress))
        return LC_SIP_TRANSPORT_RANDOM;
    return probe.localPort();
}

void setTransports(LinphoneCore *core, int udp, int tcp, int tls)
{
    LinphoneTransports *transports = linphone_factory_create_transports(linphone_factory_get());
    linphone_transports_set_udp_port(transports, udp);
    linphone_transports_set_tcp_port(transports, tcp);
    linphone_transports_set_dtls_port(transports, LC_SIP_TRANSPORT_DISABLED);
    linphone_transports_set_tls_port(transports, tls);
    linphone_core_set_transports(core, transports);
    linphone_transports_unref(transports);
}

// The text form of the first address of host, as it goes into a SIP URI;
// the host itself when the look-up gives nothing.
QString firstAddressOf(const QString &host)
{
    const QList<QHostAddress> addresses = QHostInfo::fromName(host).addresses();
    if (addresses.isEmpty())
        return host;
    const QHostAddress &first = addresses.first();
    if (first.protocol() == QAbstractSocket::IPv6Protocol)
        return QLatin1Char('[') + first.toString() + QLatin1Char(']');
    return first.toString();
}

// The address of a host given as an address or a name; null when a name gives none.
QHostAddress hostAddressOf(const QString &host)
{
    const QHostAddress literal(host);
    return literal.isNull() ? QHostInfo::fromName(host).addresses().value(0) : literal;
}

// After the first picture, so that a panel's camera has settled its exposure.
constexpr std::chrono::milliseconds StillDelay(1000);

quint64 packetsReceived(LinphoneCallStats *stats)
{
    if (!stats)
        return 0;
    const rtp_stats_t *rtp = linphone_call_stats_get_rtp_stats(stats);
    const quint64 packets = rtp ? rtp->packet_recv : 0;
    linphone_call_stats_unref(stats);
    return packets;
}

QString endpointText(const sockaddr_storage &address, int port)
{
    const QHostAddress host(reinterpret_cast<const sockaddr *>(&address));
    const QString text = host.protocol() == QAbstractSocket::IPv6Protocol
                             ? QLatin1Char('[') + host.toString() + QLatin1Char(']')
                             : host.toString();
    return text + QLatin1Char(':') + QString::number(port);
}

// "audio 10.0.0.1:40000 -> 10.0.0.2:7078": where a stream of the call receives, and where it sends.
QString streamAddresses(LinphoneCall *call, int streamIndex, const char *name)
{
    const RtpTransport *transport = linphone_call_get_meta_rtp_transport(call, streamIndex);
    const RtpSession *session = transport ? transport->session : nullptr;
    if (!session)
        return QLatin1String(name) + QLatin1String(" none");
    const OrtpStream &rtp = session->rtp.gs;
    const auto *remote = reinterpret_cast<const sockaddr *>(&rtp.rem_addr);
    const int remotePort = remote->sa_family == AF_INET6
                               ? qFromBigEndian(reinterpret_cast<const sockaddr_in6 *>(remote)->sin6_port)
                               : qFromBigEndian(reinterpret_cast<const sockaddr_in *>(remote)->sin_port);
    return QLatin1String(name) + QLatin1Char(' ') + endpointText(rtp.loc_addr, rtp_session_get_local_port(session))
           + QLatin1String(" -> ") + endpointText(rtp.rem_addr, remotePort);
}

QString mediaAddressesOf(LinphoneCall *call)
{
    char *panel = linphone_address_as_string(linphone_call_get_remote_address(call));
    const QString text = QLatin1String("panel ") + QString::fromUtf8(panel ? panel : "") + QLatin1String(", ")
                         + streamAddresses(call, 0, "audio") + QLatin1String(", ") + streamAddresses(call, 1, "video");
    bctbx_free(panel);
    return text;
}

QString maskedDoorCode(const QString &text)
{
    if (!text.startsWith(QLatin1String(OpenDoorPrefix)))
        return text;
    return QLatin1String(OpenDoorPrefix) + QLatin1String("****");
}
} // namespace

TLinphone::TLinphone(int pollIntervalMs, LogFrom logFrom)
    : settings(std::make_unique<SettingsStore>())
    , logHeld(logFrom == LogFrom::CallTarget)
    , pollInterval(pollIntervalMs)
{
    // QThread's own "finished" is the thread's last use of this object. Messages
    // still waiting are dropped there, under the lock that the destructor takes too:
    // whoever deletes the engine then sees all that the thread did, also to
    // ThreadSanitizer, which cannot see the lock inside QThread.
    connect(
        this, &QThread::finished, this,
        [this] {
            const std::lock_guard<std::mutex> locker(lock);
            pendingMessages.clear();
        },
        Qt::DirectConnection);
}

TLinphone::~TLinphone()
{
    if (isRunning())
        stop();
    // Also while the thread emits "finished" (isRunning() is already false then):
    // its handlers still use our members, which go once this body ends.
    wait();
    const std::lock_guard<std::mutex> locker(lock); // after the thread's last step ("finished")
}

void TLinphone::setVideoSink(std::shared_ptr<VideoFrameSink> sink)
{
    Q_ASSERT(onRequestThread());
    const std::lock_guard<std::mutex> locker(lock);
    videoSink = std::move(sink);
}

void TLinphone::setStillPath(const QString &path)
{
    const std::lock_guard<std::mutex> locker(lock);
    stillPath = path;
}

void TLinphone::setCallTarget(const QString &uri)
{
    Q_ASSERT(onRequestThread());
    const std::lock_guard<std::mutex> locker(lock);
    running = true;
    callTarget = uri;
    releaseHeldLogLocked();
    wakeLocked();
}

quint64 TLinphone::sendMessage(const QString &text, MessageLog log)
{
    Q_ASSERT(onRequestThread());
    qCDebug(lcCall).noquote() << "sendMessage" << (log == MessageLog::HideDoorCode ? maskedDoorCode(text) : text);
    const std::lock_guard<std::mutex> locker(lock);
    pendingMessages.append({++lastMessageId, text.toUtf8()});
    wakeLocked();
    return lastMessageId;
}

void TLinphone::setPictureLive(bool live)
{
    pictureLive = live;
}

void TLinphone::stop()
{
    Q_ASSERT(onRequestThread() || QThread::currentThread() == this);
    log(QStringLiteral("Linphone Stop"));
    running = false;
    const std::lock_guard<std::mutex> locker(lock);
    wakeLocked();
}

void TLinphone::log(const QString &line)
{
    const std::lock_guard<std::mutex> locker(lock);
    if (logHeld)
        heldLog.append(line);
    else
        writeActivityLog(line);
}

void TLinphone::releaseHeldLogLocked()
{
    if (!logHeld)
        return;
    logHeld = false;
    for (const QString &line : qAsConst(heldLog))
        writeActivityLog(line);
    heldLog.clear();
}

QString TLinphone::target()
{
    const std::lock_guard<std::mutex> locker(lock);
    return callTarget;
}

std::shared_ptr<VideoFrameSink> TLinphone::sink()
{
    const std::lock_guard<std::mutex> locker(lock);
    return videoSink;
}

void TLinphone::run()
{
    // A fault of the libraries from here on brings the program back.
    const CallFaultRestart::EngineRunning engineRunning;
    log(QStringLiteral("Run Linphone"));
    // Private and removed with the core: the library keeps the chat messages
    // (door codes) and the call history there.
    QTemporaryDir dataDir(QDir::tempPath() + QLatin1Char('/') + QLatin1String(SipDataFolderPrefix)
                          + QLatin1String("XXXXXX"));
    if (!dataDir.isValid() || !createCore(QFile::encodeName(dataDir.path() + QLatin1Char('/')))) {
        log(QStringLiteral("Linphone Core not created"));
        emit end(CALL_END_NO_ENGINE);
        return;
    }
    configureCore();
    if (settings->value(SettingsKey::Auth).toBool())
        registerAccount();

    const QString calledTarget = waitForTarget();
    LinphoneCall *call = calledTarget.isEmpty() ? nullptr : placeCall(calledTarget);
    if (call)
        runCallLoop(linphone_call_get_chat_room(call));
    tearDown(call);
    emit end(CALL_END_STOPPED);
}

bool TLinphone::createCore(const QByteArray &dataDir)
{
    const std::lock_guard<std::mutex> locker(factoryLock);
    LinphoneFactory *factory = linphone_factory_get();
    linphone_factory_set_data_dir(factory, dataDir.constData());
    linphone_factory_set_config_dir(factory, dataDir.constData());
    core = linphone_factory_create_core_3(factory, nullptr, nullptr, nullptr);
    if (!core)
        return false;

    guardOfferAnswer(linphone_core_get_ms_factory(core));

    // Callbacks per core, each reaching its own engine.
    LinphoneCoreCbs *cbs = linphone_factory_create_core_cbs(factory);
    linphone_core_cbs_set_call_state_changed(cbs, &TLinphone::onCallStateChanged);
    linphone_core_cbs_set_user_data(cbs, this);
    linphone_core_add_callbacks(core, cbs);
    linphone_core_cbs_unref(cbs);

    // Ports of the system's choosing: on 5060, the library's default, two
    // engines of one host (a call and the test call) take each other's datagrams.
    setTransports(core, freeUdpPort(), LC_SIP_TRANSPORT_RANDOM, LC_SIP_TRANSPORT_DISABLED);
    // Our own display on every platform (under the factory lock: registering
    // marks the shared description enabled).
    registerSinkDisplayFilter(linphone_core_get_ms_factory(core));
    linphone_core_set_video_display_filter(core, SinkDisplayFilterName);
    linphone_core_set_ssl_config(core, sipTls.libraryConfig());
    if (linphone_core_start(core) != 0) {
        linphone_core_unref(core);
        core = nullptr;
        return false;
    }
    return true;
}

void TLinphone::configureCore()
{
    // Media ports of the system's choosing too: on the library's fixed 7078 and
    // 9078 two engines of one host (a call and the test call, or other programs)
    // share the sockets and one gets the other's picture and sound.
    linphone_core_set_audio_port(core, RandomMediaPort);
    linphone_core_set_video_port(core, RandomMediaPort);
    linphone_config_set_int(linphone_core_get_config(core), MediaSection, SymmetricKey, 1);
    linphone_core_set_sip_dscp(core, SipDscp);
    linphone_core_set_audio_dscp(core, AudioDscp);
    linphone_core_set_video_dscp(core, VideoDscp);
    PictureBounds::offerShownSize(core);
    applySoundDevices();
    log(QStringLiteral("Linphone run - core Setted"));
}

void TLinphone::applySoundDevices()
{
    const CallSoundDevices devices = CallSoundDevices::choose(settings->value(SettingsKey::SpeakerDevice).toString(),
                                                              settings->value(SettingsKey::MicrophoneDevice).toString(),
                                                              AudioDevices::current(), librarySoundDevices(core));
    for (const QString &note : devices.notes)
        log(note);
    if (!devices.playback.isEmpty())
        linphone_core_set_playback_device(core, devices.playback.toUtf8().constData());
    if (!devices.capture.isEmpty())
        linphone_core_set_capture_device(core, devices.capture.toUtf8().constData());
    const int volume = callVolume();
    linphone_core_set_playback_gain_db(core, playbackGainDb(volume));
    const char *playback = linphone_core_get_playback_device(core);
    const char *capture = linphone_core_get_capture_device(core);
    qCDebug(lcCall).noquote().nospace() << "Sound: speaker \"" << QString::fromUtf8(playback ? playback : "")
                                        << "\", microphone \"" << QString::fromUtf8(capture ? capture : "")
                                        << "\", call volume " << volume;
}

void TLinphone::registerAccount()
{
    LinphoneProxyConfig *proxy = createProxyConfig();
    bool registered = false;
    if (proxy) {
        waitForRegistration(proxy);
        registered = linphone_proxy_config_get_state(proxy) == LinphoneRegistrationOk;
        linphone_proxy_config_unref(proxy);
    }
    const QString result = registered ? QStringLiteral("Registration OK") : QStringLiteral("Registration KO");
    qCDebug(lcCall).noquote() << result;
    log(result);
}

LinphoneProxyConfig *TLinphone::createProxyConfig()
{
    const QString user = sipUserName();
    qCDebug(lcCall).noquote() << "identifiant " + user;
    const QString domain = sipDomain();
    const QString host = firstAddressOf(domain);
    qCDebug(lcCall).noquote() << host;
    qCDebug(lcCall).noquote() << "identity" << QStringLiteral("sip:%1@%2").arg(user, host);

    linphone_core_verify_server_certificates(core, TRUE);
    linphone_core_verify_server_cn(core, TRUE);
    linphone_core_set_root_ca(core, QFile::encodeName(InstallLayout::current().sipRootCaFile()));

    // The user part is set on its own so that the library escapes what the
    // telephone number may hold (blanks, '@').
    LinphoneAddress *identity = linphone_core_create_address(core, (QLatin1String("sip:") + host).toUtf8());
    if (!identity)
        return nullptr;
    linphone_address_set_username(identity, user.toUtf8());

    LinphoneAuthInfo *credentials = linphone_auth_info_new(linphone_address_get_username(identity), nullptr,
                                                           sipPassword().toUtf8(), nullptr, nullptr, nullptr);
    linphone_core_add_auth_info(core, credentials);
    linphone_auth_info_unref(credentials);

    LinphoneProxyConfig *proxy = linphone_core_create_proxy_config(core);
    linphone_proxy_config_set_identity_address(proxy, identity);
    // With a bare host name the library registers over UDP on port 5060 and
    // never checks a certificate: ask for TLS.
    linphone_proxy_config_set_server_addr(proxy,
                                          (QLatin1String("sip:") + domain + QLatin1String(";transport=tls")).toUtf8());
    linphone_proxy_config_enable_register(proxy, TRUE);
    linphone_address_unref(identity);

    setTransports(core, LC_SIP_TRANSPORT_DONTBIND, LC_SIP_TRANSPORT_DISABLED, LC_SIP_TRANSPORT_RANDOM);
    // The library refuses a default proxy that it does not hold yet.
    linphone_core_add_proxy_config(core, proxy);
    linphone_core_set_default_proxy_config(core, proxy);
    log(QStringLiteral("Linphone run core configured"));
    return proxy;
}

void TLinphone::waitForRegistration(LinphoneProxyConfig *proxy)
{
    for (;;) {
        const LinphoneRegistrationState registration = linphone_proxy_config_get_state(proxy);
        if (registration == LinphoneRegistrationOk || registration == LinphoneRegistrationFailed || !running)
            return;
        iterateOnce();
    }
}

QString TLinphone::waitForTarget()
{
    log(QStringLiteral("Linphone Core run call: iterations"));
    reportListeningPorts();
    while (running && target().isEmpty())
        iterateOnce();
    // Stopped while registering or waiting: no call, even with a target.
    return running ? target() : QString();
}

LinphoneCall *TLinphone::placeCall(const QString &calledTarget)
{
    const QByteArray address = calledTarget.toUtf8();
    const QString calledHost = placeMediaTowards(address);
    inviting = true;
    LinphoneCall *call = linphone_core_invite(core, address.constData());
    inviting = false;
    ownCall = call;
    if (!call) {
        std::printf("Could not place call to %s\n", address.constData());
        std::fflush(stdout);
        return nullptr;
    }
    // The engine holds the sink until the core is gone, so the address stays valid for the filter.
    if (const std::shared_ptr<VideoFrameSink> pictures = sink())
        linphone_call_set_native_video_window_id(call, pictures.get());
    if (guardCallMedia(call, hostAddressOf(calledHost)) == 0)
        qCDebug(lcCall) << "No media guard: the call has no streams yet";
    watchFirstVideoFrame(call);
    qCDebug(lcCall).noquote().nospace() << "Call to " << calledTarget << " is in progress...";
    linphone_call_ref(call);
    linphone_core_enable_video_capture(core, FALSE);
    linphone_core_enable_video_display(core, TRUE);
    linphone_core_enable_mic(core, FALSE);
    return call;
}

// Asked before the media starts, so that the next frame decoded is the first.
void TLinphone::watchFirstVideoFrame(LinphoneCall *call)
{
    LinphoneCallCbs *cbs = linphone_factory_create_call_cbs(linphone_factory_get());
    linphone_call_cbs_set_next_video_frame_decoded(cbs, &TLinphone::onFirstVideoFrame);
    linphone_call_cbs_set_snapshot_taken(cbs, &TLinphone::onSnapshotTaken);
    linphone_call_cbs_set_user_data(cbs, this);
    linphone_call_add_callbacks(call, cbs);
    linphone_call_cbs_unref(cbs);
    linphone_call_request_notify_next_video_frame_decoded(call);
}

// When the panel's picture can first be shown: a mark in the debug output.
void TLinphone::onFirstVideoFrame(LinphoneCall *call)
{
    qCDebug(lcCall) << "First video frame decoded";
    auto *engine = static_cast<TLinphone *>(linphone_call_cbs_get_user_data(linphone_call_get_current_callbacks(call)));
    engine->stillDue = std::chrono::steady_clock::now() + StillDelay;
}

void TLinphone::onSnapshotTaken(LinphoneCall *call, const char *filePath)
{
    auto *engine = static_cast<TLinphone *>(linphone_call_cbs_get_user_data(linphone_call_get_current_callbacks(call)));
    const QString path = QString::fromLocal8Bit(filePath);
    // Written at the size the panel sent, which may be any.
    if (!PictureBounds::limitStillWidth(path))
        qCDebug(lcCall) << "The still cannot be read back";
    emit engine->stillTaken(path);
}

void TLinphone::takeStillWhenDue(LinphoneCall *call)
{
    if (!stillDue || !pictureLive || std::chrono::steady_clock::now() < *stillDue)
        return;
    stillDue.reset();
    QString path;
    {
        const std::lock_guard<std::mutex> locker(lock);
        path = stillPath;
    }
    if (path.isEmpty() || !call)
        return;
    if (linphone_call_take_video_snapshot(call, QFile::encodeName(path).constData()) != 0)
        qCDebug(lcCall) << "No still of the call";
}

void TLinphone::reportMediaWhenDue(LinphoneCall *call)
{
    const auto now = std::chrono::steady_clock::now();
    if (!call || !mediaFlowing || (nextMediaReport && now < *nextMediaReport))
        return;
    if (!nextMediaReport) {
        const QString addresses = mediaAddressesOf(call);
        emit mediaAddresses(addresses);
        // After the signal: whoever reads this line finds the signal on its way.
        qCDebug(lcCall).noquote() << "Media of the call:" << addresses;
    }
    nextMediaReport = now + std::chrono::milliseconds(MediaReportIntervalMs);
    emit mediaReceived(packetsReceived(linphone_call_get_audio_stats(call)),
                       packetsReceived(linphone_call_get_video_stats(call)));
}

QString TLinphone::placeMediaTowards(const QByteArray &calledTarget)
{
    LinphoneAddress *address = linphone_core_interpret_url(core, calledTarget.constData());
    QString host = address ? QString::fromUtf8(linphone_address_get_domain(address)) : QString();
    if (address)
        linphone_address_unref(address);
    if (host.startsWith(QLatin1Char('[')))
        host = host.mid(1, host.size() - 2);
    const QString local = localAddressTowards(host);
    LinphoneConfig *config = linphone_core_get_config(core);
    if (local.isEmpty()) {
        linphone_config_clean_entry(config, MediaSection, MediaAddressKey);
        qCDebug(lcCall).noquote() << "No route to" << host << "- media address of the library's choosing";
        return host;
    }
    linphone_config_set_string(config, MediaSection, MediaAddressKey, local.toUtf8().constData());
    qCDebug(lcCall).noquote() << "Media address" << local << "towards" << host;
    callFrom(local);
    return host;
}

// Without an account the caller is the core's own contact, on the address the library
// guessed from the default route (127.0.0.1 without one). A panel built on the same
// library offers its media towards the caller's host: it must be ours on its route.
void TLinphone::callFrom(const QString &local)
{
    if (linphone_core_get_default_proxy_config(core))
        return;
    LinphoneAddress *contact = linphone_core_interpret_url(core, linphone_core_get_primary_contact(core));
    if (!contact)
        return;
    linphone_address_set_domain(contact, local.toUtf8().constData());
    char *text = linphone_address_as_string_uri_only(contact);
    // The library's guess would stand over the contact set.
    linphone_core_set_guess_hostname(core, FALSE);
    linphone_core_set_primary_contact(core, text);
    bctbx_free(text);
    linphone_address_unref(contact);
}

void TLinphone::runCallLoop(LinphoneChatRoom *room)
{
    const int inFlightInterval = std::min(pollInterval, InFlightPollIntervalMs);
    while (running) {
        linphone_core_iterate(core);
        takeStillWhenDue(ownCall);
        reportMediaWhenDue(ownCall);
        sendPendingMessages(room);
        reportOutcomes(messagesInFlight.prune(MessagesInFlight::Clock::now()));
        pause(messagesInFlight.empty() ? pollInterval : inFlightInterval);
    }
}

QList<TLinphone::PendingMessage> TLinphone::takePendingMessages()
{
    QList<PendingMessage> messages;
    const std::lock_guard<std::mutex> locker(lock);
    messages.swap(pendingMessages);
    return messages;
}

void TLinphone::sendPendingMessages(LinphoneChatRoom *room)
{
    const QList<PendingMessage> messages = takePendingMessages();
    for (const PendingMessage &pending : messages) {
        if (pending.text == MuteOffMessage)
            openMicrophone();
        if (!room) {
            emit messageAnswered(pending.id, false);
            continue;
        }
        LinphoneChatMessage *message = linphone_chat_room_create_message_from_utf8(room, pending.text.constData());
        linphone_chat_message_send(message);
        messagesInFlight.add(message, pending.id, MessagesInFlight::Clock::now());
        linphone_chat_message_unref(message);
    }
}

void TLinphone::openMicrophone()
{
    microphoneOpen = true;
    if (ownCall)
        applyEchoCancellation(ownCall);
    linphone_core_enable_mic(core, TRUE);
}

// Read back from the stream's canceller, which says whether it runs.
void TLinphone::applyEchoCancellation(LinphoneCall *call)
{
    linphone_call_enable_echo_cancellation(call, microphoneOpen);
    qCDebug(lcCall) << "Echo canceller" << (linphone_call_echo_cancellation_enabled(call) ? "on" : "off");
}

void TLinphone::dropPendingMessages()
{
    const QList<PendingMessage> messages = takePendingMessages();
    for (const PendingMessage &pending : messages)
        emit messageAnswered(pending.id, false);
}

void TLinphone::reportOutcomes(const std::vector<MessagesInFlight::Outcome> &outcomes)
{
    for (const MessagesInFlight::Outcome &outcome : outcomes)
        emit messageAnswered(outcome.id, outcome.delivered);
}

void TLinphone::tearDown(LinphoneCall *call)
{
    log(QStringLiteral("Linphone Core run call: Terminate the call"));
    linphone_core_terminate_all_calls(core);
    waitForHangUp();
    reportOutcomes(messagesInFlight.clear());
    dropPendingMessages();
    if (call)
        linphone_call_unref(call);
    log(QStringLiteral("Prepare to destroy Linphone Core"));
    qCDebug(lcCall) << "Terminating the call...";
    linphone_core_stop(core);
    linphone_core_unref(core);
    core = nullptr;
    ownCall = nullptr;
    log(QStringLiteral("Linphone Core destroyed"));
}

void TLinphone::waitForHangUp()
{
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(HangUpWaitMs);
    while (linphone_core_get_calls_nb(core) > 0 && std::chrono::steady_clock::now() < deadline) {
        linphone_core_iterate(core);
        pause(InFlightPollIntervalMs);
    }
    if (linphone_core_get_calls_nb(core) > 0)
        qCDebug(lcCall) << "Hang-up unanswered after" << HangUpWaitMs << "ms";
}

void TLinphone::iterateOnce()
{
    linphone_core_iterate(core);
    pause(pollInterval);
}

void TLinphone::pause(int intervalMs)
{
    std::unique_lock<std::mutex> locker(lock);
    if (!requestPending)
        requestArrived.wait_for(locker, std::chrono::milliseconds(intervalMs));
    requestPending = false;
}

void TLinphone::wakeLocked()
{
    requestPending = true;
    requestArrived.notify_all();
}

void TLinphone::reportListeningPorts()
{
    LinphoneTransports *used = linphone_core_get_transports_used(core);
    qCDebug(lcCall).noquote() << "SIP ports: UDP" << linphone_transports_get_udp_port(used) << "TCP"
                              << linphone_transports_get_tcp_port(used) << "TLS"
                              << linphone_transports_get_tls_port(used);
    linphone_transports_unref(used);
}

void TLinphone::onCallStateChanged(LinphoneCore *core, LinphoneCall *call, LinphoneCallState state, const char *message)
{
    auto *engine = static_cast<TLinphone *>(linphone_core_cbs_get_user_data(linphone_core_get_current_callbacks(core)));
    engine->handleCallState(call, state, message);
}

bool TLinphone::isOwnCall(LinphoneCall *call)
{
    // Before the invite returns, the outgoing call it reports can only be the one being placed.
    if (inviting && !ownCall && linphone_call_get_dir(call) == LinphoneCallOutgoing)
        ownCall = call;
    return call == ownCall;
}

// The engine never answers: a call from anyone but the panel it called is turned away.
void TLinphone::declineIncoming(LinphoneCall *call)
{
    char *from = linphone_address_as_string(linphone_call_get_remote_address(call));
    qCDebug(lcCall).noquote() << "Incoming call declined:" << QString::fromUtf8(from ? from : "");
    bctbx_free(from);
    linphone_call_decline(call, LinphoneReasonDeclined);
}

void TLinphone::handleCallState(LinphoneCall *call, LinphoneCallState libraryState, const char *message)
{
    if (libraryState == LinphoneCallStateIncomingReceived) {
        declineIncoming(call);
        return;
    }
    if (!isOwnCall(call)) {
        qCDebug(lcCall).noquote().nospace() << "State " << int(libraryState) << " of another call ignored";
        return;
    }
    if (takeRefusedAnswer()) {
        refuseAnswer();
        return;
    }
    const CallStateEvent event = callStateEvent(libraryState);
    if (!event.handled()) {
        qCDebug(lcCall).noquote().nospace()
            << "Unhandled notification " << int(libraryState) << ' ' << QString::fromUtf8(message ? message : "");
        return;
    }
    // Nothing to cancel while the microphone is closed (the canceller would cost
    // more than the rest of the call); a stream started anew has it on again.
    if (libraryState == LinphoneCallStateStreamsRunning)
        applyEchoCancellation(call);
    log(QLatin1String(event.text));
    qCDebug(lcCall).noquote() << event.text;
    if (event.code == STATE_STREAMS_RUNNING)
        mediaFlowing = true;
    if (event.stop == CallStateEvent::StopThenEmit)
        stop();
    if (event.code)
        emit state(event.code);
    if (event.stop == CallStateEvent::EmitThenStop)
        stop();
}

void TLinphone::refuseAnswer()
{
    const QString line = QStringLiteral("Reponse du portier refusee : type de media sans nom (rtpmap)");
    log(line);
    qCDebug(lcCall).noquote() << line;
    stop();
    emit state(STATE_CALL_ERROR);
}
