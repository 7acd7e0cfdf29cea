/*
 * Runs the certificate script once, in the constructor, to fill a temporary directory, then reads
 * the PEM files anew at each call. Check isValid() first: an unreadable file gives empty data, and
 * so a null certificate or key.
 */
#include "tests/support/TestCertificates.h"

#include "tests/support/TestEnvironment.h"

#include <QFile>
#include <QProcess>

namespace {
QByteArray readAll(const QString &path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}
} // namespace

TestCertificates::TestCertificates(const QString &host, int days)
{
    const QString script = TestEnvironment::sourceDir() + QLatin1String("/tools/certs/make-certs.sh");
    const int rc = QProcess::execute(QStringLiteral("bash"), {script, m_dir.path(), host, QString::number(days)});
    // The code is also nonzero when bash could not be started.
    m_valid = rc == 0 && QFile::exists(certificateFile()) && QFile::exists(keyFile());
}

QSslCertificate TestCertificates::certificate() const
{
    return QSslCertificate(readAll(certificateFile()), QSsl::Pem);
}

QSslKey TestCertificates::key() const
{
    // The algorithm has to be named here, so the script must make an RSA key.
    return QSslKey(readAll(keyFile()), QSsl::Rsa, QSsl::Pem);
}

QSslCertificate TestCertificates::caCertificate() const
{
    return QSslCertificate(readAll(caFile()), QSsl::Pem);
}
