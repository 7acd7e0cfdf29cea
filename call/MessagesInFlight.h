#pragma once

#include <QtGlobal>

#include <chrono>
#include <vector>

#include <linphone/core.h>

// The chat messages sent and not answered yet, each held for at most the
// watch: while one is here the engine iterates the core more often, so that
// a challenge and the answer are handled as they arrive, not a poll later.
// Each message let go comes out with how it went.
class MessagesInFlight
{
public:
    using Clock = std::chrono::steady_clock;
    using MessageId = quint64;
    struct Outcome
    {
        MessageId id;
        bool delivered;
    };

    explicit MessagesInFlight(Clock::duration watchFor);
    ~MessagesInFlight();
    MessagesInFlight(const MessagesInFlight &) = delete;
    MessagesInFlight &operator=(const MessagesInFlight &) = delete;

    // Holds a reference on message until it is let go.
    void add(LinphoneChatMessage *message, MessageId id, Clock::time_point sentAt);
    // Lets go of those answered (delivered or refused) and of those sent a
    // watch or more before now, answered or not: one unanswered by then
    // counts as not delivered.
    std::vector<Outcome> prune(Clock::time_point now);
    bool empty() const;
    // Before the core goes: lets go of all, those unanswered as not delivered.
    std::vector<Outcome> clear();

private:
    struct Sent
    {
        LinphoneChatMessage *message;
        MessageId id;
        Clock::time_point at;
    };

    const Clock::duration watch;
    std::vector<Sent> sent;
};
