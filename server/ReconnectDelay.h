#pragma once

#include <QtGlobal>

#include <optional>

// The pauses between attempts at the server after a loss: short at first, so that
// a server back within seconds is reached within seconds, then doubling up to a
// minute while it stays away, so that a long outage costs one attempt a minute.
// Only a link that held for a while brings the short pauses back: a server that
// drops every link right after the login is not asked again every second.
// Times are milliseconds on one steady clock of the caller's.
class ReconnectDelay
{
public:
    static constexpr int FirstMs = 1000;
    static constexpr int LongestMs = 60000;
    // Connected this long, a link counts as held.
    static constexpr qint64 HeldMs = 60000;

    // The pause before the next attempt; each call doubles the one after it.
    int next();
    void linkConnected(qint64 nowMs);
    // A link held until now starts the pauses again from the first.
    void linkLost(qint64 nowMs);

private:
    int pauseMs = FirstMs;
    std::optional<qint64> connectedAtMs;
};
