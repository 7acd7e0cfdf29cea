#pragma once

#include "tests/support/LineProcess.h"

#include <QString>
#include <QStringList>
#include <QTemporaryDir>

// The test registrar of tools/sip-server (Kamailio) run from a private folder:
// TLS for the client on 127.0.0.1:TlsPort, the port a bare host name means,
// UDP for the door panel on UdpPort of our side of the panel's namespace.
class SipServerProcess
{
public:
    static constexpr int TlsPort = 5061;
    static constexpr int UdpPort = 5070;

    bool start(const QString &panelSideAddress, const QString &user, const QString &password, const QString &panelUser,
               const QString &panelPassword);
    void stop();
    // The authority that signed the server's certificate (for "localhost").
    QString caFile() const;
    QString output();
    // Options of the door-panel emulator that register it here as panelUser.
    QStringList panelOptions(int port) const;

private:
    QTemporaryDir m_dir;
    QString m_error;
    QString m_panelSideAddress;
    QString m_panelUser;
    QString m_panelPassword;
    LineProcess m_process;
};
