#pragma once

#include <QProcess>
#include <QString>
#include <QTemporaryDir>

// The test registrar of tools/sip-server (Kamailio) run from a private folder:
// TLS for the client on 127.0.0.1:TlsPort, the port a bare host name means,
// UDP for the door panel on 127.0.0.1:UdpPort.
class SipServerProcess
{
public:
    static constexpr int TlsPort = 5061;
    static constexpr int UdpPort = 5070;

    ~SipServerProcess();

    bool start(const QString &user, const QString &password, const QString &panelUser,
               const QString &panelPassword);
    void stop();
    // The authority that signed the server's certificate (for "localhost").
    QString caFile() const;
    QString output();

private:
    QTemporaryDir m_dir;
    QProcess m_process;
};
