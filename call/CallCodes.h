#pragma once

// State codes carried by TLinphone::state and Mainappli::state.
enum CallStateCode : int {
    STATE_RINGING = 1,
    STATE_STREAMS_RUNNING = 2,
    STATE_CALL_ENDED = 3,
    STATE_TALKING = 4,
    STATE_DOOR_OPENED = 5,
    STATE_CALL_ERROR = 9,
};

// End codes carried by TLinphone::end and Mainappli::finAppel.
enum CallEndCode : int {
    CALL_END_FAILED = 0,
    CALL_END_STOPPED = 1,
    // The engine could not be made (its data folder in QDir::tempPath(): a full or
    // unwritable temporary folder). Nothing was called.
    CALL_END_NO_ENGINE = 2,
};
