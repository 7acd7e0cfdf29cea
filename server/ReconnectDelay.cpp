/*
 * Pauses run 1, 2, 4, 8, 16, 32, then 60 s until a link that held is lost.
 */
#include "server/ReconnectDelay.h"

#include <algorithm>

int ReconnectDelay::next()
{
    const int pause = pauseMs;
    pauseMs = std::min(pauseMs * 2, LongestMs);
    return pause;
}

void ReconnectDelay::linkConnected(qint64 nowMs)
{
    connectedAtMs = nowMs;
}

void ReconnectDelay::linkLost(qint64 nowMs)
{
    if (connectedAtMs && nowMs - *connectedAtMs >= HeldMs)
        pauseMs = FirstMs;
    // Forgotten, so a later failed attempt is not measured from this connection.
    connectedAtMs.reset();
}
