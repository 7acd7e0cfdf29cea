/*
 * Successive pauses run 1000, 2000, 4000 up to 32000, then 60000 ms.
 */
#include "ReconnectDelay.h"

#include <algorithm>

int ReconnectDelay::next()
{
    const int pause = pauseMs;
    pauseMs = std::min(pauseMs * 2, LongestMs);
    return pause;
}

void ReconnectDelay::reset()
{
    pauseMs = FirstMs;
}
