// Everything the operator's server sends goes through parsing, the reading rules,
// the dispatch decision for the situation in memory and, for a call request, the
// reading of its fields and the masking of secrets in debug lines.
#include "server/MessageDispatch.h"
#include "server/Messages.h"
#include "server/VersionCheck.h"

#include <QJsonArray>
#include <QRegularExpression>
#include <QString>

#include <QtGlobal>
#include <algorithm>

#include <cstdint>

namespace {
void quiet(QtMsgType, const QMessageLogContext &, const QString &) { }

// A "code" or "codes" member anywhere whose value is not the mask.
bool showsSecret(const QJsonValue &value)
{
    if (value.isArray()) {
        const QJsonArray items = value.toArray();
        return std::any_of(items.begin(), items.end(), [](const QJsonValue &item) { return showsSecret(item); });
    }
    const QJsonObject object = value.toObject();
    for (auto it = object.begin(); it != object.end(); ++it) {
        const bool secret = it.key() == QLatin1String("code") || it.key() == QLatin1String("codes");
        if ((secret && it.value() != QJsonValue(QStringLiteral("***"))) || showsSecret(it.value()))
            return true;
    }
    return false;
}
} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    static const bool silenced = (qInstallMessageHandler(quiet), true);
    Q_UNUSED(silenced);
    const QString text = QString::fromUtf8(reinterpret_cast<const char *>(data), int(size));

    const QJsonObject message = parseJsonObject(text);
    for (int situation = -1; situation <= 5; ++situation) {
        if (incomingAction(situation, message) == IncomingAction::CallRequest) {
            // A target, when there is one, is one user at one plain host: nothing
            // of the server's text can add a parameter, a header or a line.
            const std::optional<QString> uri = readCallRequest(message).uriToCall();
            if (uri
                && (!uri->startsWith(QLatin1String("sip:")) || uri->count(QLatin1Char('@')) != 1
                    || uri->contains(QRegularExpression(QStringLiteral("[;?\\s<>\"]|:\\d+$")))))
                __builtin_trap();
        }
    }
    newerClientAnnounced(readObject(message, QStringLiteral("versions")), QStringLiteral("2.24"));
    // What the debug line shows of a message reads back with every secret hidden.
    if (!message.isEmpty() && showsSecret(parseJsonObject(maskSecrets(text))))
        __builtin_trap();
    return 0;
}
