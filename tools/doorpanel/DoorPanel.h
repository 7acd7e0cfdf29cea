#pragma once

// A door panel on liblinphone for tests and benchmarks: answers calls with the
// video of a still picture, reports what happens as one line per event on
// standard output.

#include <linphone/core.h>

#include <string>

struct DoorPanelOptions
{
    enum class Answer {
        Accept,
        Busy,
        Unavailable,
        Ignore
    };

    std::string picture;
    int port = 5060;
    int iterateMs = 20;
    Answer answer = Answer::Accept;
    int answerDelayMs = 0; // rings this long before answering
    int hangupAfterSecs = 0; // 0: never
    bool tone = false;
    std::string recordFile; // the sound received, when not empty
    // The library takes the caller's SIP host for the route: a caller known as
    bool verbose = false;
    std::string identity; // register when not empty
    std::string proxy; // e.g. "sip:localhost:5061;transport=tls"
    std::string password;
    std::string caFile;
    std::string ring; // address to call once started
    bool refuseMessages = false; // answer every chat message with 488
};

class DoorPanel
{
public:
    explicit DoorPanel(const DoorPanelOptions &options);
    ~DoorPanel();
    DoorPanel(const DoorPanel &) = delete;
    DoorPanel &operator=(const DoorPanel &) = delete;

    bool start();
    // Iterates until stopRequested becomes non-zero.
    void run(const volatile int &stopRequested);

private:
    static DoorPanel *from(LinphoneCore *core);
    static void onCallState(LinphoneCore *core, LinphoneCall *call, LinphoneCallState state, const char *message);
    static void onMessage(LinphoneCore *core, LinphoneChatRoom *room, LinphoneChatMessage *message);
    static void onRegistration(LinphoneCore *core, LinphoneProxyConfig *proxy, LinphoneRegistrationState state,
                               const char *message);

    void answer(LinphoneCall *call);
    void accept(LinphoneCall *call);
    void acceptWhenDue();
    void configureMedia();
    bool configureRegistration();
    void hangUpWhenDue();
    std::string writeTone() const;

    DoorPanelOptions m_options;
    std::string m_dataDir;
    LinphoneCore *m_core = nullptr;
    LinphoneCall *m_ringingCall = nullptr;
    long long m_ringingSinceMs = 0;
    LinphoneCall *m_answeredCall = nullptr;
    long long m_answeredAtMs = 0;
};
