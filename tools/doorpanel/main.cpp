// domivox-doorpanel: a door-panel emulator for tests, benchmarks and manual runs.

#include "tools/doorpanel/DoorPanel.h"

#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <getopt.h>
#include <string>
#include <sys/prctl.h>
#include <unistd.h>

namespace {

// Turns the command line into DoorPanelOptions and runs one DoorPanel with them until a signal
// asks it to stop. The signal handler only sets this flag, which main hands to DoorPanel::run by
// reference, so the loop ends by itself and the panel is destroyed in the normal way. The exit
// status is 2 for bad options or an unreadable picture, 1 when the panel does not start, and 0
// otherwise.
volatile int stopRequested = 0;

void requestStop(int)
{
    stopRequested = 1;
}

void usage(const char *program)
{
    std::printf("usage: %s [options]\n"
                "  --port N            SIP port for UDP and TCP (default 5060)\n"
                "  --picture FILE      still picture sent as video (default visitor.jpg beside the program)\n"
                "  --tone              send a 440 Hz tone as audio (default silence)\n"
                "  --record FILE       write the sound received in each call to FILE (WAV)\n"
                "  --refuse 486|503    decline every call with that status\n"
                "  --no-answer         let calls ring\n"
                "  --answer-delay MS   ring MS milliseconds before answering\n"
                "  --hangup-after N    hang up N seconds after answering\n"
                "  --iterate MS        iterate the core every MS milliseconds (default 20)\n"
                "  --register SIPADDR  register this identity (with --proxy, --password, --ca)\n"
                "  --proxy ADDR        registrar, e.g. \"sip:localhost:5061;transport=tls\"\n"
                "  --password TEXT     password of the identity\n"
                "  --ca FILE           verify the registrar's certificate against this CA\n"
                "  --ring SIPADDR      call this address once started\n"
                "  --refuse-messages   answer every chat message with 488\n"
                "  --verbose           show the library's log\n"
                "Prints READY, INCOMING <from>, ANSWERED, STREAMS, MESSAGE <text>,\n"
                "DOOR OPEN code=<code>, HANGUP, FAILED <status>, ENDED,\n"
                "REGISTERED, one per line.\n",
                program);
}

// Takes the directory from the running executable's link, so the working directory does not
// matter: /opt/panel/doorpanel gives /opt/panel/visitor.jpg. When the link cannot be read, argv[0]
// serves instead, which may be a relative path.
std::string defaultPicture(const char *argv0)
{
    std::error_code error;
    std::filesystem::path self = std::filesystem::read_symlink("/proc/self/exe", error);
    if (error)
        self = argv0;
    return (self.parent_path() / "visitor.jpg").string();
}

// Accepts text only when strtol consumed all of it: "50x" and "" fail and leave value untouched.
// Negative numbers pass, so each caller checks its own range.
bool parseInt(const char *text, int &value)
{
    char *end = nullptr;
    const long parsed = std::strtol(text, &end, 10);
    if (!*text || *end)
        return false;
    value = static_cast<int>(parsed);
    return true;
}

bool parse(int argc, char **argv, DoorPanelOptions &options)
{
    enum {
        Port = 1,
        Picture,
        Tone,
        Record,
        Refuse,
        NoAnswer,
        AnswerDelay,
        HangupAfter,
        Iterate,
        Register,
        Proxy,
        Password,
        Ca,
        Ring,
        RefuseMessages,
        Verbose,
        Help
    };
    static const option longOptions[] = {{"port", required_argument, nullptr, Port},
                                         {"picture", required_argument, nullptr, Picture},
                                         {"tone", no_argument, nullptr, Tone},
                                         {"record", required_argument, nullptr, Record},
                                         {"refuse", required_argument, nullptr, Refuse},
                                         {"no-answer", no_argument, nullptr, NoAnswer},
                                         {"answer-delay", required_argument, nullptr, AnswerDelay},
                                         {"hangup-after", required_argument, nullptr, HangupAfter},
                                         {"iterate", required_argument, nullptr, Iterate},
                                         {"register", required_argument, nullptr, Register},
                                         {"proxy", required_argument, nullptr, Proxy},
                                         {"password", required_argument, nullptr, Password},
                                         {"ca", required_argument, nullptr, Ca},
                                         {"ring", required_argument, nullptr, Ring},
                                         {"refuse-messages", no_argument, nullptr, RefuseMessages},
                                         {"verbose", no_argument, nullptr, Verbose},
                                         {"help", no_argument, nullptr, Help},
                                         {nullptr, 0, nullptr, 0}};
    int refuse = 0;
    int opt;
    while ((opt = getopt_long(argc, argv, "", longOptions, nullptr)) != -1) {
        bool ok = true;
        switch (opt) {
        case Port:
            ok = parseInt(optarg, options.port) && options.port > 0;
            break;
        case Picture:
            options.picture = optarg;
            break;
        case Tone:
            options.tone = true;
            break;
        case Record:
            options.recordFile = optarg;
            break;
        case Refuse:
            ok = parseInt(optarg, refuse) && (refuse == 486 || refuse == 503);
            options.answer = refuse == 486 ? DoorPanelOptions::Answer::Busy : DoorPanelOptions::Answer::Unavailable;
            break;
        case NoAnswer:
            options.answer = DoorPanelOptions::Answer::Ignore;
            break;
        case AnswerDelay:
            ok = parseInt(optarg, options.answerDelayMs) && options.answerDelayMs >= 0;
            break;
        case HangupAfter:
            ok = parseInt(optarg, options.hangupAfterSecs) && options.hangupAfterSecs >= 0;
            break;
        case Iterate:
            ok = parseInt(optarg, options.iterateMs) && options.iterateMs > 0;
            break;
        case Register:
            options.identity = optarg;
            break;
        case Proxy:
            options.proxy = optarg;
            break;
        case Password:
            options.password = optarg;
            break;
        case Ca:
            options.caFile = optarg;
            break;
        case Ring:
            options.ring = optarg;
            break;
        case RefuseMessages:
            options.refuseMessages = true;
            break;
        case Verbose:
            options.verbose = true;
            break;
        case Help:
            usage(argv[0]);
            std::exit(0);
        default:
            ok = false;
        }
        if (!ok) {
            std::fprintf(stderr, "%s: bad option value\n", argv[0]);
            return false;
        }
    }
    if (optind < argc || (!options.identity.empty() && options.proxy.empty())) {
        usage(argv[0]);
        return false;
    }
    return true;
}

} // namespace

int main(int argc, char **argv)
{
    DoorPanelOptions options;
    // Set before parsing, so that --picture replaces it.
    options.picture = defaultPicture(argv[0]);
    if (!parse(argc, argv, options))
        return 2;
    if (access(options.picture.c_str(), R_OK) != 0) {
        std::fprintf(stderr, "%s: cannot read the picture %s\n", argv[0], options.picture.c_str());
        return 2;
    }
    // Installed before the panel starts: a signal that arrives during start() is kept in the flag
    // and ends run().
    std::signal(SIGTERM, requestStop);
    std::signal(SIGINT, requestStop);
    // A test that dies must not leave its panel holding port 5060.
    prctl(PR_SET_PDEATHSIG, SIGTERM);

    DoorPanel panel(options);
    if (!panel.start())
        return 1;
    panel.run(stopRequested);
    return 0;
}
