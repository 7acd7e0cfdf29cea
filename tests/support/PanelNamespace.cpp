/*
 * Creates and removes a network namespace by running scripts, and derives the addresses of both
 * ends from the one IPv4 address that the up script prints. The address methods depend on a
 * successful up(), and the destructor runs the down script only after one. Each outside command
 * may block for up to 30 seconds; when it fails, its standard error is kept in m_error.
 */
#include "tests/support/PanelNamespace.h"

#include "tests/support/TestEnvironment.h"

#include <QCoreApplication>
#include <QProcess>

#include <unistd.h>

PanelNamespace::PanelNamespace(const QString &prefix)
    : m_name(prefix + QString::number(QCoreApplication::applicationPid()))
{
}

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
    QString output;
    m_up = runScript("netns-up.sh", {m_name}, &output);
    m_panelAddress = output.trimmed();
    return m_up;
}

QString PanelNamespace::hostAddress() const
{
    QString address = m_panelAddress;
    // Only the last character is swapped, so the panel's address has to end in a one-digit host
    // part: x.y.7.2 becomes x.y.7.1.
    address.chop(1);
    return address + QLatin1Char('1');
}

QString PanelNamespace::panelAddress6() const
{
    // The third part of the IPv4 address becomes the third group: x.y.7.2 gives fd00:250:7::2.
    return QStringLiteral("fd00:250:%1::2").arg(m_panelAddress.section(QLatin1Char('.'), 2, 2));
}

QString PanelNamespace::hostAddress6() const
{
    QString address = panelAddress6();
    address.chop(1);
    return address + QLatin1Char('1');
}

bool PanelNamespace::removePanelAddresses(bool ipv6)
{
    QProcess ip;
    // Scope global spares link-local addresses, so an IPv6 flush leaves an fe80 address in place.
    ip.start(QStringLiteral("ip"), {QStringLiteral("-n"), m_name, ipv6 ? QStringLiteral("-6") : QStringLiteral("-4"),
                                    QStringLiteral("addr"), QStringLiteral("flush"), QStringLiteral("dev"),
                                    m_name + QLatin1String("-n"), QStringLiteral("scope"), QStringLiteral("global")});
    const bool ok = ip.waitForFinished(30000) && ip.exitStatus() == QProcess::NormalExit && ip.exitCode() == 0;
    if (!ok)
        m_error = QString::fromLocal8Bit(ip.readAllStandardError());
    return ok;
}

bool PanelNamespace::runScript(const char *script, const QStringList &arguments, QString *output)
{
    QProcess process;
    process.start(TestEnvironment::sourceDir() + QLatin1String("/tools/netns/") + QLatin1String(script), arguments);
    const bool ok =
        process.waitForFinished(30000) && process.exitStatus() == QProcess::NormalExit && process.exitCode() == 0;
    // Filled on failure too, so callers must go by the returned result, not by the text.
    if (output)
        *output = QString::fromLocal8Bit(process.readAllStandardOutput());
    if (!ok)
        m_error = QString::fromLocal8Bit(process.readAllStandardError());
    return ok;
}
