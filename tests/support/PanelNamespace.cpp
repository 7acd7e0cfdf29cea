#include "PanelNamespace.h"

#include "TestEnvironment.h"

#include <QProcess>

#include <unistd.h>

PanelNamespace::PanelNamespace(const QString &name, int index) : m_name(name), m_index(index) {}

PanelNamespace::~PanelNamespace()
{
    if (m_up)
        runScript("netns-down.sh", {m_name});
}

bool PanelNamespace::canCreate()
{
    return geteuid() == 0;
}

bool PanelNamespace::up()
{
    m_up = runScript("netns-up.sh", {m_name, QString::number(m_index)});
    return m_up;
}

QString PanelNamespace::panelAddress() const
{
    return QStringLiteral("10.250.%1.2").arg(m_index);
}

QString PanelNamespace::hostAddress() const
{
    return QStringLiteral("10.250.%1.1").arg(m_index);
}

bool PanelNamespace::runScript(const char *script, const QStringList &arguments)
{
    QProcess process;
    process.start(TestEnvironment::sourceDir() + QLatin1String("/tools/netns/") + QLatin1String(script), arguments);
    const bool ok = process.waitForFinished(30000) && process.exitStatus() == QProcess::NormalExit
        && process.exitCode() == 0;
    if (!ok)
        m_error = QString::fromLocal8Bit(process.readAllStandardError());
    return ok;
}
