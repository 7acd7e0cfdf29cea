#pragma once

#include <QHash>
#include <QHostAddress>
#include <QJsonObject>
#include <QMap>
#include <QObject>
#include <QSslConfiguration>
#include <QString>
#include <QStringList>

#include <optional>

class DescriptorListener;
class QSslSocket;
class QWebSocket;
class QWebSocketServer;

// The operator's end of the client's WebSocket protocol: answers register,
// registercode, login and ping, sends call requests on demand, and records
// every message on the wire. Used in-process by tests and by domivox-operator.
class OperatorServer : public QObject
{
    Q_OBJECT

public:
    enum class Request {
        Register,
        RegisterCode,
        Login
    };

    struct Account
    {
        QString tel;
        QString email;
        QString deviceId;
        QString code;
    };

    struct CallRequest
    {
        QString loginToCall;
        QString ipAdress;
        int nbcodes = 0;
        QString codes;
        std::optional<QString> lv;
    };

    explicit OperatorServer(QObject *parent = nullptr);
    ~OperatorServer() override;

    // TLS settings from PEM files; on a fault returns false and sets error.
    static bool serverTls(const QString &certFile, const QString &keyFile, QSslConfiguration *tls, QString *error);

    bool listen(const QSslConfiguration &tls, const QHostAddress &address, quint16 port);
    // Stops listening and drops every client (a server going down).
    void close();
    bool isListening() const;
    quint16 port() const;
    QString errorString() const;

    // error 0 accepts; any other value is sent with mess as the refusal.
    void setAnswer(Request request, int error, const QString &mess = QString());
    void setAnswerPings(bool answer);
    // The "pc" of the login answer's "versions"; empty sends no "versions".
    void setLatestVersion(const QString &pc);
    // Activation code given to every registration; empty draws a random one.
    void setFixedCode(const QString &code);
    // Each mailed code is written (alone) to this file.
    void setCodeFile(const QString &path);
    // Every message in and out is appended to this file, one JSON object a line.
    void setRecordFile(const QString &path);
    // Accounts are loaded from this file now and saved to it on each change.
    bool setAccountsFile(const QString &path, QString *error);
    void setRingAfterLogin(const std::optional<CallRequest> &call);

    void addAccount(const Account &account);
    // A registration whose code was mailed and is awaited.
    void addRegistration(const Account &account);
    QList<Account> accounts() const;

    static QJsonObject callMessage(const CallRequest &call);
    // To the logged-in clients; returns how many got it.
    int sendCall(const CallRequest &call);
    // To every client, unchanged; return how many got it.
    int sendText(const QString &text);
    int sendBinary(const QByteArray &data);
    // Cuts every client without a closing handshake.
    void dropConnections();
    // The links open now stop being read, as by a hung server: no pong, no answer,
    // nothing sent, while TCP stays up. Later links are served as ever; returns how
    // many went silent.
    int silenceConnections();
    // Each link is closed (1001) right after its accepted login, as by a server
    // that keeps failing.
    void setCloseAfterLogin(bool close);

    int clientCount() const;
    // Raw texts received, in order.
    QStringList received() const;
    void clearReceived();

signals:
    void clientConnected();
    void clientDisconnected();
    void messageReceived(const QString &text);
    void codeMailed(const QString &email, const QString &code);
    void accountsError(const QString &error);

private:
    struct Answer
    {
        int error = 0;
        QString mess;
    };
    struct Session
    {
        // The TLS socket under the link, which the server reads.
        QSslSocket *transport = nullptr;
        bool loggedIn = false;
        bool silent = false;
    };

    void onIncoming(qintptr descriptor);
    void onNewConnection();
    QSslSocket *transportOf(const QWebSocket *client) const;
    QList<QWebSocket *> speakingClients() const;
    void onTextMessage(QWebSocket *client, const QString &text);
    void onClientGone(QWebSocket *client);
    QJsonObject handle(QWebSocket *client, const QJsonObject &message);
    QJsonObject answerRegister(const QJsonObject &message);
    QJsonObject answerRegisterCode(const QJsonObject &message);
    QJsonObject answerLogin(QWebSocket *client, const QJsonObject &message);
    void send(QWebSocket *client, const QJsonObject &message);
    void record(const char *direction, QWebSocket *client, const QString &text);
    QString newCode() const;
    void saveAccounts();

    // TLS is ours, WebSocket is Qt's: the server holds each link's socket and can stop reading it.
    // A child, so that it moves with the server to another thread.
    DescriptorListener *m_listener;
    QWebSocketServer *m_server;
    QSslConfiguration m_tls;
    QHash<QWebSocket *, Session> m_sessions;
    QMap<Request, Answer> m_answers;
    // Registrations waiting for their code, by tel and e-mail.
    QHash<QString, Account> m_pending;
    QList<Account> m_accounts;
    bool m_answerPings = true;
    bool m_closeAfterLogin = false;
    QString m_latestVersion;
    QString m_fixedCode;
    QString m_codeFile;
    QString m_recordFile;
    QString m_accountsFile;
    std::optional<CallRequest> m_ringAfterLogin;
    QStringList m_received;
};
