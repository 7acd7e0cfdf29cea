#include "tools/operator/OperatorServer.h"

#include "tools/operator/DescriptorListener.h"

#include <QDateTime>
#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QRandomGenerator>
#include <QSaveFile>
#include <QSslCertificate>
#include <QSslKey>
#include <QSslSocket>
#include <QWebSocket>
#include <QWebSocketServer>

#include <algorithm>

namespace {

// The order matters to the reply: badMember reports the first faulty name in this order.
const QStringList registerMembers = {"tel", "email", "device_id", "sys", "sys_version", "lang"};
const QStringList codeMembers = {"tel", "email", "code", "device_id", "lang"};
// Members that the client must fill in; the others may be empty texts.
const QStringList requiredTexts = {"tel", "email", "device_id"};

// The line break keeps the two parts apart in the key: without it, "12" with "3a" and "123" with
// "a" would both give "123a" and share one pending registration.
QString accountKey(const QString &tel, const QString &email)
{
    return tel + QLatin1Char('\n') + email;
}

// mess goes out with refusals only; on error 0 it is dropped, so callers pass an empty text.
QJsonObject answer(const QString &type, int error, const QString &mess)
{
    QJsonObject reply{{"type", type}, {"error", error}};
    if (error != 0)
        reply.insert("mess", mess);
    return reply;
}

// The first member that is missing, not a string or wrongly empty; empty when all are fine.
QString badMember(const QJsonObject &message, const QStringList &members)
{
    for (const QString &name : members) {
        // An absent member reads as Undefined, which is not a string, so one test covers both
        // missing and mistyped. With "lang" set to "" the check passes, with "tel" set to "" it
        // returns "tel". An empty "code" passes too and is left to the comparison with the stored
        // code.
        const QJsonValue value = message.value(name);
        if (!value.isString() || (requiredTexts.contains(name) && value.toString().isEmpty()))
            return name;
    }
    return QString();
}

QString peerName(const QWebSocket *client)
{
    return client->peerAddress().toString() + QLatin1Char(':') + QString::number(client->peerPort());
}

QJsonObject accountToJson(const OperatorServer::Account &account)
{
    return {{"tel", account.tel}, {"email", account.email}, {"device_id", account.deviceId}, {"code", account.code}};
}

// Also reads a login request, whose member names are those of the accounts file. Absent members
// become empty texts, with no fault reported.
OperatorServer::Account accountFromJson(const QJsonObject &object)
{
    return {object.value("tel").toString(), object.value("email").toString(), object.value("device_id").toString(),
            object.value("code").toString()};
}

} // namespace

OperatorServer::OperatorServer(QObject *parent)
    : QObject(parent)
    , m_listener(new DescriptorListener([this](qintptr descriptor) { onIncoming(descriptor); }, this))
    , m_server(new QWebSocketServer(QStringLiteral("domivox-operator"), QWebSocketServer::NonSecureMode, this))
{
    // Accepting by default; the texts are those of a refusal.
    m_answers[Request::Register] = {0, QStringLiteral("Inscription refusée par l'opérateur")};
    m_answers[Request::RegisterCode] = {0, QStringLiteral("Code d'activation incorrect")};
    m_answers[Request::Login] = {0, QStringLiteral("Compte inconnu")};
    connect(m_server, &QWebSocketServer::newConnection, this, &OperatorServer::onNewConnection);
}

OperatorServer::~OperatorServer()
{
    // Done here, while the members still exist: clients cut by close() can reach onClientGone,
    // which uses m_sessions. The base class would delete the sockets only after the members are
    // gone.
    close();
}

bool OperatorServer::serverTls(const QString &certFile, const QString &keyFile, QSslConfiguration *tls, QString *error)
{
    const QList<QSslCertificate> chain = QSslCertificate::fromPath(certFile, QSsl::Pem);
    QFile keyIn(keyFile);
    if (chain.isEmpty()) {
        *error = QStringLiteral("no certificate in %1").arg(certFile);
        return false;
    }
    if (!keyIn.open(QIODevice::ReadOnly)) {
        *error = QStringLiteral("cannot read %1").arg(keyFile);
        return false;
    }
    const QSslKey key(&keyIn, QSsl::Rsa, QSsl::Pem);
    if (key.isNull()) {
        *error = QStringLiteral("no RSA private key in %1").arg(keyFile);
        return false;
    }
    *tls = QSslConfiguration();
    tls->setLocalCertificateChain(chain);
    tls->setPrivateKey(key);
    tls->setPeerVerifyMode(QSslSocket::VerifyNone);
    return true;
}

