#pragma once

#include <QJsonObject>

// What an incoming message means. Apart from the ping answer and the call request,
// the client takes whatever arrives while it waits as the answer to its pending
// request, so the meaning follows the situation in memory (-1 to 5), not the type.
enum class IncomingAction {
    Ignore,
    PingAnswer,
    RegisterAccepted,
    RegisterRefused,
    CodeAccepted,
    CodeRefused,
    LoginAccepted,
    LoginRefused,
    CallRequest,
};

IncomingAction incomingAction(int situation, const QJsonObject &message);
