/*
 * Combines the application's version with the deployment settings to give the server addresses.
 * One test of the version picks host and port together, so a test host is not paired with the
 * production port.
 */
#include "server/Endpoints.h"

#include "core/Deployment.h"
#include "core/LogCategories.h"

#include <QCoreApplication>
#include <QDebug>
#include <QStringList>

namespace {
constexpr char Scheme[] = "wss://";
constexpr char ProductionPort[] = "443";
constexpr char TestPort[] = "9444";

bool thisIsATestBuild()
{
    return isTestBuild(QCoreApplication::applicationVersion());
}
} // namespace

bool isTestBuild(const QString &version)
{
    const QStringList parts = version.split(QLatin1Char('.'));
    // A version without a second element counts as a production build.
    if (parts.size() < 2)
        return false;
    // An element that is not a whole number converts to 0, which is even: "2.25" gives a test
    // build, "2.24" and "2.x" production ones.
    return parts.at(1).toInt(nullptr, 10) % 2 != 0;
}

QString webSocketUrl()
{
    const bool test = thisIsATestBuild();
    const QString url = QLatin1String(Scheme) + (test ? deployment().websocketTest : deployment().websocketProduction)
                        + QLatin1Char(':') + QLatin1String(test ? TestPort : ProductionPort);
    qCDebug(lcLink) << url;
    return url;
}

QString sipDomain()
{
    return thisIsATestBuild() ? deployment().sipTest : deployment().sipProduction;
}
