// barecall: calls to the door panel by a bare liblinphone core, nothing of
// ours around it, iterated every 20 ms: the library's own limit for the time
// from "accept" to media, beside which the client is measured. Makes N calls
// one after the other (default 1), each with a core of its own, and prints
// each event as "<seconds since the epoch> <call number> <EVENT>", from CORE
// (before the core is created) through REGISTERED, INVITE, STREAMS, FRAME
// (first decoded video frame) and DOOR (with --door: "opendoor:" and the code
// sent as a chat message of the call) to ENDED, then MEMORY with the KiB the
// process has allocated once the core is gone. --display picks the video
// display filter (default MSGLXVideo, the client's on an X server without an
// XVideo adaptor, such as Xvfb), --window the size of the window it draws in,
// --hold how long each call is kept up after its first frame (ms, default 500).
// --media-address sets the one setting of the library that the client sets
// per call (the media's address, "[rtp] bind_address"): without it a bare core
// on a host with no default route offers 127.0.0.1 and gets no picture.
//   barecall TARGET [--calls N] [--door CODE] [--display FILTER] [--window WxH]
//            [--hold MS] [--media-address ADDRESS]
//            [--register IDENTITY --proxy ADDR --password P --ca FILE]

#include "tools/doorpanel/SipAccount.h"

#include <X11/Xlib.h>
#include <linphone/core.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <thread>

namespace {

constexpr int IterateMs = 20;
constexpr int TimeoutMs = 20000;
// Kept up after the first frame, as a user would watch the picture.
constexpr int DefaultHoldMs = 500;
constexpr int PauseMs = 500; // between two calls
constexpr char DefaultDisplayFilter[] = "MSGLXVideo"; // as the client on Xvfb
constexpr int DefaultWindowWidth = 352;
constexpr int DefaultWindowHeight = 288;

struct Options
{
    std::string target;
    std::string identity;
    std::string proxy;
    std::string password;
    std::string caFile;
    std::string doorCode; // sent as "opendoor:" and the code once the picture is there
    std::string displayFilter = DefaultDisplayFilter;
    std::string mediaAddress;
    int calls = 1;
    int holdMs = DefaultHoldMs;
    unsigned int windowWidth = DefaultWindowWidth;
    unsigned int windowHeight = DefaultWindowHeight;
};

struct State
{
    bool streams = false;
    bool frame = false;
    bool ended = false;
};

int callNumber = 0;

void report(const std::string &event)
{
    const auto now = std::chrono::system_clock::now().time_since_epoch();
    std::printf("%.6f %d %s\n", std::chrono::duration<double>(now).count(), callNumber, event.c_str());
    std::fflush(stdout);
}

// The memory this process allocated itself, in KiB ("Anonymous" of smaps_rollup).
std::string anonymousMemory()
{
    std::ifstream in("/proc/self/smaps_rollup");
    const std::string key = "Anonymous:";
    for (std::string line; std::getline(in, line);) {
        if (line.compare(0, key.size(), key) == 0)
            return std::to_string(std::strtol(line.c_str() + key.size(), nullptr, 10));
    }
    return "?";
}

long long elapsedMs(std::chrono::steady_clock::time_point since)
{
    return std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::steady_clock::now() - since).count();
}

// One call, and core, at a time: the callbacks reach its state here.
State current;

void onFrame(LinphoneCall *)
{
    if (!current.frame) {
        current.frame = true;
        report("FRAME");
    }
}

void onCallState(LinphoneCore *, LinphoneCall *call, LinphoneCallState state, const char *)
{
    if (state == LinphoneCallStateOutgoingInit) {
        // Asked before any media: the next frame decoded is the first.
        LinphoneCallCbs *cbs = linphone_factory_create_call_cbs(linphone_factory_get());
        linphone_call_cbs_set_next_video_frame_decoded(cbs, &onFrame);
        linphone_call_add_callbacks(call, cbs);
        linphone_call_cbs_unref(cbs);
        linphone_call_request_notify_next_video_frame_decoded(call);
    }
    if (state == LinphoneCallStateStreamsRunning && !current.streams) {
        current.streams = true;
        report("STREAMS");
    } else if (state == LinphoneCallStateEnd || state == LinphoneCallStateError) {
        current.ended = true;
    }
}

