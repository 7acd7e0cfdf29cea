#pragma once

// Where liblinphone's own log goes. Call one of them before the first core is
// created: the program sends it to Qt's debug output, tests silence it.
void routeLinphoneLogToDebug();
void silenceLinphoneLog();
