/*
 * Turns received text into JSON objects, reads their members with a fallback for a wrong type, and
 * builds the outgoing requests. Incoming text passes through parseJsonObject, and the read
 * functions then work on its result; readCallRequest uses them to fill one structure. Text meant
 * for the debug log goes through maskSecrets, which hides codes by pattern and checks the outcome
 * against a parsed copy.
 */
#include "server/Messages.h"

#include "core/LogCategories.h"
#include "server/CallTarget.h"
#include "server/Endpoints.h"

#include <QDebug>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonValue>
#include <QRegularExpression>
#include <QSysInfo>

#include <cmath>
#include <limits>

QJsonObject parseJsonObject(const QString &text, bool *isObject)
{
    const QJsonDocument doc = QJsonDocument::fromJson(text.toUtf8());
    if (isObject)
        *isObject = doc.isObject();
    // A parse error gives a null document. A valid array is not null, so the next test turns it
    // away.
    if (doc.isNull()) {
        qCDebug(lcLink) << "Invalid JSON...\n" << maskSecrets(text);
        return QJsonObject();
    }
    if (!doc.isObject()) {
        qCDebug(lcLink) << "Document is not an object";
        return QJsonObject();
    }
    return doc.object();
}

QString readText(const QJsonObject &message, const QString &name)
{
    const QJsonValue value = message.value(name);
    return value.isString() ? value.toString() : QString();
}

double readNumber(const QJsonObject &message, const QString &name)
{
    const QJsonValue value = message.value(name);
    return value.isDouble() ? value.toDouble() : 0.0;
}

int readInteger(const QJsonObject &message, const QString &name)
{
    const double number = std::trunc(readNumber(message, name));
    // The value is clamped while still a double, because casting one outside the range of int is
    // undefined: 3e9 becomes 2147483647. Both limits are exact in a double.
    constexpr double lowest = std::numeric_limits<int>::min();
    constexpr double highest = std::numeric_limits<int>::max();
    return static_cast<int>(qBound(lowest, number, highest));
}

QJsonObject readObject(const QJsonObject &message, const QString &name)
{
    const QJsonValue value = message.value(name);
    return value.isObject() ? value.toObject() : QJsonObject();
}

namespace {
std::optional<double> numericValue(const QJsonValue &value)
{
    if (value.isDouble())
        return value.toDouble();
    bool isNumber = false;
    // A boolean, null, array or object gives an empty text here, which does not convert, so it
    // ends as no value.
    const double number = value.toString().toDouble(&isNumber);
    return isNumber ? std::optional<double>(number) : std::nullopt;
}
} // namespace

double readNumeric(const QJsonObject &message, const QString &name)
{
    return numericValue(message.value(name)).value_or(0.0);
}

// The server expects the old Windows version names; nothing newer maps to them.
QT_WARNING_PUSH
QT_WARNING_DISABLE_DEPRECATED
QString osVersionName(int windowsVersion)
{
    switch (windowsVersion) {
    // QSysInfo::windowsVersion() gives 0 away from Windows, so the name is empty there, while "-1"
    // stands for a version outside this list.
    case 0:
        return QString();
    case QSysInfo::WV_XP:
        return QStringLiteral("XP");
    case QSysInfo::WV_VISTA:
        return QStringLiteral("VISTA");
    case QSysInfo::WV_WINDOWS7:
        return QStringLiteral("Win7");
    case QSysInfo::WV_WINDOWS8:
        return QStringLiteral("Win8");
    case QSysInfo::WV_WINDOWS8_1:
        return QStringLiteral("Win8.1");
    case QSysInfo::WV_WINDOWS10:
        return QStringLiteral("Win10");
    default:
        return QStringLiteral("-1");
    }
}

QString osVersionName()
{
    return osVersionName(QSysInfo::windowsVersion());
}
QT_WARNING_POP

QJsonObject pingMessage()
{
    return {{"type", "ping"}};
}

QJsonObject registerMessage(const RegistrationData &data)
{
    return {{"type", "register"},
            {"tel", data.tel},
            {"email", data.email},
            {"device_id", data.deviceId},
            {"sys", QLatin1String(SystemName)},
            {"sys_version", osVersionName()},
            {"lang", data.lang}};
}

namespace {
// Shared by the two requests that carry a code; they differ only in their type, and unlike
// registerMessage they leave out the system's name and version.
QJsonObject codeMessage(const char *type, const RegistrationData &data)
{
    return {{"type", QLatin1String(type)}, {"tel", data.tel},  {"email", data.email}, {"code", data.code},
            {"device_id", data.deviceId},  {"lang", data.lang}};
}
} // namespace