void onRegistration(LinphoneCore *, LinphoneProxyConfig *, LinphoneRegistrationState state, const char *)
{
    if (state == LinphoneRegistrationOk)
        report("REGISTERED");
}

bool parse(int argc, char **argv, Options &options)
{
    if (argc < 2)
        return false;
    options.target = argv[1];
    for (int i = 2; i + 1 < argc; i += 2) {
        const std::string name = argv[i];
        if (name == "--calls" || name == "--hold") {
            int &number = name == "--calls" ? options.calls : options.holdMs;
            number = std::atoi(argv[i + 1]);
            if (number < 1)
                return false;
            continue;
        }
        if (name == "--window") {
            if (std::sscanf(argv[i + 1], "%ux%u", &options.windowWidth, &options.windowHeight) != 2
                || !options.windowWidth || !options.windowHeight)
                return false;
            continue;
        }
        std::string *value = name == "--register"        ? &options.identity
                             : name == "--proxy"         ? &options.proxy
                             : name == "--password"      ? &options.password
                             : name == "--ca"            ? &options.caFile
                             : name == "--door"          ? &options.doorCode
                             : name == "--display"       ? &options.displayFilter
                             : name == "--media-address" ? &options.mediaAddress
                                                         : nullptr;
        if (!value)
            return false;
        *value = argv[i + 1];
    }
    return argc % 2 == 0;
}

void setTransports(LinphoneCore *core, bool tls)
{
    LinphoneTransports *transports = linphone_factory_create_transports(linphone_factory_get());
    linphone_transports_set_udp_port(transports, tls ? LC_SIP_TRANSPORT_DONTBIND : LC_SIP_TRANSPORT_RANDOM);
    linphone_transports_set_tcp_port(transports, tls ? LC_SIP_TRANSPORT_DISABLED : LC_SIP_TRANSPORT_RANDOM);
    linphone_transports_set_tls_port(transports, tls ? LC_SIP_TRANSPORT_RANDOM : LC_SIP_TRANSPORT_DISABLED);
    linphone_core_set_transports(core, transports);
    linphone_transports_unref(transports);
}

// Iterates every 20 ms until done() or the time-out; false on the time-out.
template<typename Done>
bool iterateUntil(LinphoneCore *core, Done done, int timeoutMs = TimeoutMs)
{
    const auto start = std::chrono::steady_clock::now();
    while (!done()) {
        if (elapsedMs(start) > timeoutMs)
            return false;
        linphone_core_iterate(core);
        std::this_thread::sleep_for(std::chrono::milliseconds(IterateMs));
    }
    return true;
}

// A window of our own on the display for the panel's picture, as the client's
// video widget.
Window openVideoWindow(Display *display, const Options &options)
{
    const Window window = XCreateSimpleWindow(display, DefaultRootWindow(display), 0, 0, options.windowWidth,
                                              options.windowHeight, 0, 0, 0);
    XMapWindow(display, window);
    XSync(display, False);
    return window;
}

void openDoor(LinphoneCall *call, const std::string &code)
{
    report("DOOR");
    LinphoneChatMessage *message =
        linphone_chat_room_create_message_from_utf8(linphone_call_get_chat_room(call), ("opendoor:" + code).c_str());
    linphone_chat_message_send(message);
    linphone_chat_message_unref(message);
}

