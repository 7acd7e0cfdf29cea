// Parsing, reading rules, outgoing messages, dispatch and version comparison.
#include "server/MessageDispatch.h"
#include "server/Messages.h"
#include "server/VersionCheck.h"
#include "tests/support/TestMain.h"

#include <QCoreApplication>
#include <QJsonDocument>
#include <QSysInfo>

// Table-driven checks of the code between the JSON link and the rest of the client: text becomes
// an object, tolerant readers take fields from it, and the result is turned into an action, a call
// request or a version verdict. The messages going out and the masking of secrets are compared
// with literal results. Qt Test runs each function ending in _data first, then its namesake once
// per row, where QFETCH and QTEST look columns up by name and exact type. This declaration lets
// the action enum be such a column.
Q_DECLARE_METATYPE(IncomingAction)

namespace {
// Malformed text gives a null document and so an empty object, without any error. A literal passed
// here has to be valid JSON, or the row compares against {}.
QJsonObject object(const char *json)
{
    return QJsonDocument::fromJson(json).object();
}
} // namespace

// Qt Test finds the private slots through the meta-object and pairs them by name, so renaming a
// test means renaming its _data function too. No state is kept between tests; each row carries its
// whole input.
class TestMessages : public QObject
{
    Q_OBJECT

private slots:
    void parse_data();
    void parse();
    void readingRules_wrongTypesReadAsDefaults();
    void outgoing_data();
    void outgoing();
    void osVersionName_data();
    void osVersionName();
    void callRequest_data();
    void callRequest();
    void callTarget_data();
    void callTarget();
    void maskSecrets_data();
    void maskSecrets();
    void dispatch_data();
    void dispatch();
    void version_data();
    void version();
};

void TestMessages::parse_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<bool>("isObject");
    QTest::addColumn<QString>("type");
    // Blanks around the object and a line break inside it are ordinary JSON whitespace and must
    // not matter.
    QTest::newRow("object, any layout") << " {\"error\":0,\n\"type\" : \"login\"} " << true << "login";
    QTest::newRow("not JSON") << "hello" << false << "";
    QTest::newRow("truncated") << "{\"type\":" << false << "";
    QTest::newRow("empty text") << "" << false << "";
    // Valid JSON, yet the top level is an array. It counts as not an object, even though an object
    // with a type sits inside.
    QTest::newRow("array") << "[{\"type\":\"ping\"}]" << false << "";
    QTest::newRow("bare string") << "\"ping\"" << false << "";
    // The accent must survive the way through the parser: é is one character in the QString and
    // two bytes in UTF-8.
    QTest::newRow("UTF-8 text") << "{\"type\":\"pingé\"}" << true << "pingé";
}

void TestMessages::parse()
{
    QFETCH(QString, text);
    QFETCH(bool, isObject);
    QFETCH(QString, type);
    // Starts as the opposite of the expected answer, so a parser that left the flag untouched
    // would fail the comparison.
    bool parsed = !isObject;
    const QJsonObject message = parseJsonObject(text, &parsed);
    QCOMPARE(parsed, isObject);
    // Reading from the empty object of a failed parse gives an empty text, which is why those rows
    // expect an empty type.
    QCOMPARE(readText(message, "type"), type);
    if (!isObject)
        QVERIFY(message.isEmpty());
}

void TestMessages::readingRules_wrongTypesReadAsDefaults()
{
    // The keys pair a value with the wrong reader on purpose: a number read as text, a text read
    // as a number, an array read as an object, and a number far beyond int.
    const QJsonObject m = object(R"({"s": 5, "n": "7", "o": [1], "big": 1e300, "neg": -2.7, "t": "x", "d": {"a": 1}})");
    QCOMPARE(readText(m, "s"), QString());
    QCOMPARE(readText(m, "absent"), QString());
    QCOMPARE(readText(m, "t"), QString("x"));
    // This reader does not convert text: "7" gives 0, not 7. The lv and error fields follow a
    // looser rule, tested further down.
    QCOMPARE(readNumber(m, "n"), 0.0);
    QCOMPARE(readNumber(m, "neg"), -2.7);
    // The fraction is cut towards zero: -2.7 gives -2, where rounding down or to nearest would
    // give -3.
    QCOMPARE(readInteger(m, "neg"), -2);
    // A value too large for int stops at the limit. A plain cast of 1e300 to int would be
    // undefined behaviour.
    QCOMPARE(readInteger(m, "big"), std::numeric_limits<int>::max());
    QVERIFY(readObject(m, "o").isEmpty());
    QVERIFY(readObject(m, "t").isEmpty());
    QCOMPARE(readObject(m, "d").value("a").toInt(), 1);
}

