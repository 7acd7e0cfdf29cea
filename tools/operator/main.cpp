// domivox-operator: a stand-in for the intercom operator's WebSocket server.
#include "tools/operator/HostileCommands.h"
#include "tools/operator/HostileOperator.h"
#include "tools/operator/OperatorServer.h"

#include <QCommandLineParser>
#include <QCoreApplication>
#include <QFile>
#include <QSocketNotifier>
#include <QTextStream>

#include <cstdio>

namespace {

// One stream shared by the startup line, the signal handlers and the command replies, so their
// output keeps its order. Callers end with Qt::endl, which flushes, so that a reader on a pipe
// sees each line at once.
QTextStream &out()
{
    static QTextStream stream(stdout);
    return stream;
}

const char commandHelp[] =
    "commands:\n"
    "  ring LOGIN_TO_CALL ip_adress nbcodes codes [lv]  send a call request to logged-in clients\n"
    "  ring                                             send the --default-call request\n"
    "  accept register|code|login                       answer that request with success\n"
    "  refuse register|code|login MESS...               refuse it (error 1) with MESS\n"
    "  error register|code|login N [MESS...]            answer it with error N\n"
    "  pings on|off                                     answer pings or stay silent\n"
    "  version PC|none                                  the \"pc\" of accepted logins\n"
    "  send TEXT...                                     send TEXT unchanged to every client\n"
    "  drop                                             cut every connection\n"
    "  silence                                          stop reading the links open now (TCP kept up)\n"
    "  flap on|off                                      close each link right after its login\n"
    "  status | help | quit\n";

// Takes the words after the verb, or those of an option value. They were split at spaces, so no
// field can hold one. Four words leave lv unset, a fifth sets it, and any other count gives
// nullopt.
std::optional<OperatorServer::CallRequest> parseRing(const QStringList &words)
{
    bool isNumber = false;
    if (words.size() < 4 || words.size() > 5)
        return std::nullopt;
    OperatorServer::CallRequest call;
    call.loginToCall = words[0];
    call.ipAdress = words[1];
    call.nbcodes = words[2].toInt(&isNumber);
    call.codes = words[3];
    if (words.size() == 5)
        call.lv = words[4];
    // The third word must be a whole number: "A B 2 C" gives a call with nbcodes 2, "A B two C"
    // gives nullopt.
    return isNumber ? std::optional(call) : std::nullopt;
}

// These are the console's own words, not the protocol's type names: "code" stands for the
// registercode request.
std::optional<OperatorServer::Request> parseRequest(const QString &word)
{
    if (word == QLatin1String("register"))
        return OperatorServer::Request::Register;
    if (word == QLatin1String("code"))
        return OperatorServer::Request::RegisterCode;
    if (word == QLatin1String("login"))
        return OperatorServer::Request::Login;
    return std::nullopt;
}

// The argument of a switch command: "on" or "off" alone.
std::optional<bool> onOrOff(const QStringList &words)
{
    if (words == QStringList{"on"} || words == QStringList{"off"})
        return words[0] == QLatin1String("on");
    return std::nullopt;
}

// Runs one command line; returns the text to print. A bare "ring" sends defaultCall.
QString runCommand(OperatorServer &server, const QString &line,
                   const std::optional<OperatorServer::CallRequest> &defaultCall)
{
    QStringList words = line.split(QLatin1Char(' '), Qt::SkipEmptyParts);
    if (words.isEmpty())
        return QString();
    const QString verb = words.takeFirst();
    const auto rest = [&words](int from) { return words.mid(from).join(QLatin1Char(' ')); };
    if (verb == QLatin1String("ring")) {
        const auto call = words.isEmpty() ? defaultCall : parseRing(words);
        if (!call)
            return QStringLiteral("usage: ring LOGIN_TO_CALL ip_adress nbcodes codes [lv], or ring alone with "
                                  "--default-call");
        return QStringLiteral("call request sent to %1 client(s)").arg(server.sendCall(*call));
    }
    if (verb == QLatin1String("accept") || verb == QLatin1String("refuse") || verb == QLatin1String("error")) {
        const auto request = words.isEmpty() ? std::nullopt : parseRequest(words[0]);
        bool isNumber = verb != QLatin1String("error");
        const int error = verb == QLatin1String("accept")   ? 0
                          : verb == QLatin1String("refuse") ? 1
                                                            : words.value(1).toInt(&isNumber);
        if (!request || !isNumber)
            return QStringLiteral("usage: %1 register|code|login%2")
                .arg(verb, verb == QLatin1String("error") ? " N [MESS...]" : "");
        server.setAnswer(*request, error, rest(verb == QLatin1String("error") ? 2 : 1));
        return QStringLiteral("ok");
    }
    const std::optional<bool> on = onOrOff(words);
    if (verb == QLatin1String("pings") && on) {
        server.setAnswerPings(*on);
        return QStringLiteral("ok");
    }
    if (verb == QLatin1String("version") && words.size() == 1) {
        server.setLatestVersion(words[0] == QLatin1String("none") ? QString() : words[0]);
        return QStringLiteral("ok");
    }
    if (verb == QLatin1String("send"))
        return QStringLiteral("sent to %1 client(s)").arg(server.sendText(rest(0)));
    if (verb == QLatin1String("drop")) {
        server.dropConnections();
        return QStringLiteral("ok");
    }
    if (verb == QLatin1String("silence"))
        return QStringLiteral("%1 link(s) silent").arg(server.silenceConnections());
    if (verb == QLatin1String("flap") && on) {
        server.setCloseAfterLogin(*on);
        return QStringLiteral("ok");
    }
    if (verb == QLatin1String("status"))
        return QStringLiteral("%1 client(s), %2 account(s)").arg(server.clientCount()).arg(server.accounts().size());
    if (verb == QLatin1String("quit")) {
        QCoreApplication::quit();
        return QString();
    }
    return QString::fromLatin1(commandHelp);
}

// The call request of a command-line option, when it is given.
bool callOption(const QCommandLineParser &args, const QString &option, std::optional<OperatorServer::CallRequest> *call,
                QString *error)
{
    // An option that is not given is no error: *call stays as the caller left it and *error is
    // untouched.
    if (!args.isSet(option))
        return true;
    *call = parseRing(args.value(option).split(QLatin1Char(' '), Qt::SkipEmptyParts));
    if (!*call)
        *error = QStringLiteral("--%1 needs \"LOGIN_TO_CALL ip_adress nbcodes codes [lv]\"").arg(option);
    return call->has_value();
}

// Applies the command-line options to the ordinary server; main skips it with --hostile. On false,
// *error holds the text to print. Both call options are parsed before the first setter runs, so a
// malformed one changes nothing.
bool configure(OperatorServer &server, const QCommandLineParser &args,
               std::optional<OperatorServer::CallRequest> *defaultCall, QString *error)
{
    std::optional<OperatorServer::CallRequest> ringAfterLogin;
    if (!callOption(args, QStringLiteral("ring-after-login"), &ringAfterLogin, error)
        || !callOption(args, QStringLiteral("default-call"), defaultCall, error))
        return false;
    server.setRingAfterLogin(ringAfterLogin);
    // Pairs each refusal option with the request it affects. They set the same state as the refuse
    // command, so accept on the console can lift them later.
    const std::pair<const char *, OperatorServer::Request> refusals[] = {
        {"refuse-register", OperatorServer::Request::Register},
        {"refuse-code", OperatorServer::Request::RegisterCode},
        {"refuse-login", OperatorServer::Request::Login}};
    for (const auto &[option, request] : refusals) {
        // isSet is tested rather than the text, so an option with an empty value still refuses,
        // using the server's built-in text.
        if (args.isSet(option))
            server.setAnswer(request, 1, args.value(option));
    }
    server.setAnswerPings(!args.isSet("no-ping-answer"));
    // Options that are not given have an empty value, which the setters here take as switched off:
    // no versions, a random code, no code file and no record.
    server.setLatestVersion(args.value("latest-version"));
    server.setFixedCode(args.value("code"));
    server.setCodeFile(args.value("code-file"));
    server.setRecordFile(args.value("record"));
    // Without --accounts the accounts live in memory only. A file that is present but unusable
    // stops the start instead of being replaced.
    return !args.isSet("accounts") || server.setAccountsFile(args.value("accounts"), error);
}

} // namespace

