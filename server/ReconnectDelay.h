#pragma once

// The pauses between attempts at the server after a loss: short at first, so that
// a server back within seconds is reached within seconds, then doubling up to a
// minute while it stays away, so that a long outage costs one attempt a minute.
class ReconnectDelay
{
public:
    static constexpr int FirstMs = 1000;
    static constexpr int LongestMs = 60000;

    // The pause before the next attempt; each call doubles the one after it.
    int next();
    // The server answered: the next loss starts again from the first pause.
    void reset();

private:
    int pauseMs = FirstMs;
};