bool OperatorServer::listen(const QSslConfiguration &tls, const QHostAddress &address, quint16 port)
{
    m_tls = tls;
    return m_listener->listen(address, port);
}

void OperatorServer::close()
{
    m_listener->close();
    // Links and connections still in their TLS handshake alike.
    const QList<QSslSocket *> sockets = m_listener->findChildren<QSslSocket *>();
    for (QSslSocket *socket : sockets)
        socket->abort();
}

bool OperatorServer::isListening() const
{
    return m_listener->isListening();
}

quint16 OperatorServer::port() const
{
    return m_listener->serverPort();
}

QString OperatorServer::errorString() const
{
    return m_listener->errorString();
}

void OperatorServer::setAnswer(Request request, int error, const QString &mess)
{
    Answer &a = m_answers[request];
    a.error = error;
    // An empty mess keeps the text already stored. After a refusal with "Closed" and then an
    // acceptance without text, "Closed" is still what an unknown account is told at login.
    if (!mess.isEmpty())
        a.mess = mess;
}

void OperatorServer::setAnswerPings(bool answer)
{
    m_answerPings = answer;
}

void OperatorServer::setLatestVersion(const QString &pc)
{
    m_latestVersion = pc;
}

void OperatorServer::setFixedCode(const QString &code)
{
    m_fixedCode = code;
}

void OperatorServer::setCodeFile(const QString &path)
{
    m_codeFile = path;
}

void OperatorServer::setRecordFile(const QString &path)
{
    m_recordFile = path;
}

bool OperatorServer::setAccountsFile(const QString &path, QString *error)
{
    m_accountsFile = path;
    QFile in(path);
    if (!in.exists())
        return true;
    QJsonParseError parse{};
    const QJsonDocument doc =
        in.open(QIODevice::ReadOnly) ? QJsonDocument::fromJson(in.readAll(), &parse) : QJsonDocument();
    if (!doc.isArray()) {
        *error = QStringLiteral("%1 is not a JSON array of accounts").arg(path);
        m_accountsFile.clear();
        return false;
    }
    for (const QJsonValue &v : doc.array())
        m_accounts.append(accountFromJson(v.toObject()));
    return true;
}

void OperatorServer::setRingAfterLogin(const std::optional<CallRequest> &call)
{
    m_ringAfterLogin = call;
}

void OperatorServer::addAccount(const Account &account)
{
    m_accounts.append(account);
    saveAccounts();
}

void OperatorServer::addRegistration(const Account &account)
{
    // Registering again with the same tel and e-mail replaces the waiting entry, so only the
    // latest code and device can be confirmed.
    m_pending.insert(accountKey(account.tel, account.email), account);
}

QList<OperatorServer::Account> OperatorServer::accounts() const
{
    return m_accounts;
}

QJsonObject OperatorServer::callMessage(const CallRequest &call)
{
    QJsonObject data{{"LOGIN_TO_CALL", call.loginToCall},
                     {"ip_adress", call.ipAdress},
                     {"nbcodes", call.nbcodes},
                     {"codes", call.codes}};
    // An lv that is set but empty is still sent; only an unset one leaves the member out.
    if (call.lv)
        data.insert("lv", *call.lv);
    return {{"type", "call"}, {"error", 0}, {"data", data}};
}

int OperatorServer::sendCall(const CallRequest &call)
{
    int sent = 0;
    for (QWebSocket *client : speakingClients()) {
        if (m_sessions.value(client).loggedIn) {
            send(client, callMessage(call));
            ++sent;
        }
    }
    return sent;
}

int OperatorServer::sendText(const QString &text)
{
    const QList<QWebSocket *> clients = speakingClients();
    for (QWebSocket *client : clients) {
        record("out", client, text);
        client->sendTextMessage(text);
    }
    return clients.size();
}

int OperatorServer::sendBinary(const QByteArray &data)
{
    const QList<QWebSocket *> clients = speakingClients();
    for (QWebSocket *client : clients) {
        record("out", client, QStringLiteral("<binary %1 bytes>").arg(data.size()));
        client->sendBinaryMessage(data);
    }
    return clients.size();
}

void OperatorServer::dropConnections()
{
    // The keys are copied first because abort() can emit disconnected at once, and onClientGone
    // then removes the entry from m_sessions during the loop.
    const QList<QWebSocket *> clients = m_sessions.keys();
    for (QWebSocket *client : clients)
        client->abort();
}

