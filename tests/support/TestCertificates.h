#pragma once

#include <QSslCertificate>
#include <QSslKey>
#include <QString>
#include <QTemporaryDir>

// A certificate authority and a server certificate made at test time with the
// project's certificate script. Nothing private is committed.
class TestCertificates
{
public:
    // host: the name the server certificate carries; days < 0 makes it expired.
    explicit TestCertificates(const QString &host = QStringLiteral("localhost"), int days = 3650);

    bool isValid() const { return m_valid; }
    QString caFile() const { return m_dir.path() + QLatin1String("/ca.pem"); }
    QString certificateFile() const { return m_dir.path() + QLatin1String("/server.pem"); }
    QString keyFile() const { return m_dir.path() + QLatin1String("/server.key"); }

    QSslCertificate certificate() const;
    QSslKey key() const;
    QSslCertificate caCertificate() const;

private:
    QTemporaryDir m_dir;
    bool m_valid = false;
};
