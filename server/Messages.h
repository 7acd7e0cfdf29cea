#pragma once

#include <QJsonObject>
#include <QString>
#include <QtGlobal>

#include <optional>

// The JSON messages exchanged with the operator's WebSocket server: parsing, the
// reading rules for incoming members and the building of outgoing messages.

// The parsed object; an empty object (after a debug line) for a text that is not
// JSON or whose top level is not an object, and then *isObject is set to false.
QJsonObject parseJsonObject(const QString &text, bool *isObject = nullptr);

// Reading rules: a member that is absent or of another JSON type reads as an
// empty text, 0 or an empty object.
QString readText(const QJsonObject &message, const QString &name);
double readNumber(const QJsonObject &message, const QString &name);
// readNumber truncated towards zero and held within the range of int.
int readInteger(const QJsonObject &message, const QString &name);
QJsonObject readObject(const QJsonObject &message, const QString &name);
// A JSON number, or a text that reads wholly as a number ("1", " 2"), as that
// number; anything else reads as 0.
double readNumeric(const QJsonObject &message, const QString &name);

// "sys_version" for a QSysInfo::WinVersion value, and for this machine.
QString osVersionName(int windowsVersion);
QString osVersionName();

// What the registration messages carry about this installation.
struct RegistrationData
{
    QString tel;
    QString email;
    QString deviceId;
    QString lang;
    QString code;
};

QJsonObject pingMessage();
QJsonObject registerMessage(const RegistrationData &data);
QJsonObject registerCodeMessage(const RegistrationData &data);
QJsonObject loginMessage(const RegistrationData &data);

// The limits of a call request's members, past which it is refused: the SIP address
// (its user part as long as the address allows) and the door codes' message must
// stay within what the SIP library and the history take.
inline constexpr int MaxPanelLoginLength = 256;
inline constexpr int MaxDoorCodesLength = 1024;
inline constexpr int MaxDoorCodeCount = 1024;

// The fields of a call request.
struct CallRequest
{
    QString loginToCall;
    QString ipAdress;
    int nbcodes = 0;
    QString codes;
    bool hasLv = false;
    qint16 lv = 0;

    // "sip:" + LOGIN_TO_CALL (escaped) + "@" + ip_adress; nothing when "ip_adress"
    // is not a plain host, there is no login (see CallTarget.h) or a member is past
    // its limit.
    std::optional<QString> uriToCall() const;
    // The member past its limit and its value's size, for the activity log
    // ("LOGIN_TO_CALL 16300"); empty when every member is within.
    QString outOfBounds() const;
};

CallRequest readCallRequest(const QJsonObject &message);
// "lv" as a 16-bit value, out of range held at the limit, when it is a whole JSON
// number or a text that reads as one. Anything else is no value: 0 would open the
// speech path by itself.
std::optional<qint16> lvValue(const QJsonValue &value);

// The message text with the values of "code" and "codes" members replaced, for
// debug lines that show a whole message: the activation code is the SIP password
// and the door codes open the building.
QString maskSecrets(const QString &text);
