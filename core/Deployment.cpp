#include "Deployment.h"

#include <QDir>
#include <QFileInfo>
#include <QRegularExpression>
#include <QSettings>

namespace {
Deployment currentDeployment;

struct RequiredText
{
    const char *key;
    QString Deployment::*field;
};

const RequiredText requiredTexts[] = {
    {"servers/websocket_production", &Deployment::websocketProduction},
    {"servers/websocket_test", &Deployment::websocketTest},
    {"servers/sip_production", &Deployment::sipProduction},
    {"servers/sip_test", &Deployment::sipTest},
    {"operator/domain", &Deployment::operatorDomain},
    {"operator/web_site", &Deployment::operatorWebSite},
    {"operator/setup_download", &Deployment::setupDownload},
};
constexpr char CipherKeyKey[] = "security/cipher_key";
constexpr char ExtraCaKey[] = "security/extra_ca_certificates";

QString fault(const QString &path, const char *key, const QString &what)
{
    return QStringLiteral("%1: %2 %3").arg(QDir::toNativeSeparators(path), QLatin1String(key), what);
}
} // namespace

bool parseCipherKey(const QString &text, quint64 *key)
{
    static const QRegularExpression form(QStringLiteral("^0[xX][0-9A-Fa-f]{16}$"));
    if (!form.match(text).hasMatch())
        return false;
    bool ok = false;
    *key = text.mid(2).toULongLong(&ok, 16);
    return ok;
}

bool loadDeployment(const QString &path, Deployment *deployment, QString *error)
{
    if (!QFileInfo(path).isFile()) {
        *error = QStringLiteral("%1: the deployment file is missing").arg(QDir::toNativeSeparators(path));
        return false;
    }
    QSettings file(path, QSettings::IniFormat);
    if (file.status() != QSettings::NoError) {
        *error = QStringLiteral("%1: the deployment file cannot be read").arg(QDir::toNativeSeparators(path));
        return false;
    }

    Deployment result;
    for (const RequiredText &entry : requiredTexts) {
        const QString text = file.value(QLatin1String(entry.key)).toString().trimmed();
        if (text.isEmpty()) {
            *error = fault(path, entry.key, QStringLiteral("is missing or empty"));
            return false;
        }
        result.*entry.field = text;
    }

    if (!parseCipherKey(file.value(QLatin1String(CipherKeyKey)).toString().trimmed(), &result.cipherKey)) {
        *error = fault(path, CipherKeyKey, QStringLiteral("must be 0x followed by 16 hexadecimal digits"));
        return false;
    }

    const QString extraCa = file.value(QLatin1String(ExtraCaKey)).toString().trimmed();
    if (!extraCa.isEmpty())
        result.extraCaCertificates = QFileInfo(QFileInfo(path).absoluteDir(), extraCa).absoluteFilePath();

    *deployment = result;
    return true;
}

const Deployment &deployment()
{
    return currentDeployment;
}

void setDeployment(const Deployment &deployment)
{
    currentDeployment = deployment;
}
