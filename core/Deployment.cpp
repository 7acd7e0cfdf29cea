/*
 * Turns an INI file into a Deployment and holds the one the program runs with. loadDeployment
 * walks a table that pairs required keys with fields and optional checks, then treats the cipher
 * key and the optional certificate file by themselves, and stops at the first entry that fails. It
 * does not touch the shared currentDeployment: its result takes effect only through setDeployment,
 * and until then deployment() gives default-constructed values.
 */
#include "core/Deployment.h"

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
    // "sip.example.org:5060" fails on its colon, and so does "::1". The second must be caught
    // here, because QUrl::setHost accepts an IPv6 address and adds the brackets itself.
    static const QRegularExpression notInHost(QStringLiteral("[:/?#;@\\[\\]\\\\\\s]"));
    if (text.contains(notInHost))
        return false;
    // In strict mode a text that is no valid host name leaves the URL without a host, so the two
    // tests below refuse what the pattern lets through.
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

struct TextCheck
{
    bool (*accepts)(const QString &);
    const char *expected;
};
const TextCheck BareHost = {isBareHost, "must be a host name or address alone (no port, path or user)"};
const TextCheck WebAddress = {isWebAddress, "must be an http or https address with a host"};

struct RequiredText
{
    const char *key;
    // A pointer to member, so that one loop can fill a different field of the same Deployment for
    // each row.
    QString Deployment::*field;
    // Null where any text that is not empty will do.
    const TextCheck *check;
};

// Checked in this order: when several entries are wrong, the one listed first is reported.
const RequiredText requiredTexts[] = {
    {"servers/websocket_production", &Deployment::websocketProduction, &BareHost},
    {"servers/websocket_test", &Deployment::websocketTest, &BareHost},
    {"servers/sip_production", &Deployment::sipProduction, &BareHost},
    {"servers/sip_test", &Deployment::sipTest, &BareHost},
    {"operator/domain", &Deployment::operatorDomain, nullptr},
    {"operator/web_site", &Deployment::operatorWebSite, &WebAddress},
    {"operator/setup_download", &Deployment::setupDownload, &WebAddress},
};
constexpr char CipherKeyKey[] = "security/cipher_key";
constexpr char ExtraCaKey[] = "security/extra_ca_certificates";

QString fault(const QString &path, const char *key, const QString &what)
{
    // One arg() call with three texts replaces the markers in a single pass, so a "%2" that
    // happens to be in the path is not taken for a marker.
    return QStringLiteral("%1: %2 %3").arg(QDir::toNativeSeparators(path), QLatin1String(key), what);
}
} // namespace

// Leaves *key untouched when the text does not have the required form.
bool parseCipherKey(const QString &text, quint64 *key)
{
    static const QRegularExpression form(QStringLiteral("^0[xX][0-9A-Fa-f]{16}$"));
    if (!form.match(text).hasMatch())
        return false;
    // Sixteen digits fill exactly 64 bits, so a text that matched cannot overflow:
    // 0x00000000000000FF gives 255.
    bool ok = false;
    *key = text.mid(2).toULongLong(&ok, 16);
    return ok;
}

bool loadDeployment(const QString &path, Deployment *deployment, QString *error)
{
    // QSettings reports no error for a file that does not exist; without this test a wrong path
    // would be reported as a missing first entry.
    if (!QFileInfo(path).isFile()) {
        *error = QStringLiteral("%1: the deployment file is missing").arg(QDir::toNativeSeparators(path));
        return false;
    }
    QSettings file(path, QSettings::IniFormat);
    if (file.status() != QSettings::NoError) {
        *error = QStringLiteral("%1: the deployment file cannot be read").arg(QDir::toNativeSeparators(path));
        return false;
    }

    // Filled apart from the caller's object, which is assigned only after the last check, so a
    // failed load never leaves it half changed.
    Deployment result;
    for (const RequiredText &entry : requiredTexts) {
        const QString text = file.value(QLatin1String(entry.key)).toString().trimmed();
        if (text.isEmpty()) {
            *error = fault(path, entry.key, QStringLiteral("is missing or empty"));
            return false;
        }
        if (entry.check && !entry.check->accepts(text)) {
            *error = fault(path, entry.key, QLatin1String(entry.check->expected));
            return false;
        }
        result.*entry.field = text;
    }

    if (!parseCipherKey(file.value(QLatin1String(CipherKeyKey)).toString().trimmed(), &result.cipherKey)) {
        *error = fault(path, CipherKeyKey, QStringLiteral("must be 0x followed by 16 hexadecimal digits"));
        return false;
    }

    const QString extraCa = file.value(QLatin1String(ExtraCaKey)).toString().trimmed();
    if (!extraCa.isEmpty()) {
        // A relative name counts from the deployment file's folder, not from the working
        // directory: "ca.pem" named in /etc/domivox/deployment.ini gives /etc/domivox/ca.pem. An
        // absolute name stays as it is.
        result.extraCaCertificates = QFileInfo(QFileInfo(path).absoluteDir(), extraCa).absoluteFilePath();
        // Without the authorities it names, every connection to the operator fails its TLS check.
        QFile authorities(result.extraCaCertificates);
        // Opening proves that this process may read the file; what is in it is not examined here.
        if (!QFileInfo(authorities).isFile() || !authorities.open(QIODevice::ReadOnly)) {
            *error = fault(path, ExtraCaKey,
                           QStringLiteral("names %1, which is missing or unreadable")
                               .arg(QDir::toNativeSeparators(result.extraCaCertificates)));
            return false;
        }
    }

    *deployment = result;
    return true;
}

// Returns a reference to the shared object: a caller that keeps it sees the new values after a
// later setDeployment.
const Deployment &deployment()
{
    return currentDeployment;
}

void setDeployment(const Deployment &deployment)
{
    currentDeployment = deployment;
}