void TestMessages::outgoing_data()
{
    // Filled by position: telephone, e-mail, device id, language, code. Two fields swapped would
    // still compile, since they are texts, and show up only in the rows below.
    const RegistrationData data{"0601020304", "a@b.fr", "{0000-uuid}", "fr-FR", "123456"};
    QTest::addColumn<QJsonObject>("message");
    QTest::addColumn<QJsonObject>("expected");
    QTest::newRow("ping") << pingMessage() << object(R"({"type": "ping"})");
    // The code is present in the data but must not appear in this message. The system version is
    // computed by the same function on the machine running the test, so the row holds on any
    // system; its values are pinned in osVersionName.
    QTest::newRow("register") << registerMessage(data)
                              << QJsonObject{{"type", "register"}, {"tel", "0601020304"},
                                             {"email", "a@b.fr"},  {"device_id", "{0000-uuid}"},
                                             {"sys", "WINDOWS"},   {"sys_version", ::osVersionName()},
                                             {"lang", "fr-FR"}};
    QTest::newRow("registercode") << registerCodeMessage(data)
                                  << object(R"({"type": "registercode", "tel": "0601020304", "email": "a@b.fr",
                                                "code": "123456", "device_id": "{0000-uuid}", "lang": "fr-FR"})");
    // Carries the same fields as registercode; only the type differs.
    QTest::newRow("login") << loginMessage(data) << object(R"({"type": "login", "tel": "0601020304", "email": "a@b.fr",
                                         "code": "123456", "device_id": "{0000-uuid}", "lang": "fr-FR"})");
}

void TestMessages::outgoing()
{
    QFETCH(QJsonObject, message);
    QFETCH(QJsonObject, expected);
    // QJsonObject compares by key and value, so the order in which the literals list their keys
    // has no effect.
    QCOMPARE(message, expected);
    for (const QJsonValue &value : message)
        QVERIFY2(value.isString(), "every value the client sends is a string");
}

void TestMessages::osVersionName_data()
{
    QTest::addColumn<int>("windowsVersion");
    QTest::addColumn<QString>("name");
    // Zero gives an empty name, whereas a version that has a number but no name in the table gives
    // "-1", as in the last row.
    QTest::newRow("not recognised") << 0 << "";
    QTest::newRow("XP") << int(QSysInfo::WV_XP) << "XP";
    QTest::newRow("Vista") << int(QSysInfo::WV_VISTA) << "VISTA";
    QTest::newRow("7") << int(QSysInfo::WV_WINDOWS7) << "Win7";
    QTest::newRow("8") << int(QSysInfo::WV_WINDOWS8) << "Win8";
    QTest::newRow("8.1") << int(QSysInfo::WV_WINDOWS8_1) << "Win8.1";
    QTest::newRow("10") << int(QSysInfo::WV_WINDOWS10) << "Win10";
    QTest::newRow("other") << int(QSysInfo::WV_2000) << "-1";
}

void TestMessages::osVersionName()
{
    QFETCH(int, windowsVersion);
    QFETCH(QString, name);
    // The leading :: is needed: inside the class the plain name means the test slot, which hides
    // the free function.
    QCOMPARE(::osVersionName(windowsVersion), name);
}

