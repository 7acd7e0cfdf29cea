#pragma once

#include <linphone/core.h>

// What the engine does for one library call state: the text it logs, the state
// code it emits (0: none) and whether it stops, before or after emitting.
struct CallStateEvent
{
    enum Stop {
        NoStop,
        StopThenEmit,
        EmitThenStop
    };

    const char *text = nullptr; // null: a state we do not handle
    int code = 0;
    Stop stop = NoStop;

    bool handled() const { return text != nullptr; }
};

CallStateEvent callStateEvent(LinphoneCallState state);
