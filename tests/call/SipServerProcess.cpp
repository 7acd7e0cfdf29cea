/*
 * Runs the registrar script as a child process and reports it ready only once its TLS port accepts
 * a connection. start also keeps the panel's side address and credentials, which panelOptions
 * later turns into the emulator's arguments, so start has to come first. The script works in the
 * private folder where caFile expects the certificate.
 */
#include "tests/call/SipServerProcess.h"

#include "tests/support/TestEnvironment.h"

#include <QTcpServer>
#include <QTcpSocket>
#include <QtTest>

bool SipServerProcess::start(const QString &panelSideAddress, const QString &user, const QString &password,
                             const QString &panelUser, const QString &panelPassword)
{
    // Another run's registrar on the port would answer our probe below.
    QTcpServer portCheck;
    if (!portCheck.listen(QHostAddress::LocalHost, TlsPort)) {
        m_error = QStringLiteral("127.0.0.1:%1 is taken (another test run's registrar?)").arg(TlsPort);
        return false;
    }
    // Released again so that the server can bind the port itself.
    portCheck.close();
    m_panelSideAddress = panelSideAddress;
    m_panelUser = panelUser;
    m_panelPassword = panelPassword;
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    // The script gets both passwords through its environment; users and listening addresses are
    // arguments.
    environment.insert(QStringLiteral("DVX_PASSWORD"), password);
    environment.insert(QStringLiteral("DVX_PANEL_PASSWORD"), panelPassword);
    if (!m_process.start(TestEnvironment::sourceDir() + QLatin1String("/tools/sip-server/start-kamailio.sh"),
                         {m_dir.path(), QStringLiteral("tls:127.0.0.1:%1").arg(TlsPort),
                          QStringLiteral("udp:%1:%2").arg(panelSideAddress).arg(UdpPort), user, panelUser},
                         QString(), true, environment))
        return false;
    auto listening = [this] {
        // A dead process also ends the wait, so a failed start does not cost the full 15 seconds;
        // the isRunning after the wait tells the two outcomes apart.
        if (!m_process.isRunning())
            return true;
        QTcpSocket probe;
        probe.connectToHost(QStringLiteral("127.0.0.1"), TlsPort);
        return probe.waitForConnected(200);
    };
    return QTest::qWaitFor(listening, 15000) && m_process.isRunning();
}

void SipServerProcess::stop()
{
    m_process.stop();
}

QStringList SipServerProcess::panelOptions(int port) const
{
    return {QStringLiteral("--port"),     QString::number(port),
            QStringLiteral("--register"), QStringLiteral("sip:%1@127.0.0.1").arg(m_panelUser),
            QStringLiteral("--proxy"),    QStringLiteral("sip:%1:%2").arg(m_panelSideAddress).arg(UdpPort),
            QStringLiteral("--password"), m_panelPassword};
}

QString SipServerProcess::caFile() const
{
    return m_dir.path() + QLatin1String("/certs/ca.pem");
}

QString SipServerProcess::output()
{
    return m_error + m_process.output();
}