// An empty uri column stands for a request without an address to call. Where hasLv is false the lv
// column is 0, the value the field keeps when nothing was read, so hasLv alone tells a missing lv
// from a real 0.
void TestMessages::callRequest_data()
{
    QTest::addColumn<QString>("json");
    QTest::addColumn<QString>("uri");
    QTest::addColumn<int>("nbcodes");
    QTest::addColumn<QString>("codes");
    QTest::addColumn<bool>("hasLv");
    QTest::addColumn<int>("lv");
    QTest::newRow("complete")
        << R"({"type":"call","data":{"LOGIN_TO_CALL":"panel7","ip_adress":"10.0.0.9","nbcodes":2,"codes":"12#34","lv":"0"}})"
        << "sip:panel7@10.0.0.9" << 2 << "12#34" << true << 0;
    QTest::newRow("no lv") << R"({"data":{"LOGIN_TO_CALL":"p","ip_adress":"h","nbcodes":1,"codes":"9"}})"
                           << "sip:p@h" << 1 << "9" << false << 0;
    // The two numbers follow different rules: nbcodes must be a JSON number, so "2" gives 0, while
    // lv accepts text and "3" gives 3.
    QTest::newRow("nbcodes as string") << R"({"data":{"nbcodes":"2","lv":"3"}})"
                                       << "" << 0 << "" << true << 3;
    QTest::newRow("lv as number") << R"({"data":{"lv":1}})"
                                  << "" << 0 << "" << true << 1;
    QTest::newRow("lv as number 0") << R"({"data":{"lv":0}})"
                                    << "" << 0 << "" << true << 0;
    QTest::newRow("lv text with blanks") << R"({"data":{"lv":" 2 "}})"
                                         << "" << 0 << "" << true << 2;
    // Unreadable values leave the stored one alone: 0 would open the microphone.
    QTest::newRow("lv not a number") << R"({"data":{"lv":"abc"}})"
                                     << "" << 0 << "" << false << 0;
    QTest::newRow("lv empty text") << R"({"data":{"lv":""}})"
                                   << "" << 0 << "" << false << 0;
    QTest::newRow("lv null") << R"({"data":{"lv":null}})"
                             << "" << 0 << "" << false << 0;
    QTest::newRow("lv boolean") << R"({"data":{"lv":false}})"
                                << "" << 0 << "" << false << 0;
    // Cutting 0.5 to a whole number would give 0, a meaningful level, so a fraction counts as
    // unreadable.
    QTest::newRow("lv fraction") << R"({"data":{"lv":0.5}})"
                                 << "" << 0 << "" << false << 0;
    QTest::newRow("lv number above 16 bits") << R"({"data":{"lv":1e10}})"
                                             << "" << 0 << "" << true << 32767;
    // Clamped, not wrapped. Keeping the low 16 bits of 65536 would leave 0, which is exactly the
    // value that must not appear by accident.
    QTest::newRow("lv above 16 bits") << R"({"data":{"lv":"65536"}})"
                                      << "" << 0 << "" << true << 32767;
    // Same rule at the other end: wrapping -70000 would give -4464, clamping gives -32768.
    QTest::newRow("lv below 16 bits") << R"({"data":{"lv":"-70000"}})"
                                      << "" << 0 << "" << true << -32768;
    QTest::newRow("data not an object") << R"({"data":"x"})"
                                        << "" << 0 << "" << false << 0;
}

void TestMessages::callRequest()
{
    QFETCH(QString, json);
    const CallRequest call = readCallRequest(parseJsonObject(json));
    // The address is optional; value_or turns its absence into the empty text used in the table.
    QTEST(call.uriToCall().value_or(QString()), "uri");
    QTEST(call.nbcodes, "nbcodes");
    QTEST(call.codes, "codes");
    QTEST(call.hasLv, "hasLv");
    // The cast makes the type match the int column, since QTEST looks the column up with the type
    // of the expression.
    QTEST(int(call.lv), "lv");
}

