/*
 * Attaches liblinphone's process-wide logging service to the lcSip category, or shuts it off with
 * an empty level mask.
 */
#include "call/LinphoneLogging.h"

#include "core/LogCategories.h"

#include <QDebug>

#include <linphone/core.h>

namespace {
void writeToDebug(LinphoneLoggingService *, const char *domain, LinphoneLogLevel, const char *message)
{
    qCDebug(lcSip).noquote().nospace() << (domain ? domain : "liblinphone") << ": " << (message ? message : "");
}
} // namespace

void routeLinphoneLogToDebug()
{
    LinphoneLoggingServiceCbs *cbs = linphone_factory_create_logging_service_cbs(linphone_factory_get());
    linphone_logging_service_cbs_set_log_message_written(cbs, &writeToDebug);
    linphone_logging_service_add_callbacks(linphone_logging_service_get(), cbs);
    // The service keeps its own reference to the callbacks, so the one the factory gave us is
    // released here.
    linphone_logging_service_cbs_unref(cbs);
}

void silenceLinphoneLog()
{
    linphone_logging_service_set_log_level_mask(linphone_logging_service_get(), 0);
}
