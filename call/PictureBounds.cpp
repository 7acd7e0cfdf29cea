/*
 * Limits picture sizes at two places: in the receiving parameters of the core's video codecs, and
 * in a still already on disk. For the codecs, offerShownSize() passes each one's parameters
 * through receivingParameters(), which rewrites single entries of a semicolon-separated list and
 * leaves the others alone. The still is decoded at its reduced size and written back over its own
 * file.
 */
#include "call/PictureBounds.h"

#include <QImage>
#include <QImageReader>
#include <QRegularExpression>
#include <QSaveFile>

#include <algorithm>

namespace {
constexpr int MacroblockSize = 16;
// Constrained Baseline, level 3.1.
constexpr char H264ProfileLevel[] = "42801F";

QString withParameter(QString parameters, const QString &name, const QString &value)
{
    // The name must follow the start or a semicolon, so a longer name ending in it does not match.
    // The captured separator is put back: "a=1; max-fs=99" becomes "a=1;max-fs=3600".
    const QRegularExpression existing(QStringLiteral("(^|;)\\s*%1=[^;]*").arg(QRegularExpression::escape(name)));
    const QString entry = name + QLatin1Char('=') + value;
    const QRegularExpressionMatch match = existing.match(parameters);
    if (match.hasMatch())
        return parameters.replace(match.capturedStart(), match.capturedLength(), match.captured(1) + entry);
    return parameters.trimmed().isEmpty() ? entry : parameters + QLatin1Char(';') + entry;
}
} // namespace

namespace PictureBounds {

QString receivingParameters(const QString &mimeType, const QString &parameters)
{
    if (mimeType.compare(QLatin1String("VP8"), Qt::CaseInsensitive) == 0) {
        // 1280 / 16 = 80 by 720 / 16 = 45 gives 3600 macroblocks.
        const int macroblocks = (ShownWidth / MacroblockSize) * (ShownHeight / MacroblockSize);
        return withParameter(withParameter(parameters, QStringLiteral("max-fs"), QString::number(macroblocks)),
                             QStringLiteral("max-fr"), QString::number(ShownFrameRate));
    }
    if (mimeType.compare(QLatin1String("H264"), Qt::CaseInsensitive) == 0)
        return withParameter(parameters, QStringLiteral("profile-level-id"), QLatin1String(H264ProfileLevel));
    return parameters;
}

void offerShownSize(LinphoneCore *core)
{
    bctbx_list_t *types = linphone_core_get_video_payload_types(core);
    for (bctbx_list_t *it = types; it; it = bctbx_list_next(it)) {
        auto *type = static_cast<LinphonePayloadType *>(bctbx_list_get_data(it));
        const char *mime = linphone_payload_type_get_mime_type(type);
        const char *current = linphone_payload_type_get_recv_fmtp(type);
        const QString bounded =
            receivingParameters(QString::fromUtf8(mime ? mime : ""), QString::fromUtf8(current ? current : ""));
        if (bounded != QString::fromUtf8(current ? current : ""))
            linphone_payload_type_set_recv_fmtp(type, bounded.toUtf8().constData());
    }
    // The list and a reference on each type in it are the caller's to release.
    bctbx_list_free_with_data(
        types, [](void *type) { linphone_payload_type_unref(static_cast<LinphonePayloadType *>(type)); });
}

bool limitStillWidth(const QString &path)
{
    QImageReader reader(path);
    const QSize size = reader.size();
    if (!size.isValid())
        return false;
    if (size.width() <= StillWidth)
        return true;
    // 4000x3000 becomes 1280x960. The product is taken in 64 bits so that it cannot overflow, and
    // a very flat picture keeps a height of at least 1.
    reader.setScaledSize(QSize(StillWidth, std::max(1, int(qint64(size.height()) * StillWidth / size.width()))));
    // Asked before read(), because the reader reports no format once the image has been read.
    const QByteArray format = reader.format();
    const QImage still = reader.read();
    if (still.isNull())
        return false;
    // Written to a temporary file that replaces the still only at commit(), so a failed save
    // leaves the old one whole.
    QSaveFile file(path);
    return file.open(QIODevice::WriteOnly) && still.save(&file, format.constData()) && file.commit();
}

} // namespace PictureBounds