// The two halves of the address are treated differently. A host must be a plain IPv4 address, IPv6
// address or host name, otherwise the whole address is refused. A login that is not empty is kept,
// with the characters that have a meaning in a SIP address percent-encoded.
void TestMessages::callTarget_data()
{
    QTest::addColumn<QString>("login");
    QTest::addColumn<QString>("host");
    // Empty: refused.
    QTest::addColumn<QString>("uri");
    QTest::newRow("IPv4") << "panel7"
                          << "10.0.0.9"
                          << "sip:panel7@10.0.0.9";
    QTest::newRow("host name") << "p"
                               << "platine-3.residence.example"
                               << "sip:p@platine-3.residence.example";
    QTest::newRow("single-label name") << "p"
                                       << "localhost"
                                       << "sip:p@localhost";
    // A bare IPv6 address gets brackets, because its colons would otherwise read as the start of a
    // port.
    QTest::newRow("IPv6 bare") << "p"
                               << "fd00::2"
                               << "sip:p@[fd00::2]";
    // The address is rewritten in its short lower-case form: FD00:0::2 and fd00::2 give the same
    // result.
    QTest::newRow("IPv6 bracketed") << "p"
                                    << "[FD00:0::2]"
                                    << "sip:p@[fd00::2]";
    // These punctuation marks are allowed as they are in the user part, so they must come through
    // without percent signs.
    QTest::newRow("phone-like login kept") << "+33-1(2)3_a.b!~*'&=$,"
                                           << "h"
                                           << "sip:+33-1(2)3_a.b!~*'&=$,@h";
    // In a SIP address a semicolon starts a parameter, and maddr would send the call to another
    // machine than the host shown.
    QTest::newRow("maddr in the host") << "p"
                                       << "127.0.0.2;maddr=127.0.0.3"
                                       << "";
    QTest::newRow("transport in the host") << "p"
                                           << "127.0.0.2;transport=tcp"
                                           << "";
    QTest::newRow("port in the host") << "p"
                                      << "127.0.0.2:5070"
                                      << "";
    QTest::newRow("IPv6 with port") << "p"
                                    << "[fd00::2]:5070"
                                    << "";
    QTest::newRow("IPv6 with zone") << "p"
                                    << "fe80::1%eth0"
                                    << "";
    QTest::newRow("header in the host") << "p"
                                        << "127.0.0.2?Route=%3Csip:127.0.0.3;lr%3E"
                                        << "";
    QTest::newRow("CR LF in the host") << "p"
                                       << "127.0.0.2\r\nRoute: <sip:127.0.0.3;lr>"
                                       << "";
    QTest::newRow("second user in the host") << "p"
                                             << "x@127.0.0.3"
                                             << "";
    QTest::newRow("short IPv4") << "p"
                                << "127.1"
                                << "";
    QTest::newRow("IPv4 out of range") << "p"
                                       << "10.0.0.256"
                                       << "";
    // Three parts are too few for IPv4, and a last label made of digits rules it out as a host
    // name.
    QTest::newRow("numeric last label") << "p"
                                        << "1.2.3"
                                        << "";
    // A leading zero can mean octal to some parsers, making 010 either 8 or 10, so the form is
    // refused.
    QTest::newRow("leading zeros") << "p"
                                   << "010.0.0.9"
                                   << "";
    QTest::newRow("blank around the host") << "p"
                                           << " 10.0.0.9"
                                           << "";
    QTest::newRow("hyphen at a label's end") << "p"
                                             << "a-.example"
                                             << "";
    // 64 letters, one more than DNS allows in a label.
    QTest::newRow("label over 63") << "p" << QString(64, QLatin1Char('a')) + ".example"
                                   << "";
    QTest::newRow("non-ASCII name") << "p" << QString::fromUtf8("h\u00e9") << "";
    QTest::newRow("empty host") << "p"
                                << ""
                                << "";
    QTest::newRow("empty login") << ""
                                 << "10.0.0.9"
                                 << "";
    // The percent sign itself is encoded, so %3C becomes %253C and decodes back to the login as
    // received. The question mark becomes %3F, colon %3A and semicolon %3B, while = stays.
    QTest::newRow("header in the login") << "p?Route=%3Csip:127.0.0.3;lr%3E"
                                         << "127.0.0.2"
                                         << "sip:p%3FRoute=%253Csip%3A127.0.0.3%3Blr%253E@127.0.0.2";
    QTest::newRow("parameter in the login") << "p;maddr=127.0.0.3"
                                            << "127.0.0.2"
                                            << "sip:p%3Bmaddr=127.0.0.3@127.0.0.2";
    // With @ written as %40, the one bare @ left is the separator, and the host after it is the
    // one that was checked.
    QTest::newRow("second host in the login") << "p@127.0.0.3:5070"
                                              << "127.0.0.2"
                                              << "sip:p%40127.0.0.3%3A5070@127.0.0.2";
    // CR and LF become %0D%0A, so the login cannot begin a new line in a SIP message.
    QTest::newRow("CR LF and blank in the login") << "p\r\nX: y"
                                                  << "h"
                                                  << "sip:p%0D%0AX%3A%20y@h";
    // Encoding works on UTF-8 bytes: é is C3 A9, hence two escapes for one character.
    QTest::newRow("non-ASCII login") << QString::fromUtf8("caf\u00e9") << "h"
                                     << "sip:caf%C3%A9@h";
}