int main(int argc, char *argv[])
{
    QCoreApplication app(argc, argv);
    QCoreApplication::setApplicationName(QStringLiteral("domivox-operator"));

    QCommandLineParser args;
    args.setApplicationDescription(
        QStringLiteral("Stand-in for the operator's WebSocket server.\n")
        + QString::fromLatin1(commandHelp).replace("commands:", "Commands on standard input:"));
    args.addHelpOption();
    args.addOptions({
        {"cert", "Server certificate chain (PEM).", "file"},
        {"key", "Private key of the certificate (PEM).", "file"},
        {"address", "Address to listen on (default 127.0.0.1).", "address", "127.0.0.1"},
        {"port", "Port to listen on (default 443).", "port", "443"},
        {"code-file", "Write each mailed activation code to this file.", "file"},
        {"code", "Give every registration this activation code.", "code"},
        {"record", "Append every message in and out to this JSON-lines file.", "file"},
        {"accounts", "Keep registered accounts in this JSON file.", "file"},
        {"refuse-register", "Refuse registrations with this text.", "mess"},
        {"refuse-code", "Refuse activation codes with this text.", "mess"},
        {"refuse-login", "Refuse logins with this text.", "mess"},
        {"no-ping-answer", "Never answer pings."},
        {"latest-version", "Announce this newest client version in accepted logins.", "pc"},
        {"ring-after-login", "Send this call request after each accepted login.", "\"LOGIN ip nbcodes codes [lv]\""},
        {"default-call", "The call request that a bare \"ring\" sends.", "\"LOGIN ip nbcodes codes [lv]\""},
        {"hostile", "Misbehave on command (type help): floods, huge or broken frames, cut handshakes."},
    });
    args.process(app);

    QTextStream err(stderr);
    bool portOk = false;
    const quint16 port = args.value("port").toUShort(&portOk);
    const QHostAddress address(args.value("address"));
    if (!args.isSet("cert") || !args.isSet("key") || !portOk || address.isNull()) {
        err << "domivox-operator: --cert and --key are required; --port and --address must be valid\n";
        return 2;
    }
    QSslConfiguration tls;
    QString error;
    const bool hostile = args.isSet("hostile");
    OperatorServer server;
    HostileOperator hostileServer;
    std::optional<OperatorServer::CallRequest> defaultCall;
    if (!OperatorServer::serverTls(args.value("cert"), args.value("key"), &tls, &error)
        || (!hostile && !configure(server, args, &defaultCall, &error))) {
        err << "domivox-operator: " << error << "\n";
        return 2;
    }
    if (hostile ? !hostileServer.listen(tls, address, port) : !server.listen(tls, address, port)) {
        err << "domivox-operator: cannot listen on " << address.toString() << ":" << port << ": "
            << (hostile ? hostileServer.errorString() : server.errorString()) << "\n";
        return 1;
    }
    out() << "listening on wss://" << address.toString() << ":" << (hostile ? hostileServer.port() : server.port())
          << (hostile ? " (hostile)" : "") << Qt::endl;

    const auto print = [](const QString &text) { out() << text << Qt::endl; };
    const auto printReceived = [](const QString &text) { out() << "<<< " << text << Qt::endl; };
    QObject::connect(&server, &OperatorServer::clientConnected, [print] { print("client connected"); });
    QObject::connect(&server, &OperatorServer::clientDisconnected, [print] { print("client gone"); });
    QObject::connect(&server, &OperatorServer::messageReceived, printReceived);
    QObject::connect(&server, &OperatorServer::codeMailed, [](const QString &email, const QString &code) {
        out() << "activation code for " << email << ": " << code << Qt::endl;
    });
    QObject::connect(&server, &OperatorServer::accountsError, print);
    QObject::connect(&hostileServer, &HostileOperator::clientConnected, [print] { print("client connected"); });
    QObject::connect(&hostileServer, &HostileOperator::messageReceived, printReceived);

    // On the descriptor itself: through stdin's FILE buffer, lines written at once
    // would wait there with no notification left to read them.
    QFile in;
    in.open(fileno(stdin), QIODevice::ReadOnly | QIODevice::Unbuffered);
    QSocketNotifier stdinReady(fileno(stdin), QSocketNotifier::Read);
    QObject::connect(&stdinReady, &QSocketNotifier::activated, [&] {
        const QByteArray line = in.readLine();
        if (line.isEmpty()) {
            stdinReady.setEnabled(false); // end of input: keep serving
            return;
        }
        const QString command = QString::fromLocal8Bit(line).trimmed();
        const QString reply =
            hostile ? runHostileCommand(hostileServer, command) : runCommand(server, command, defaultCall);
        if (!reply.isEmpty())
            out() << reply << Qt::endl;
    });
    return app.exec();
}
