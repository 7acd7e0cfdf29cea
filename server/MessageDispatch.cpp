/*
 * Chooses an action from the situation, the message's type and its error, keeping no state. A ping
 * is recognised first, in whatever situation, so it is not taken for the answer to a pending
 * request.
 */
#include "server/MessageDispatch.h"

#include "server/Messages.h"

namespace {
// The situations of the registration flow, as the controller numbers them.
constexpr int Registering = 1;
constexpr int CodeTyped = 3;
constexpr int Registered = 4;
constexpr int LoggedIn = 5;
} // namespace

IncomingAction incomingAction(int situation, const QJsonObject &message)
{
    const QString type = readText(message, "type");
    if (type == QLatin1String("ping"))
        return IncomingAction::PingAnswer;
    // The text "1" counts as 1, and an absent error as 0.
    const double error = readNumeric(message, "error");
    switch (situation) {
    case Registering:
        if (error == 0)
            return IncomingAction::RegisterAccepted;
        // Only 1 refuses here; 2 is ignored, while the two cases below refuse on any non-zero
        // error.
        return error == 1 ? IncomingAction::RegisterRefused : IncomingAction::Ignore;
    case CodeTyped:
        return error == 0 ? IncomingAction::CodeAccepted : IncomingAction::CodeRefused;
    case Registered:
        return error == 0 ? IncomingAction::LoginAccepted : IncomingAction::LoginRefused;
    case LoggedIn:
        return error == 0 && type == QLatin1String("call") ? IncomingAction::CallRequest : IncomingAction::Ignore;
    default:
        return IncomingAction::Ignore;
    }
}
