#include "MessagesInFlight.h"

namespace {
bool awaitsAnswer(const LinphoneChatMessage *message)
{
    const LinphoneChatMessageState state = linphone_chat_message_get_state(message);
    return state == LinphoneChatMessageStateIdle || state == LinphoneChatMessageStateInProgress;
}
} // namespace

MessagesInFlight::MessagesInFlight(Clock::duration watch) : watch(watch) {}

MessagesInFlight::~MessagesInFlight()
{
    clear();
}

void MessagesInFlight::add(LinphoneChatMessage *message, Clock::time_point sentAt)
{
    sent.push_back({linphone_chat_message_ref(message), sentAt});
}

void MessagesInFlight::prune(Clock::time_point now)
{
    for (auto one = sent.begin(); one != sent.end();) {
        if (awaitsAnswer(one->message) && now - one->at < watch) {
            ++one;
            continue;
        }
        linphone_chat_message_unref(one->message);
        one = sent.erase(one);
    }
}

bool MessagesInFlight::empty() const
{
    return sent.empty();
}

void MessagesInFlight::clear()
{
    for (const Sent &one : sent)
        linphone_chat_message_unref(one.message);
    sent.clear();
}
