/*
 * Keeps a counted reference to each chat message sent, and reads how it went from the library's
 * own state when the message is let go. Nothing here runs by itself: the owner adds messages, then
 * calls prune() with the current time.
 */
#include "call/MessagesInFlight.h"

namespace {
bool awaitsAnswer(const LinphoneChatMessage *message)
{
    const LinphoneChatMessageState state = linphone_chat_message_get_state(message);
    return state == LinphoneChatMessageStateIdle || state == LinphoneChatMessageStateInProgress;
}

bool delivered(const LinphoneChatMessage *message)
{
    switch (linphone_chat_message_get_state(message)) {
    case LinphoneChatMessageStateDelivered:
    case LinphoneChatMessageStateDeliveredToUser:
    case LinphoneChatMessageStateDisplayed:
        return true;
    default:
        return false;
    }
}
} // namespace

MessagesInFlight::MessagesInFlight(Clock::duration watchFor)
    : watch(watchFor)
{
}

MessagesInFlight::~MessagesInFlight()
{
    // Gives the references back; the outcomes are lost, so call clear() first where they matter.
    clear();
}

void MessagesInFlight::add(LinphoneChatMessage *message, MessageId id, Clock::time_point sentAt)
{
    sent.push_back({linphone_chat_message_ref(message), id, sentAt});
}

std::vector<MessagesInFlight::Outcome> MessagesInFlight::prune(Clock::time_point now)
{
    std::vector<Outcome> letGo;
    for (auto one = sent.begin(); one != sent.end();) {
        // With a watch of 10 s, a message still in progress is kept at 9.9 s and let go at exactly
        // 10 s.
        if (awaitsAnswer(one->message) && now - one->at < watch) {
            ++one;
            continue;
        }
        // The state is read before the unref, which may free the message.
        letGo.push_back({one->id, delivered(one->message)});
        linphone_chat_message_unref(one->message);
        one = sent.erase(one);
    }
    return letGo;
}

bool MessagesInFlight::empty() const
{
    return sent.empty();
}

std::vector<MessagesInFlight::Outcome> MessagesInFlight::clear()
{
    std::vector<Outcome> letGo;
    for (const Sent &one : sent) {
        letGo.push_back({one.id, delivered(one.message)});
        linphone_chat_message_unref(one.message);
    }
    sent.clear();
    return letGo;
}
