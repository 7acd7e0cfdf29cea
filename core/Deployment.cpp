#include "core/Deployment.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>
#include <QSettings>
#include <QUrl>

namespace {
Deployment currentDeployment;

// The hosts are joined into URLs and SIP addresses as they stand: a port, a path or
// a user in one would make another address than the one configured. No IPv6
// literal: it would need brackets in the URL.
bool isBareHost(const QString &text)
{
    static const QRegularExpression notInHost(QStringLiteral("[:/?#;@\\[\\]\\\\\\s]"));
    if (text.contains(notInHost))
        return false;
    QUrl url;
    url.setHost(text, QUrl::StrictMode);
    return url.isValid() && !url.host().isEmpty();
}

// Shown as links: without a scheme and a host a link leads nowhere.
bool isWebAddress(const QString &text)
{
    const QUrl url(text, QUrl::StrictMode);
    return url.isValid() && (url.scheme() == QLatin1String("http") || url.scheme() == QLatin1String("https"))
           && !url.host().isEmpty();
}

// The fault texts name the file and the entry; the installer reads them before
// any language is chosen, in the system's language where a translation exists.
QString fault(const char *text, const QString &path, const char *key)
{
    return QCoreApplication::translate("Deployment", text).arg(QDir::toNativeSeparators(path), QLatin1String(key));
}

struct TextCheck
{
    bool (*accepts)(const QString &);
    const char *expected;
};
const TextCheck BareHost = {
    isBareHost,
    QT_TRANSLATE_NOOP("Deployment",
                      "%1 : %2 doit être un nom d'hôte ou une adresse seuls (sans port, chemin ni utilisateur)")};
const TextCheck WebAddress = {
    isWebAddress, QT_TRANSLATE_NOOP("Deployment", "%1 : %2 doit être une adresse http ou https avec un hôte")};

struct RequiredText
{
    const char *key;
    QString Deployment::*field;
    const TextCheck *check;
    // The test servers are only used by a test build: elsewhere they may stay empty.
    bool testBuildOnly;
};

const RequiredText requiredTexts[] = {
    {"servers/websocket_production", &Deployment::websocketProduction, &BareHost, false},
    {"servers/websocket_test", &Deployment::websocketTest, &BareHost, true},
    {"servers/sip_production", &Deployment::sipProduction, &BareHost, false},
    {"servers/sip_test", &Deployment::sipTest, &BareHost, true},
    {"operator/domain", &Deployment::operatorDomain, nullptr, false},
    {"operator/web_site", &Deployment::operatorWebSite, &WebAddress, false},
    {"operator/setup_download", &Deployment::setupDownload, &WebAddress, false},
};
constexpr char CipherKeyKey[] = "security/cipher_key";
constexpr char ExtraCaKey[] = "security/extra_ca_certificates";
constexpr char MissingEntry[] = QT_TRANSLATE_NOOP("Deployment", "%1 : %2 manque ou est vide");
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

bool loadDeployment(const QString &path, bool testBuild, Deployment *deployment, QStringList *faults)
{
    faults->clear();
    const QString shownPath = QDir::toNativeSeparators(path);
    if (!QFileInfo(path).isFile()) {
        faults->append(
            QCoreApplication::translate("Deployment", "%1 : le fichier de déploiement est absent").arg(shownPath));
        return false;
    }
    QSettings file(path, QSettings::IniFormat);
    if (file.status() != QSettings::NoError) {
        faults->append(QCoreApplication::translate("Deployment", "%1 : le fichier de déploiement ne peut pas être lu")
                           .arg(shownPath));
        return false;
    }

    // Every entry is checked, so that one pass of the installer mends them all.
    Deployment result;
    for (const RequiredText &entry : requiredTexts) {
        const QString text = file.value(QLatin1String(entry.key)).toString().trimmed();
        if (text.isEmpty()) {
            if (testBuild || !entry.testBuildOnly)
                faults->append(fault(MissingEntry, path, entry.key));
        } else if (entry.check && !entry.check->accepts(text)) {
            faults->append(fault(entry.check->expected, path, entry.key));
        } else {
            result.*entry.field = text;
        }
    }

    const QString cipherKey = file.value(QLatin1String(CipherKeyKey)).toString().trimmed();
    if (cipherKey.isEmpty())
        faults->append(fault(MissingEntry, path, CipherKeyKey));
    else if (!parseCipherKey(cipherKey, &result.cipherKey))
        faults->append(fault(QT_TRANSLATE_NOOP("Deployment", "%1 : %2 doit être 0x suivi de 16 chiffres hexadécimaux"),
                             path, CipherKeyKey));

    const QString extraCa = file.value(QLatin1String(ExtraCaKey)).toString().trimmed();
    if (!extraCa.isEmpty()) {
        result.extraCaCertificates = QFileInfo(QFileInfo(path).absoluteDir(), extraCa).absoluteFilePath();
        // Without the authorities it names, every connection to the operator fails its TLS check.
        QFile authorities(result.extraCaCertificates);
        if (!QFileInfo(authorities).isFile() || !authorities.open(QIODevice::ReadOnly))
            faults->append(
                fault(QT_TRANSLATE_NOOP("Deployment", "%1 : %2 désigne %3, absent ou illisible"), path, ExtraCaKey)
                    .arg(QDir::toNativeSeparators(result.extraCaCertificates)));
    }

    if (!faults->isEmpty())
        return false;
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