int OperatorServer::silenceConnections()
{
    int silenced = 0;
    for (QWebSocket *client : speakingClients()) {
        Session &session = m_sessions[client];
        if (!session.transport)
            continue;
        // Qt's link reads only when told that bytes came: untold, it reads nothing
        // and answers nothing, while the socket below keeps TCP up and still reports
        // the client's going.
        disconnect(session.transport, &QIODevice::readyRead, nullptr, nullptr);
        session.silent = true;
        ++silenced;
    }
    return silenced;
}

void OperatorServer::setCloseAfterLogin(bool close)
{
    m_closeAfterLogin = close;
}

QList<QWebSocket *> OperatorServer::speakingClients() const
{
    QList<QWebSocket *> clients;
    for (auto it = m_sessions.cbegin(); it != m_sessions.cend(); ++it) {
        if (!it.value().silent)
            clients << it.key();
    }
    return clients;
}

int OperatorServer::clientCount() const
{
    return m_sessions.size();
}

QStringList OperatorServer::received() const
{
    return m_received;
}

void OperatorServer::clearReceived()
{
    m_received.clear();
}

void OperatorServer::onIncoming(qintptr descriptor)
{
    auto *socket = new QSslSocket(m_listener);
    if (!socket->setSocketDescriptor(descriptor)) {
        delete socket;
        return;
    }
    // Once a link, the WebSocket server deletes its socket when it goes; before, we do.
    connect(socket, &QSslSocket::disconnected, socket, &QObject::deleteLater);
    connect(socket, &QSslSocket::encrypted, this, [this, socket] { m_server->handleConnection(socket); });
    socket->setSslConfiguration(m_tls);
    socket->startServerEncryption();
}

QSslSocket *OperatorServer::transportOf(const QWebSocket *client) const
{
    const QList<QSslSocket *> sockets = m_listener->findChildren<QSslSocket *>();
    const auto found = std::find_if(sockets.cbegin(), sockets.cend(), [client](const QSslSocket *socket) {
        return socket->peerPort() == client->peerPort() && socket->peerAddress() == client->peerAddress();
    });
    return found == sockets.cend() ? nullptr : *found;
}

void OperatorServer::onNewConnection()
{
    while (QWebSocket *client = m_server->nextPendingConnection()) {
        Session session;
        session.transport = transportOf(client);
        m_sessions.insert(client, session);
        connect(client, &QWebSocket::textMessageReceived, this,
                [this, client](const QString &text) { onTextMessage(client, text); });
        connect(client, &QWebSocket::disconnected, this, [this, client] { onClientGone(client); });
        emit clientConnected();
    }
}

void OperatorServer::onClientGone(QWebSocket *client)
{
    // Only the call that really removes the entry goes on, so a client is deleted and reported
    // once.
    if (m_sessions.remove(client) == 0)
        return;
    // Deletion is deferred because this runs inside a signal of the very socket.
    client->deleteLater();
    emit clientDisconnected();
}

void OperatorServer::onTextMessage(QWebSocket *client, const QString &text)
{
    m_received.append(text);
    record("in", client, text);
    emit messageReceived(text);
    const QJsonDocument doc = QJsonDocument::fromJson(text.toUtf8());
    if (!doc.isObject())
        return;
    const QJsonObject reply = handle(client, doc.object());
    if (!reply.isEmpty())
        send(client, reply);
    const bool loginAccepted = reply.value("type") == QLatin1String("login") && reply.value("error").toInt() == 0;
    if (loginAccepted && m_ringAfterLogin)
        send(client, callMessage(*m_ringAfterLogin));
    if (loginAccepted && m_closeAfterLogin)
        client->close(QWebSocketProtocol::CloseCodeGoingAway, QStringLiteral("closing after the login"));
}

QJsonObject OperatorServer::handle(QWebSocket *client, const QJsonObject &message)
{
    const QString type = message.value("type").toString();
    if (type == QLatin1String("ping"))
        return m_answerPings ? QJsonObject{{"type", "ping"}} : QJsonObject();
    if (type == QLatin1String("register"))
        return answerRegister(message);
    if (type == QLatin1String("registercode"))
        return answerRegisterCode(message);
    if (type == QLatin1String("login"))
        return answerLogin(client, message);
    return QJsonObject();
}

