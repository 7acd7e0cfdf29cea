/*
 * Signals only the step from working to failing: of the reports true, false, false, true, false,
 * the second and the last emit.
 */
#include "core/SettingsSaveWatch.h"

SettingsSaveWatch &SettingsSaveWatch::instance()
{
    static SettingsSaveWatch watch;
    return watch;
}

void SettingsSaveWatch::report(bool saved, const QString &folder)
{
    const bool newFailure = !saved && !m_failing;
    m_failing = !saved;
    if (newFailure)
        emit saveFailed(folder);
}