void TestMessages::callTarget()
{
    QFETCH(QString, login);
    QFETCH(QString, host);
    // The JSON is built by Qt rather than pasted together, so quotes and line breaks in a row are
    // escaped properly and reach readCallRequest unchanged.
    const QString json = QString::fromUtf8(
        QJsonDocument(QJsonObject{{"data", QJsonObject{{"LOGIN_TO_CALL", login}, {"ip_adress", host}}}}).toJson());
    QTEST(readCallRequest(parseJsonObject(json)).uriToCall().value_or(QString()), "uri");
}

// The values of "code" and "codes" are replaced by three stars. The rows also fix what happens to
// the surrounding text, which stays as written unless the name itself is spelled with escapes.
void TestMessages::maskSecrets_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("masked");
    QTest::newRow("indented code") << "{\n    \"code\": \"483920\",\n    \"type\": \"login\"\n}"
                                   << "{\n    \"code\": \"***\",\n    \"type\": \"login\"\n}";
    // The value contains an escaped quote, so masking has to run on to the real closing quote or
    // 34 would stay visible. The name nbcodes ends in the same letters and keeps its value.
    QTest::newRow("door codes") << R"({"data":{"codes":"12#\"34","nbcodes":2}})"
                                << R"({"data":{"codes":"***","nbcodes":2}})";
    QTest::newRow("codes as number") << R"({"codes": 1234})"
                                     << R"({"codes": "***"})";
    // No closing quote exists here. The mask covers everything to the end of the text and supplies
    // the quote, but the missing brace is not added.
    QTest::newRow("truncated JSON") << R"({"code":"5555)"
                                    << R"({"code":"***")";
    QTest::newRow("nothing secret") << R"({"type":"ping","nbcodes":3})"
                                    << R"({"type":"ping","nbcodes":3})";
    QTest::newRow("name written with escapes") << R"({"type":"call","data":{"\u0063odes":"4711"}})"
                                               << R"({"data":{"codes":"***"},"type":"call"})";
    // A backslash followed by a real line break is not valid JSON; the mask must still cross the
    // line to cover the digits.
    QTest::newRow("escaped line break") << "{\"codes\":\"\\\n4711\"}"
                                        << R"({"codes":"***"})";
    // As long as the link lets a message be (64 KiB), plain and full of escapes.
    QTest::newRow("60000 characters") << QStringLiteral(R"({"codes":"%1"})").arg(QString(60000, '7'))
                                      << R"({"codes":"***"})";
    // 60000 backslashes form 30000 complete pairs. The count is even, so the quote after them
    // closes the value.
    QTest::newRow("30000 escapes") << QStringLiteral(R"({"codes":"%1"})").arg(QString(60000, '\\'))
                                   << R"({"codes":"***"})";
}

void TestMessages::maskSecrets()
{
    QFETCH(QString, text);
    QTEST(::maskSecrets(text), "masked");
}