QJsonObject OperatorServer::answerRegister(const QJsonObject &message)
{
    // The shape is checked before the configured answer: a malformed request gets error 1 and the
    // name of the bad member even while another error is set.
    const QString bad = badMember(message, registerMembers);
    if (!bad.isEmpty())
        return answer("register", 1, QStringLiteral("Requête invalide : %1").arg(bad));
    const Answer configured = m_answers.value(Request::Register);
    if (configured.error != 0)
        return answer("register", configured.error, configured.mess);
    const Account account{message.value("tel").toString(), message.value("email").toString(),
                          message.value("device_id").toString(), newCode()};
    addRegistration(account);
    if (!m_codeFile.isEmpty()) {
        // QSaveFile puts the new content in place at commit(), so a reader of the file does not
        // meet a half-written code. A failure here does not affect the reply.
        QSaveFile out(m_codeFile);
        if (out.open(QIODevice::WriteOnly)) {
            out.write(account.code.toUtf8());
            out.commit();
        }
    }
    emit codeMailed(account.email, account.code);
    return answer("register", 0, QString());
}

QJsonObject OperatorServer::answerRegisterCode(const QJsonObject &message)
{
    const QString bad = badMember(message, codeMembers);
    if (!bad.isEmpty())
        return answer("registercode", 1, QStringLiteral("Requête invalide : %1").arg(bad));
    const Answer configured = m_answers.value(Request::RegisterCode);
    const QString key = accountKey(message.value("tel").toString(), message.value("email").toString());
    const auto pending = m_pending.constFind(key);
    const bool matches = pending != m_pending.cend() && pending->code == message.value("code").toString()
                         && pending->deviceId == message.value("device_id").toString();
    if (configured.error != 0 || !matches)
        return answer("registercode", configured.error != 0 ? configured.error : 1, configured.mess);
    addAccount(*pending);
    m_pending.remove(key);
    return answer("registercode", 0, QString());
}

QJsonObject OperatorServer::answerLogin(QWebSocket *client, const QJsonObject &message)
{
    const QString bad = badMember(message, codeMembers);
    if (!bad.isEmpty())
        return answer("login", 1, QStringLiteral("Requête invalide : %1").arg(bad));
    const Answer configured = m_answers.value(Request::Login);
    const Account asked = accountFromJson(message);
    // Any entry with all four fields equal will do, so after a second completed registration of
    // the same tel and e-mail, the earlier code still logs in from its device.
    const bool known = std::any_of(m_accounts.cbegin(), m_accounts.cend(), [&asked](const Account &a) {
        return a.tel == asked.tel && a.email == asked.email && a.deviceId == asked.deviceId && a.code == asked.code;
    });
    if (configured.error != 0 || !known)
        return answer("login", configured.error != 0 ? configured.error : 1, configured.mess);
    // Nothing clears this flag while the connection lasts; a new connection starts with it false.
    m_sessions[client].loggedIn = true;
    QJsonObject reply = answer("login", 0, QString());
    if (!m_latestVersion.isEmpty())
        reply.insert("versions", QJsonObject{{"pc", m_latestVersion}});
    return reply;
}

void OperatorServer::send(QWebSocket *client, const QJsonObject &message)
{
    const QString text = QString::fromUtf8(QJsonDocument(message).toJson(QJsonDocument::Compact));
    record("out", client, text);
    client->sendTextMessage(text);
}

void OperatorServer::record(const char *direction, QWebSocket *client, const QString &text)
{
    if (m_recordFile.isEmpty())
        return;
    QFile out(m_recordFile);
    if (!out.open(QIODevice::WriteOnly | QIODevice::Append))
        return;
    // Compact JSON escapes line breaks inside the text, so each message takes exactly one line
    // however it was written.
    const QJsonObject line{{"time", QDateTime::currentDateTime().toString(Qt::ISODateWithMs)},
                           {"dir", QLatin1String(direction)},
                           {"peer", peerName(client)},
                           {"text", text}};
    out.write(QJsonDocument(line).toJson(QJsonDocument::Compact) + '\n');
}

QString OperatorServer::newCode() const
{
    if (!m_fixedCode.isEmpty())
        return m_fixedCode;
    // The upper bound is excluded, so codes run from 100000 to 999999 and always have six digits.
    return QString::number(QRandomGenerator::global()->bounded(100000, 1000000));
}

// Rewrites the whole list each time. If opening, writing or committing fails, accountsError is
// emitted and the account stays usable in memory; the caller gets no result.
void OperatorServer::saveAccounts()
{
    if (m_accountsFile.isEmpty())
        return;
    QJsonArray list;
    for (const Account &account : m_accounts)
        list.append(accountToJson(account));
    QSaveFile out(m_accountsFile);
    if (!out.open(QIODevice::WriteOnly) || out.write(QJsonDocument(list).toJson()) < 0 || !out.commit())
        emit accountsError(QStringLiteral("cannot write %1").arg(m_accountsFile));
}
