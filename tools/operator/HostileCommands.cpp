#include "tools/operator/HostileCommands.h"

#include "tools/operator/HostileOperator.h"

#include <QCoreApplication>
#include <QStringList>

#include <algorithm>
#include <optional>

namespace {

const char hostileHelp[] =
    "commands (hostile mode):\n"
    "  flood N TEXT...           send TEXT N times at once\n"
    "  huge BYTES                a text message of BYTES bytes\n"
    "  binary BYTES              a binary message of BYTES bytes\n"
    "  fragments BYTES SIZE      a text message of BYTES bytes in frames of SIZE bytes\n"
    "  badutf8                   a text message that is not UTF-8\n"
    "  nest DEPTH                JSON arrays nested DEPTH deep\n"
    "  claim BYTES               a frame header claiming BYTES, then nothing\n"
    "  cut BYTES SENT            a frame header claiming BYTES, SENT of them, then the connection closed\n"
    "  opening serve|cut-tls|garbage-tls|stall-tls|cut-upgrade|refuse-upgrade\n"
    "                            what the next connections meet\n"
    "  answers on|off            accept requests and answer pings, or stay silent\n"
    "  send TEXT...              send TEXT unchanged\n"
    "  drop                      cut every connection\n"
    "  status | help | quit\n";

// Held to what one run can send without exhausting this machine's memory.
constexpr qint64 MaxBytes = 256 << 20;
// Limits the number of copies, not their bytes, and keeps the count within an int for the cast in
// flood.
constexpr qint64 MaxFlood = 1000000;

// Matches the whole word, case included; nullopt for any other word.
std::optional<HostileOperator::Opening> parseOpening(const QString &word)
{
    static const QList<std::pair<QString, HostileOperator::Opening>> names = {
        {"serve", HostileOperator::Opening::Serve},
        {"cut-tls", HostileOperator::Opening::CutInTls},
        {"garbage-tls", HostileOperator::Opening::GarbageInTls},
        {"stall-tls", HostileOperator::Opening::StallInTls},
        {"cut-upgrade", HostileOperator::Opening::CutInUpgrade},
        {"refuse-upgrade", HostileOperator::Opening::RefuseUpgrade}};
    for (const auto &[name, opening] : names) {
        if (name == word)
            return opening;
    }
    return std::nullopt;
}

// The numbers after the verb, all of them non-negative; nullopt when one is not.
std::optional<QList<qint64>> numbers(const QStringList &words, int count)
{
    // Only too few words are refused. Extra ones are left alone, which lets flood read its count
    // here and take the text from the words that follow.
    if (words.size() < count)
        return std::nullopt;
    QList<qint64> values;
    for (int i = 0; i < count; ++i) {
        bool ok = false;
        // ok also turns false for a number too large for 64 bits.
        const qint64 value = words[i].toLongLong(&ok);
        if (!ok || value < 0)
            return std::nullopt;
        values << value;
    }
    return values;
}

QString sentTo(int clients)
{
    return QStringLiteral("sent to %1 client(s)").arg(clients);
}

} // namespace

QString runHostileCommand(HostileOperator &server, const QString &line)
{
    QStringList words = line.split(QLatin1Char(' '), Qt::SkipEmptyParts);
    if (words.isEmpty())
        return QString();
    const QString verb = words.takeFirst();
    const QString usage = QStringLiteral("bad arguments\n") + QString::fromLatin1(hostileHelp);
    const auto rest = [&words](int from) { return words.mid(from).join(QLatin1Char(' ')).toUtf8(); };
    const auto size = [&words](int count) {
        auto values = numbers(words, count);
        if (values && std::any_of(values->cbegin(), values->cend(), [](qint64 v) { return v > MaxBytes; }))
            values.reset();
        return values;
    };

    if (verb == QLatin1String("flood")) {
        const auto n = numbers(words, 1);
        return n && n->first() <= MaxFlood ? sentTo(server.flood(rest(1), int(n->first()))) : usage;
    }
    if (verb == QLatin1String("huge") || verb == QLatin1String("binary")) {
        const auto n = size(1);
        if (!n)
            return usage;
        const QByteArray payload = HostileOperator::paddedMessage(int(n->first()));
        return sentTo(verb == QLatin1String("huge") ? server.sendText(payload) : server.sendBinary(payload));
    }
    if (verb == QLatin1String("fragments")) {
        const auto n = size(2);
        return n && n->at(1) > 0
                   ? sentTo(server.sendFragmented(HostileOperator::paddedMessage(int(n->at(0))), int(n->at(1))))
                   : usage;
    }
    if (verb == QLatin1String("badutf8"))
        return sentTo(server.sendText(HostileOperator::invalidUtf8Ping()));
    if (verb == QLatin1String("nest")) {
        const auto n = size(1);
        return n ? sentTo(server.sendText(HostileOperator::nestedArrays(int(n->first())))) : usage;
    }
    if (verb == QLatin1String("claim")) {
        const auto n = numbers(words, 1);
        return n ? sentTo(server.sendTruncated(quint64(n->first()), 0, false)) : usage;
    }
    if (verb == QLatin1String("cut")) {
        const auto n = numbers(words, 2);
        const bool fits = n && n->at(1) <= n->at(0) && n->at(1) <= MaxBytes;
        return fits ? sentTo(server.sendTruncated(quint64(n->at(0)), int(n->at(1)), true)) : usage;
    }
    if (verb == QLatin1String("opening") && words.size() == 1) {
        const auto opening = parseOpening(words[0]);
        if (!opening)
            return usage;
        server.setOpening(*opening);
        return QStringLiteral("ok");
    }
    if (verb == QLatin1String("answers") && (words == QStringList{"on"} || words == QStringList{"off"})) {
        server.setAnswering(words[0] == QLatin1String("on"));
        return QStringLiteral("ok");
    }
    if (verb == QLatin1String("send"))
        return sentTo(server.sendText(rest(0)));
    if (verb == QLatin1String("drop")) {
        server.dropConnections();
        return QStringLiteral("ok");
    }
    if (verb == QLatin1String("status"))
        return QStringLiteral("%1 client(s), %2 connection(s)").arg(server.clientCount()).arg(server.connectionCount());
    if (verb == QLatin1String("quit")) {
        QCoreApplication::quit();
        return QString();
    }
    return QString::fromLatin1(hostileHelp);
}
