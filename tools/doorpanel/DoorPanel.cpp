#include "tools/doorpanel/DoorPanel.h"

#include "tools/doorpanel/SipAccount.h"

#include <chrono>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <thread>

namespace {

constexpr char DoorOpenPrefix[] = "opendoor:";
constexpr char StaticCamera[] = "StaticImage: Static picture";
constexpr int ToneRate = 8000;
constexpr int ToneHz = 440;
constexpr int ToneSecs = 30;

// The steady clock does not jump when the system time is set, so delays stay right. The value
// means something only as a difference.
long long nowMs()
{
    using namespace std::chrono;
    return duration_cast<milliseconds>(steady_clock::now().time_since_epoch()).count();
}

// One event per line, flushed at once: tests read the output while we run.
void report(const std::string &line)
{
    std::fputs(line.c_str(), stdout);
    std::fputc('\n', stdout);
    std::fflush(stdout);
}

// Keeps a received text on one line whatever it holds.
std::string escaped(const char *text)
{
    std::string out;
    for (const char *c = text; c && *c; ++c) {
        switch (*c) {
        case '\\':
            out += "\\\\";
            break;
        case '\n':
            out += "\\n";
            break;
        case '\r':
            out += "\\r";
            break;
        default:
            out += *c;
        }
    }
    return out;
}

std::string addressText(const LinphoneAddress *address)
{
    char *text = linphone_address_as_string(address);
    std::string out = text ? text : "";
    // The library allocated the text for us, so it is copied and then released.
    bctbx_free(text);
    return out;
}

// A call of ours that the peer refused: its status.
void reportFailure(LinphoneCall *call)
{
    const int status = linphone_error_info_get_protocol_code(linphone_call_get_error_info(call));
    // SIP refusals and failures start at 300; a lower status, or 0 for none, prints nothing.
    if (status >= 300)
        report("FAILED " + std::to_string(status));
}

// Writes the lowest byte first, whatever the byte order of the machine: 8000 is 0x1f40 and goes
// out in four bytes as 40 1f 00 00.
void putLittleEndian(std::ofstream &out, uint32_t value, int bytes)
{
    for (int i = 0; i < bytes; ++i)
        out.put(static_cast<char>((value >> (8 * i)) & 0xff));
}

} // namespace

DoorPanel::DoorPanel(const DoorPanelOptions &options)
    : m_options(options)
{
}

DoorPanel::~DoorPanel()
{
    // The core goes first because it keeps its files in the data folder. Both parts are tested, so
    // this also works after start() has given up halfway.
    if (m_core) {
        linphone_core_terminate_all_calls(m_core);
        linphone_core_stop(m_core);
        linphone_core_unref(m_core);
    }
    if (!m_dataDir.empty()) {
        std::error_code ignored;
        // The form with an error code is used because an exception must not leave a destructor.
        std::filesystem::remove_all(m_dataDir, ignored);
    }
}

// Leads from the static callbacks back to the object stored as user data in start(). It works only
// while a callback is running, as there are no current callbacks otherwise.
DoorPanel *DoorPanel::from(LinphoneCore *core)
{
    return static_cast<DoorPanel *>(linphone_core_cbs_get_user_data(linphone_core_get_current_callbacks(core)));
}

bool DoorPanel::start()
{
    // Without an existing data folder the core binds no port; a private one
    // also keeps the message database away from the user's home.
    std::string pattern = (std::filesystem::temp_directory_path() / "dvx-doorpanel-XXXXXX").string();
    if (!mkdtemp(pattern.data())) {
        report("ERROR cannot create a data folder");
        return false;
    }
    m_dataDir = pattern + "/";

    LinphoneFactory *factory = linphone_factory_get();
    linphone_logging_service_set_log_level_mask(linphone_logging_service_get(),
                                                m_options.verbose ? LinphoneLogLevelMessage | LinphoneLogLevelWarning
                                                                        | LinphoneLogLevelError | LinphoneLogLevelFatal
                                                                  : 0);
    linphone_factory_set_data_dir(factory, m_dataDir.c_str());
    linphone_factory_set_config_dir(factory, m_dataDir.c_str());

    m_core = linphone_factory_create_core_3(factory, nullptr, nullptr, nullptr);
    LinphoneCoreCbs *cbs = linphone_factory_create_core_cbs(factory);
    linphone_core_cbs_set_call_state_changed(cbs, &DoorPanel::onCallState);
    linphone_core_cbs_set_message_received(cbs, &DoorPanel::onMessage);
    linphone_core_cbs_set_registration_state_changed(cbs, &DoorPanel::onRegistration);
    linphone_core_cbs_set_user_data(cbs, this);
    linphone_core_add_callbacks(m_core, cbs);
    linphone_core_cbs_unref(cbs);

    LinphoneTransports *transports = linphone_factory_create_transports(factory);
    linphone_transports_set_udp_port(transports, m_options.port);
    linphone_transports_set_tcp_port(transports, m_options.port);
    linphone_transports_set_tls_port(transports, LC_SIP_TRANSPORT_DISABLED);
    linphone_core_set_transports(m_core, transports);
    linphone_transports_unref(transports);

    configureMedia();
    if (m_options.refuseMessages)
        linphone_core_disable_chat(m_core, LinphoneReasonNotAcceptable);
    if (linphone_core_start(m_core) != 0) {
        report("ERROR core did not start");
        return false;
    }
    if (!configureRegistration())
        return false;
    report("READY port=" + std::to_string(m_options.port));

    if (!m_options.ring.empty() && !linphone_core_invite(m_core, m_options.ring.c_str()))
        report("ERROR cannot call " + m_options.ring);
    return true;
}

