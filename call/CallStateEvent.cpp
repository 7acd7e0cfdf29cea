/*
 * Maps each library call state the engine reacts to onto a log text, a state code and the moment
 * to stop.
 */
#include "call/CallStateEvent.h"

#include "call/CallCodes.h"

CallStateEvent callStateEvent(LinphoneCallState state)
{
    switch (state) {
    case LinphoneCallStateOutgoingRinging:
        return {"It is now ringing remotely !", STATE_RINGING, CallStateEvent::NoStop};
    case LinphoneCallStateOutgoingEarlyMedia:
        return {"Receiving some early media", 0, CallStateEvent::NoStop};
    case LinphoneCallStateConnected:
        return {"We are connected !", 0, CallStateEvent::NoStop};
    case LinphoneCallStateStreamsRunning:
        return {"Media streams established !", STATE_STREAMS_RUNNING, CallStateEvent::NoStop};
    case LinphoneCallStateError:
        return {"Call Error.", STATE_CALL_ERROR, CallStateEvent::EmitThenStop};
    case LinphoneCallStateEnd:
        return {"Call is terminated.", STATE_CALL_ENDED, CallStateEvent::StopThenEmit};
    // Released comes after the call's end or error, which already gave its code: 0 keeps the end
    // from being emitted twice.
    case LinphoneCallStateReleased:
        return {"Call released !", 0, CallStateEvent::StopThenEmit};
    default:
        // The null text makes handled() false.
        return {};
    }
}
