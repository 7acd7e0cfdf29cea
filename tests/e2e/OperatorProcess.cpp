/*
 * Runs the operator emulator and reads back what it leaves in the folder given to start().
 * Commands go in through the process, while the mailed code and the wire record come out of files
 * that are read afresh on each call. start() therefore has to come first, as it sets the folder.
 */
#include "tests/e2e/OperatorProcess.h"

#include <QFile>
#include <QJsonDocument>

namespace {
constexpr char CodeFile[] = "/activation-code.txt";
constexpr char RecordFile[] = "/wire.jsonl";
constexpr char AccountsFile[] = "/accounts.json";

QByteArray readFile(const QString &path)
{
    // A file that does not exist yet reads as empty, which is how mailedCode() is empty before the
    // first code.
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}
} // namespace

bool OperatorProcess::start(const QString &folder, const QString &certificate, const QString &key, int port,
                            const QStringList &options)
{
    m_folder = folder;
    const QStringList arguments = QStringList{"--cert",      certificate,
                                              "--key",       key,
                                              "--port",      QString::number(port),
                                              "--code-file", folder + QLatin1String(CodeFile),
                                              "--record",    folder + QLatin1String(RecordFile),
                                              "--accounts",  folder + QLatin1String(AccountsFile)}
                                  + options;
    return m_process.start(QStringLiteral(DOMIVOX_OPERATOR), arguments, QStringLiteral("listening on"), true);
}

QString OperatorProcess::mailedCode() const
{
    return QString::fromUtf8(readFile(m_folder + QLatin1String(CodeFile)));
}

QList<OperatorProcess::WireMessage> OperatorProcess::wire() const
{
    QList<WireMessage> messages;
    for (const QByteArray &line : readFile(m_folder + QLatin1String(RecordFile)).split('\n')) {
        const QJsonObject entry = QJsonDocument::fromJson(line).object();
        // Skips the empty piece after the last newline, and a line caught half written, which does
        // not parse; a later call reads it whole.
        if (entry.isEmpty())
            continue;
        // The message is JSON held as a string inside the record's own JSON, so it is parsed a
        // second time. Text that is no JSON object stays in the list with an empty message.
        const QString text = entry.value(QLatin1String("text")).toString();
        messages.append({entry.value(QLatin1String("dir")).toString() == QLatin1String("in"),
                         QJsonDocument::fromJson(text.toUtf8()).object()});
    }
    return messages;
}

QList<QJsonObject> OperatorProcess::messages(bool fromClient, const QStringList &types) const
{
    QList<QJsonObject> found;
    for (const WireMessage &entry : wire())
        if (entry.fromClient == fromClient && types.contains(entry.message.value(QLatin1String("type")).toString()))
            found.append(entry.message);
    return found;
}
