#include "core/LogCategories.h"

// Debug and information lines are shown only when asked for; warnings always.
Q_LOGGING_CATEGORY(lcLink, "domivox.link", QtWarningMsg)
Q_LOGGING_CATEGORY(lcRing, "domivox.ring", QtWarningMsg)
Q_LOGGING_CATEGORY(lcCall, "domivox.call", QtWarningMsg)
Q_LOGGING_CATEGORY(lcSip, "domivox.sip", QtWarningMsg)
Q_LOGGING_CATEGORY(lcSound, "domivox.sound", QtWarningMsg)
Q_LOGGING_CATEGORY(lcSettings, "domivox.settings", QtWarningMsg)