void DoorPanel::configureMedia()
{
    // With -1 the ports are chosen at random, so several panels on one machine do not compete for
    // them.
    linphone_core_set_audio_port(m_core, -1);
    linphone_core_set_video_port(m_core, -1);
    linphone_core_enable_video_capture(m_core, TRUE);
    linphone_core_enable_video_display(m_core, FALSE);
    LinphoneVideoActivationPolicy *policy = linphone_factory_create_video_activation_policy(linphone_factory_get());
    linphone_video_activation_policy_set_automatically_accept(policy, TRUE);
    linphone_video_activation_policy_set_automatically_initiate(policy, TRUE);
    linphone_core_set_video_activation_policy(m_core, policy);
    linphone_video_activation_policy_unref(policy);
    linphone_core_set_video_device(m_core, StaticCamera);
    linphone_core_set_static_picture(m_core, m_options.picture.c_str());
    // Files stand in for the panel's sound card: the tone as its microphone, the
    // recording as its loudspeaker.
    if (m_options.tone || !m_options.recordFile.empty())
        linphone_core_set_use_files(m_core, TRUE);
    // The tone file goes into the data folder, so start() must have created that before.
    if (m_options.tone)
        linphone_core_set_play_file(m_core, writeTone().c_str());
    if (!m_options.recordFile.empty())
        linphone_core_set_record_file(m_core, m_options.recordFile.c_str());
}

bool DoorPanel::configureRegistration()
{
    // Without an identity the panel does not register, and that counts as success. Otherwise true
    // means that the account was added; the server's reply arrives later in onRegistration().
    if (m_options.identity.empty())
        return true;
    if (!addSipAccount(m_core, m_options.identity, m_options.proxy, m_options.password, m_options.caFile)) {
        report("ERROR bad identity " + m_options.identity);
        return false;
    }
    return true;
}

// A WAV file the file player streams in place of a microphone.
std::string DoorPanel::writeTone() const
{
    const std::string path = m_dataDir + "tone.wav";
    const uint32_t samples = ToneRate * ToneSecs;
    std::ofstream out(path, std::ios::binary);
    out.write("RIFF", 4);
    // The size counts what follows this field: 36 more bytes of header and two bytes a sample. The
    // 240000 samples give 36 + 480000 = 480036.
    putLittleEndian(out, 36 + samples * 2, 4);
    out.write("WAVEfmt ", 8);
    putLittleEndian(out, 16, 4);
    putLittleEndian(out, 1, 2); // PCM
    putLittleEndian(out, 1, 2); // mono
    putLittleEndian(out, ToneRate, 4);
    putLittleEndian(out, ToneRate * 2, 4);
    putLittleEndian(out, 2, 2);
    putLittleEndian(out, 16, 2);
    out.write("data", 4);
    putLittleEndian(out, samples * 2, 4);
    for (uint32_t i = 0; i < samples; ++i) {
        // The amplitude is about a quarter of the 16-bit range. Thirty seconds hold exactly 13200
        // periods of 440 Hz, so the end of the file meets its beginning without a jump.
        const double sample = 8000.0 * std::sin(2.0 * M_PI * ToneHz * i / ToneRate);
        // Going through int16_t keeps the sign; as uint16_t the same bits can then be shifted, so
        // -1 is written as ff ff.
        putLittleEndian(out, static_cast<uint16_t>(static_cast<int16_t>(sample)), 2);
    }
    return path;
}

// Needs a core from a successful start(). The flag is volatile because it changes outside this
// loop, and it is looked at once a round, so stopping and both timers are as coarse as iterateMs.
void DoorPanel::run(const volatile int &stopRequested)
{
    while (!stopRequested) {
        linphone_core_iterate(m_core);
        acceptWhenDue();
        hangUpWhenDue();
        std::this_thread::sleep_for(std::chrono::milliseconds(m_options.iterateMs));
    }
}

