#pragma once

#include <QLoggingCategory>

// The program's debug output, one category an area, all off by default: support
// switches one on with QT_LOGGING_RULES, e.g. "domivox.link.debug=true". The
// activity log is apart from these and keeps its own lines.
Q_DECLARE_LOGGING_CATEGORY(lcLink) // domivox.link: the server link and its messages
Q_DECLARE_LOGGING_CATEGORY(lcRing) // domivox.ring: call requests, ringtone, tray messages
Q_DECLARE_LOGGING_CATEGORY(lcCall) // domivox.call: call windows and the SIP engine
Q_DECLARE_LOGGING_CATEGORY(lcSip) // domivox.sip: the SIP library's own log
Q_DECLARE_LOGGING_CATEGORY(lcSound) // domivox.sound: microphone and sound devices
Q_DECLARE_LOGGING_CATEGORY(lcSettings) // domivox.settings: registration, languages, settings