void TestMessages::dispatch_data()
{
    QTest::addColumn<int>("situation");
    QTest::addColumn<QString>("json");
    QTest::addColumn<IncomingAction>("action");
    // A ping is recognised before the situation or the error field is looked at, hence the same
    // action from -1 to 5 despite error 1.
    for (int situation = -1; situation <= 5; ++situation)
        QTest::addRow("ping in %d", situation)
            << situation << R"({"type":"ping","error":1})" << IncomingAction::PingAnswer;
    // The type is compared with its case. Once it is not a ping, situation 1 looks only at the
    // error, and a missing error reads as 0.
    QTest::newRow("Ping is no ping") << 1 << R"({"type":"Ping"})" << IncomingAction::RegisterAccepted;
    QTest::newRow("register accepted") << 1 << R"({"type":"register","error":0})" << IncomingAction::RegisterAccepted;
    QTest::newRow("register refused") << 1 << R"({"error":1,"mess":"non"})" << IncomingAction::RegisterRefused;
    QTest::newRow("register error 2") << 1 << R"({"error":2})" << IncomingAction::Ignore;
    // Compared without cutting the fraction: 0.5 taken as 0 would count as an acceptance.
    QTest::newRow("register error 0.5") << 1 << R"({"error":0.5})" << IncomingAction::Ignore;
    QTest::newRow("error as text 1") << 1 << R"({"error":"1"})" << IncomingAction::RegisterRefused;
    QTest::newRow("error as text 0") << 1 << R"({"error":"0"})" << IncomingAction::RegisterAccepted;
    // The blank is skipped and the text read as 2. Were it unreadable it would count as 0 and
    // accept the registration.
    QTest::newRow("error as text, blank") << 1 << R"({"error":" 2"})" << IncomingAction::Ignore;
    QTest::newRow("error as other text reads 0") << 1 << R"({"error":"non"})" << IncomingAction::RegisterAccepted;
    QTest::newRow("error null reads 0") << 1 << R"({"error":null})" << IncomingAction::RegisterAccepted;
    QTest::newRow("login refused as text")
        << 4 << R"({"type":"login","error":"1","mess":"x"})" << IncomingAction::LoginRefused;
    QTest::newRow("call with error text") << 5 << R"({"type":"call","error":"1"})" << IncomingAction::Ignore;
    QTest::newRow("code accepted") << 3 << R"({"error":0})" << IncomingAction::CodeAccepted;
    // In situations 3 and 4 an error other than 0 is a refusal, here 7 and -1, whereas situation 1
    // refuses on 1 and ignores 2.
    QTest::newRow("code refused") << 3 << R"({"error":7})" << IncomingAction::CodeRefused;
    QTest::newRow("login accepted") << 4 << R"({"type":"login"})" << IncomingAction::LoginAccepted;
    QTest::newRow("login refused") << 4 << R"({"error":-1})" << IncomingAction::LoginRefused;
    QTest::newRow("call") << 5 << R"({"type":"call","data":{}})" << IncomingAction::CallRequest;
    // Once logged in, both conditions are needed: the type must be call and the error must be 0.
    QTest::newRow("call with error") << 5 << R"({"type":"call","error":1})" << IncomingAction::Ignore;
    QTest::newRow("other type logged in") << 5 << R"({"type":"login","error":0})" << IncomingAction::Ignore;
    // The situation decides, not the type: while the login answer is awaited, a call without error
    // is taken as that answer.
    QTest::newRow("call before login") << 4 << R"({"type":"call"})" << IncomingAction::LoginAccepted;
    for (int situation : {-1, 0, 2})
        QTest::addRow("ignored in %d", situation)
            << situation << R"({"type":"call","error":0})" << IncomingAction::Ignore;
}

void TestMessages::dispatch()
{
    QFETCH(int, situation);
    QFETCH(QString, json);
    QTEST(incomingAction(situation, parseJsonObject(json)), "action");
}

// Versions are compared as whole numbers with the dots removed: 2.24 is 224, so 2.25 (225) and
// 2.2.5 (225) are newer, while 3.0 is 30 and is not.
void TestMessages::version_data()
{
    QTest::addColumn<QString>("versions");
    QTest::addColumn<QString>("appVersion");
    QTest::addColumn<bool>("newer");
    QTest::newRow("same") << R"({"pc":"2.24"})"
                          << "2.24" << false;
    QTest::newRow("2.25") << R"({"pc":"2.25"})"
                          << "2.24" << true;
    QTest::newRow("3.0 is 30") << R"({"pc":"3.0"})"
                               << "2.24" << false;
    QTest::newRow("2.2.5 is 225") << R"({"pc":"2.2.5"})"
                                  << "2.24" << true;
    QTest::newRow("no pc") << R"({"windows":"9.9"})"
                           << "2.24" << false;
    QTest::newRow("pc not a number") << R"({"pc":"beta"})"
                                     << "2.24" << false;
    // The version has to be a JSON text; a number is not converted and announces nothing.
    QTest::newRow("pc as number") << R"({"pc":3.5})"
                                  << "2.24" << false;
    // A local version without a number ranks below the announced 0.1, which reads as 1.
    QTest::newRow("local not a number") << R"({"pc":"0.1"})"
                                        << "dev" << true;
}

void TestMessages::version()
{
    QFETCH(QString, versions);
    QFETCH(QString, appVersion);
    QTEST(newerClientAnnounced(parseJsonObject(versions), appVersion), "newer");
}

DOMIVOX_TEST_MAIN(TestMessages, QCoreApplication)
#include "tst_messages.moc"