// One call with a core of its own, as the client's engine has one per call.
bool oneCall(const Options &options, Display *display)
{
    std::string dataDir = (std::filesystem::temp_directory_path() / "dvx-barecall-XXXXXX").string();
    if (!mkdtemp(dataDir.data()))
        return false;
    dataDir += '/';
    const bool tls = !options.identity.empty();
    current = State();
    const Window window = openVideoWindow(display, options);

    report("CORE");
    LinphoneFactory *factory = linphone_factory_get();
    linphone_factory_set_data_dir(factory, dataDir.c_str());
    linphone_factory_set_config_dir(factory, dataDir.c_str());
    LinphoneCore *core = linphone_factory_create_core_3(factory, nullptr, nullptr, nullptr);
    LinphoneCoreCbs *cbs = linphone_factory_create_core_cbs(factory);
    linphone_core_cbs_set_call_state_changed(cbs, &onCallState);
    linphone_core_cbs_set_registration_state_changed(cbs, &onRegistration);
    linphone_core_add_callbacks(core, cbs);
    linphone_core_cbs_unref(cbs);
    setTransports(core, tls);
    linphone_core_set_video_display_filter(core, options.displayFilter.c_str());
    linphone_core_start(core);
    if (!options.mediaAddress.empty())
        linphone_config_set_string(linphone_core_get_config(core), "rtp", "bind_address", options.mediaAddress.c_str());

    bool ok = true;
    if (tls) {
        ok = addSipAccount(core, options.identity, options.proxy, options.password, options.caFile);
        LinphoneProxyConfig *account = linphone_core_get_default_proxy_config(core);
        ok = ok && iterateUntil(core, [account] {
                 return linphone_proxy_config_get_state(account) == LinphoneRegistrationOk;
             });
    }
    if (ok) {
        linphone_core_enable_video_capture(core, FALSE);
        linphone_core_enable_video_display(core, TRUE);
        report("INVITE");
        LinphoneCall *call = linphone_core_invite(core, options.target.c_str());
        if (call)
            linphone_call_set_native_video_window_id(call, reinterpret_cast<void *>(window));
        ok = call && iterateUntil(core, [] { return (current.streams && current.frame) || current.ended; });
        if (ok && !options.doorCode.empty())
            openDoor(call, options.doorCode);
    }
    if (ok && !current.ended) {
        const auto held = std::chrono::steady_clock::now();
        iterateUntil(
            core, [&] { return current.ended || elapsedMs(held) >= options.holdMs; }, options.holdMs + TimeoutMs);
    }
    linphone_core_terminate_all_calls(core);
    iterateUntil(core, [] { return current.ended; });
    report("ENDED");
    linphone_core_stop(core);
    linphone_core_unref(core);
    XDestroyWindow(display, window);
    XSync(display, False);
    report("MEMORY " + anonymousMemory());
    std::error_code ignored;
    std::filesystem::remove_all(dataDir, ignored);
    return ok && current.streams && current.frame;
}

} // namespace

int main(int argc, char **argv)
{
    Options options;
    if (!parse(argc, argv, options)) {
        std::fprintf(
            stderr,
            "usage: barecall TARGET [--calls N] [--door CODE] [--display FILTER] [--window WxH] "
            "[--hold MS] [--media-address ADDRESS] [--register IDENTITY --proxy ADDR --password P --ca FILE]\n");
        return 2;
    }
    Display *display = XOpenDisplay(nullptr);
    if (!display) {
        std::fprintf(stderr, "barecall: no X display\n");
        return 2;
    }
    linphone_logging_service_set_log_level_mask(linphone_logging_service_get(), 0);
    int failed = 0;
    for (callNumber = 1; callNumber <= options.calls; ++callNumber) {
        // A thread per call, as the client's engine: the display filter's GLX
        // state belongs to the thread that drew, and a second call on it crashes.
        bool ok = false;
        std::thread([&] { ok = oneCall(options, display); }).join();
        if (!ok)
            ++failed;
        std::this_thread::sleep_for(std::chrono::milliseconds(PauseMs));
    }
    XCloseDisplay(display);
    return failed ? 1 : 0;
}
