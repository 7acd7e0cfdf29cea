// Everything the operator's server sends goes through parsing, the reading rules,
// the dispatch decision for the situation in memory and, for a call request, the
// reading of its fields and the masking of secrets in debug lines.
#include "MessageDispatch.h"
#include "Messages.h"
#include "VersionCheck.h"

#include <QString>
#include <QtGlobal>

#include <cstdint>

namespace {
constexpr int MinTelltaleLength = 16;
void quiet(QtMsgType, const QMessageLogContext &, const QString &) {}
} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    static const bool silenced = (qInstallMessageHandler(quiet), true);
    Q_UNUSED(silenced);
    const QString text = QString::fromUtf8(reinterpret_cast<const char *>(data), int(size));

    const QJsonObject message = parseJsonObject(text);
    for (int situation = -1; situation <= 5; ++situation) {
        if (incomingAction(situation, message) == IncomingAction::CallRequest) {
            const CallRequest request = readCallRequest(message);
            if (!request.uriToCall().startsWith(QLatin1String("sip:")))
                __builtin_trap();
        }
    }
    newerClientAnnounced(readObject(message, QStringLiteral("versions")), QStringLiteral("2.24"));
    // Door codes written once and long enough not to match by chance never show in a debug line.
    const QString codes = readText(readObject(message, QStringLiteral("data")), QStringLiteral("codes"));
    if (codes.size() >= MinTelltaleLength && text.count(codes) == 1 && maskSecrets(text).contains(codes))
        __builtin_trap();
    return 0;
}
