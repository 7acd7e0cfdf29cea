/*
 * Brings up the namespace, builds the panel's address from it, then starts the panel through
 * restart, so the address outlives later restarts with other options.
 */
#include "tests/call/PanelFixture.h"

#include "tests/call/CallTestAccount.h"

QString PanelFixture::setUp(const QStringList &options)
{
    if (!space.up())
        return space.errorText();
    uri = QStringLiteral("sip:") + QLatin1String(PanelUser) + QLatin1Char('@') + space.panelAddress();
    return restart(options);
}

QString PanelFixture::restart(const QStringList &options)
{
    panel.stop();
    return panel.start(options, space.name()) ? QString() : panel.output();
}