QJsonObject registerCodeMessage(const RegistrationData &data)
{
    return codeMessage("registercode", data);
}

QJsonObject loginMessage(const RegistrationData &data)
{
    return codeMessage("login", data);
}

std::optional<QString> CallRequest::uriToCall() const
{
    return sipCallTarget(loginToCall, ipAdress);
}

std::optional<qint16> lvValue(const QJsonValue &value)
{
    const std::optional<double> number = numericValue(value);
    // 2.5 is turned away here, and so is a not-a-number value, which differs from itself. 40000 is
    // whole, so it passes and is held at 32767.
    if (!number || std::trunc(*number) != *number)
        return std::nullopt;
    constexpr double lowest = std::numeric_limits<qint16>::min();
    constexpr double highest = std::numeric_limits<qint16>::max();
    return static_cast<qint16>(qBound(lowest, *number, highest));
}

CallRequest readCallRequest(const QJsonObject &message)
{
    // Without a "data" object the members read as empty texts, 0 and no lv; the caller still gets
    // a request.
    const QJsonObject data = readObject(message, "data");
    CallRequest call;
    call.loginToCall = readText(data, "LOGIN_TO_CALL");
    call.ipAdress = readText(data, "ip_adress");
    call.nbcodes = readInteger(data, "nbcodes");
    call.codes = readText(data, "codes");
    const std::optional<qint16> lv = lvValue(data.value("lv"));
    // Tells an absent lv from a real 0, as the field itself holds 0 in both cases.
    call.hasLv = lv.has_value();
    call.lv = lv.value_or(0);
    return call;
}

namespace {

const QString HiddenSecret = QStringLiteral("***");

bool isSecretName(const QString &name)
{
    // The pattern in maskSecrets names the same two members, so both places have to change
    // together.
    return name == QLatin1String("code") || name == QLatin1String("codes");
}

// Declared ahead because the two overloads call each other to reach nested objects and arrays.
QJsonValue withSecretsHidden(const QJsonValue &value);

QJsonObject withSecretsHidden(const QJsonObject &object)
{
    QJsonObject hidden;
    // A secret member is replaced whole, whatever its type: an array of codes becomes one "***".
    for (auto it = object.begin(); it != object.end(); ++it)
        hidden.insert(it.key(), isSecretName(it.key()) ? QJsonValue(HiddenSecret) : withSecretsHidden(it.value()));
    return hidden;
}

QJsonValue withSecretsHidden(const QJsonValue &value)
{
    if (value.isObject())
        return withSecretsHidden(value.toObject());
    if (!value.isArray())
        return value;
    QJsonArray hidden;
    for (const QJsonValue &item : value.toArray())
        hidden.append(withSecretsHidden(item));
    return hidden;
}

} // namespace

QString maskSecrets(const QString &text)
{
    // Also applied to texts that are not valid JSON, so it works on the raw text.
    // Possessive: with a backtracking point per character, a value of some 20000
    // characters exhausts the matcher's stack, the match fails and the value shows.
    // An escaped line break is an escape too: Qt's parser takes it.
    static const QRegularExpression secret(QStringLiteral(R"re(("codes?"\s*:\s*)("(?:[^"\\]++|\\.)*+"|[^,}\s]++))re"),
                                           QRegularExpression::DotMatchesEverythingOption);
    QString masked = text;
    // The name and colon are kept and the quotes added, so "code":1234 becomes "code":"***" and
    // still parses.
    masked.replace(secret, QStringLiteral("\\1\"") + HiddenSecret + QLatin1Char('"'));
    const QJsonDocument message = QJsonDocument::fromJson(text.toUtf8());
    if (!message.isObject())
        return masked;
    // A name written with escapes ("\u0063odes") slips past the pattern: a message
    // that does not read back with every secret hidden is shown rebuilt instead.
    const QJsonObject hidden = withSecretsHidden(message.object());
    // Parsed objects are compared, so spacing and member order do not matter and an ordinary
    // message keeps its layout. With "codes":[1,2] the pattern replaces only "[1", the text no
    // longer parses, and the rebuilt form is returned.
    if (QJsonDocument::fromJson(masked.toUtf8()).object() == hidden)
        return masked;
    return QString::fromUtf8(QJsonDocument(hidden).toJson(QJsonDocument::Compact));
}