void DoorPanel::hangUpWhenDue()
{
    // Zero or a negative number of seconds means the panel does not hang up by itself.
    if (!m_answeredCall || m_options.hangupAfterSecs <= 0)
        return;
    if (nowMs() - m_answeredAtMs < m_options.hangupAfterSecs * 1000LL)
        return;
    report("HANGUP");
    linphone_call_terminate(m_answeredCall);
    // Forgotten at once, so the next round does not end the same call again.
    m_answeredCall = nullptr;
}

void DoorPanel::answer(LinphoneCall *call)
{
    switch (m_options.answer) {
    case DoorPanelOptions::Answer::Busy:
        linphone_call_decline(call, LinphoneReasonBusy);
        report("REFUSED 486");
        return;
    case DoorPanelOptions::Answer::Unavailable: {
        LinphoneErrorInfo *info = linphone_factory_create_error_info(linphone_factory_get());
        // Passes the code and its phrase explicitly, so that the caller receives this very status.
        linphone_error_info_set(info, "SIP", LinphoneReasonIOError, 503, "Service Unavailable", nullptr);
        linphone_call_decline_with_error_info(call, info);
        linphone_error_info_unref(info);
        report("REFUSED 503");
        return;
    }
    case DoorPanelOptions::Answer::Ignore:
        // Nothing is sent, and the call goes on ringing until the caller gives up or it times out.
        return;
    case DoorPanelOptions::Answer::Accept:
        break;
    }
    if (m_options.answerDelayMs > 0) {
        // Waiting here would hold up the core, so the call is noted and acceptWhenDue() takes it
        // from run().
        m_ringingCall = call;
        m_ringingSinceMs = nowMs();
        return;
    }
    accept(call);
}

void DoorPanel::acceptWhenDue()
{
    if (!m_ringingCall || nowMs() - m_ringingSinceMs < m_options.answerDelayMs)
        return;
    LinphoneCall *call = m_ringingCall;
    // Cleared before accepting, because accept() runs callbacks and the call must not be taken
    // twice.
    m_ringingCall = nullptr;
    accept(call);
}

void DoorPanel::accept(LinphoneCall *call)
{
    // Before accepting: the accept itself runs the callbacks up to STREAMS.
    report("ANSWERED");
    m_answeredCall = call;
    // The time until hanging up counts from here, not from the moment the streams run.
    m_answeredAtMs = nowMs();
    // The parameters start from what the caller offered, and video is then switched on. They
    // belong to us and are released after use.
    LinphoneCallParams *params = linphone_core_create_call_params(m_core, call);
    linphone_call_params_enable_video(params, TRUE);
    linphone_call_accept_with_params(call, params);
    linphone_call_params_unref(params);
}

void DoorPanel::onCallState(LinphoneCore *core, LinphoneCall *call, LinphoneCallState state, const char *)
{
    DoorPanel *panel = from(core);
    switch (state) {
    case LinphoneCallStateIncomingReceived:
        report("INCOMING " + addressText(linphone_call_get_remote_address(call)));
        panel->answer(call);
        break;
    case LinphoneCallStateStreamsRunning:
        report("STREAMS");
        break;
    case LinphoneCallStateEnd:
    case LinphoneCallStateError:
        // A refusal prints its status first, so ENDED closes the report of the call in either
        // case.
        reportFailure(call);
        report("ENDED");
        break;
    case LinphoneCallStateReleased:
        // Released is a call's last state. Dropping both pointers keeps the timers in run() from
        // touching a call that is gone.
        if (panel->m_answeredCall == call)
            panel->m_answeredCall = nullptr;
        if (panel->m_ringingCall == call)
            panel->m_ringingCall = nullptr;
        break;
    default:
        break;
    }
}

void DoorPanel::onMessage(LinphoneCore *, LinphoneChatRoom *, LinphoneChatMessage *message)
{
    const char *text = linphone_chat_message_get_utf8_text(message);
    const std::string line = escaped(text);
    report("MESSAGE " + line);
    const std::string prefix = DoorOpenPrefix;
    // Tested on the escaped text, so the code stays on one line too. The message opendoor:1234
    // prints the MESSAGE line and then DOOR OPEN code=1234; the prefix counts only at the very
    // start.
    if (line.compare(0, prefix.size(), prefix) == 0)
        report("DOOR OPEN code=" + line.substr(prefix.size()));
}

void DoorPanel::onRegistration(LinphoneCore *, LinphoneProxyConfig *, LinphoneRegistrationState state,
                               const char *message)
{
    // Intermediate states such as a registration in progress are not reported.
    if (state == LinphoneRegistrationOk)
        report("REGISTERED");
    else if (state == LinphoneRegistrationFailed)
        report(std::string("REGISTRATION FAILED ") + (message ? message : ""));
}
