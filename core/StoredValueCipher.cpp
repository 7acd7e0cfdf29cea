#include "core/StoredValueCipher.h"

#include <QCryptographicHash>
#include <QDataStream>
#include <QRandomGenerator>
#include <QtEndian>

#include <zlib.h>

namespace {
// decrypt accepts this value alone, so changing it makes the values already stored unreadable.
constexpr char Version = 3;
// The flags are bits of one byte and part of the stored form: payloadFor and integrityValue set
// them, decrypt and checkIntegrity act on them.
constexpr char FlagCompressed = 0x01;
constexpr char FlagChecksum = 0x02;
constexpr char FlagHash = 0x04;
constexpr int HashSize = 20;
constexpr int ChecksumSize = 2;

quint16 checksum(const QByteArray &data)
{
    return qChecksum(data.constData(), uint(data.size()));
}

// The qCompress form: the plain size as 4 big-endian bytes, then a zlib stream.
// Neither the claim nor the stream is trusted: inflating stops at MaxPlainSize
// bytes (qUncompress would keep doubling its buffer past a small claim).
QByteArray boundedUncompress(const QByteArray &data)
{
    constexpr int SizePrefix = 4;
    constexpr int Limit = StoredValueCipher::MaxPlainSize;
    // A claim above the limit is refused before any memory is taken for it.
    if (data.size() < SizePrefix || qFromBigEndian<quint32>(data.constData()) > quint32(Limit))
        return QByteArray();

    z_stream stream = {};
    if (inflateInit(&stream) != Z_OK)
        return QByteArray();
    stream.next_in = reinterpret_cast<Bytef *>(const_cast<char *>(data.constData() + SizePrefix));
    stream.avail_in = uInt(data.size() - SizePrefix);
    // One byte over the limit tells a stream that ends at the limit from one that goes on.
    QByteArray plain(qBound(1, int(qFromBigEndian<quint32>(data.constData())), Limit + 1), Qt::Uninitialized);
    int result = Z_OK;
    // The buffer starts at the claimed size, at least 1, and doubles while inflate fills it. A
    // claim of 10 for 35 real bytes grows it to 20, then 40, where the third pass meets the end of
    // the stream.
    for (;;) {
        const int written = int(stream.total_out);
        // Set again on each pass, as resize may have moved the buffer.
        stream.next_out = reinterpret_cast<Bytef *>(plain.data() + written);
        stream.avail_out = uInt(plain.size() - written);
        result = inflate(&stream, Z_NO_FLUSH);
        // Z_OK with room left over means that the input ran out before the stream ended.
        if (result != Z_OK || stream.avail_out > 0 || plain.size() > Limit)
            break;
        plain.resize(qMin(2 * plain.size(), Limit + 1));
    }
    const int size = int(stream.total_out);
    inflateEnd(&stream);
    // A stream cut short gives nothing rather than its first part.
    if (result != Z_STREAM_END || size > Limit)
        return QByteArray();
    plain.resize(size);
    return plain;
}
// Over the full length: a NUL inside the plain bytes does not cut the text.
QString utf8Text(const QByteArray &bytes)
{
    return QString::fromUtf8(bytes.constData(), bytes.size());
}
} // namespace

StoredValueCipher::StoredValueCipher()
    : m_random([] { return quint8(QRandomGenerator::global()->bounded(256)); })
{
}

StoredValueCipher::StoredValueCipher(quint64 key)
    : StoredValueCipher()
{
    setKey(key);
}

void StoredValueCipher::setKey(quint64 key)
{
    m_key = key;
    m_keyParts.clear();
    // Lowest byte first: the key 0x0102030405060708 gives the parts 08, 07 and so on down to 01.
    for (int i = 0; i < 8; ++i)
        m_keyParts.append(char(key >> (8 * i)));
}

QByteArray StoredValueCipher::payloadFor(const QByteArray &plain, char *flags) const
{
    if (m_compressionMode == CompressionNever)
        return plain;
    const QByteArray compressed = qCompress(plain, 9);
    // Outside the two fixed modes the shorter form wins, and a tie stays plain.
    if (m_compressionMode == CompressionAlways || compressed.size() < plain.size()) {
        *flags |= FlagCompressed;
        return compressed;
    }
    return plain;
}

QByteArray StoredValueCipher::integrityValue(const QByteArray &payload, char *flags) const
{
    QByteArray value;
    if (m_protectionMode == ProtectionChecksum) {
        *flags |= FlagChecksum;
        // QDataStream writes big-endian by default, the order in which checkIntegrity reads the
        // number back.
        QDataStream stream(&value, QIODevice::WriteOnly);
        stream << checksum(payload);
    } else if (m_protectionMode == ProtectionHash) {
        *flags |= FlagHash;
        value = QCryptographicHash::hash(payload, QCryptographicHash::Sha1);
    }
    return value;
}

QByteArray StoredValueCipher::encrypt(const QByteArray &plain)
{
    if (m_keyParts.isEmpty()) {
        qWarning("No key set.");
        m_lastError = ErrorNoKeySet;
        return QByteArray();
    }

    char flags = 0;
    const QByteArray payload = payloadFor(plain, &flags);
    // The integrity value covers the payload as stored, after compression. The random byte comes
    // first so that the chaining below carries it into each later byte, and equal inputs usually
    // give different blocks. The flags are complete only after this line.
    QByteArray block = QByteArray(1, char(m_random())) + integrityValue(payload, &flags) + payload;

    char previous = 0;
    // Each byte is combined with a key part, repeating every eight, and with the scrambled byte
    // before it. In hexadecimal, bytes 41 42 with key parts 08 07 give 41^08^00 = 49, then
    // 42^07^49 = 0C.
    for (int pos = 0; pos < block.size(); ++pos) {
        block[pos] = char(block.at(pos) ^ m_keyParts.at(pos % 8) ^ previous);
        previous = block.at(pos);
    }

    m_lastError = ErrorNoError;
    // The first two bytes stay unscrambled, as decrypt checks the version before it undoes
    // anything.
    return QByteArray(1, Version) + QByteArray(1, flags) + block;
}

bool StoredValueCipher::checkIntegrity(char flags, QByteArray *rest)
{
    if (flags & FlagChecksum) {
        if (rest->size() < ChecksumSize)
            return false;
        const quint16 stored = qFromBigEndian<quint16>(rest->constData());
        // Cut off before the comparison, which leaves just the payload in rest for the caller.
        rest->remove(0, ChecksumSize);
        return stored == checksum(*rest);
    }
    if (flags & FlagHash) {
        if (rest->size() < HashSize)
            return false;
        const QByteArray stored = rest->left(HashSize);
        rest->remove(0, HashSize);
        return stored == QCryptographicHash::hash(*rest, QCryptographicHash::Sha1);
    }
    // With neither flag the block carries no integrity value, and rest is already the payload.
    return true;
}

QByteArray StoredValueCipher::decrypt(const QByteArray &cipher)
{
    if (m_keyParts.isEmpty()) {
        qWarning("No key set.");
        m_lastError = ErrorNoKeySet;
        return QByteArray();
    }
    // Too short to be a value of ours; callers treat it as absent.
    if (cipher.size() < 3)
        return QByteArray();
    if (cipher.at(0) != Version) {
        m_lastError = ErrorUnknownVersion;
        qWarning("Invalid version or not a cyphertext.");
        return QByteArray();
    }

    const char flags = cipher.at(1);
    QByteArray rest = cipher.mid(2);
    char previous = 0;
    for (int pos = 0; pos < rest.size(); ++pos) {
        // Kept before it is overwritten, because encrypt chained over its output: 0C with key part
        // 07 and previous 49 gives 42 again.
        const char scrambled = rest.at(pos);
        rest[pos] = char(scrambled ^ m_keyParts.at(pos % 8) ^ previous);
        previous = scrambled;
    }
    // The random byte has done its work, and the integrity value does not cover it.
    rest.remove(0, 1);

    if (!checkIntegrity(flags, &rest)) {
        m_lastError = ErrorIntegrityFailed;
        return QByteArray();
    }
    // After the check, which was computed over the compressed form.
    if (flags & FlagCompressed)
        rest = boundedUncompress(rest);

    m_lastError = ErrorNoError;
    return rest;
}

QByteArray StoredValueCipher::encrypt(const QString &plain)
{
    return encrypt(plain.toUtf8());
}

QString StoredValueCipher::encryptToText(const QString &plain)
{
    return encryptToText(plain.toUtf8());
}

QString StoredValueCipher::encryptToText(const QByteArray &plain)
{
    // Base64 is ASCII, so Latin-1 loses nothing. Without a key the result is an empty text.
    return QString::fromLatin1(encrypt(plain).toBase64());
}

QByteArray StoredValueCipher::decrypt(const QString &cipher)
{
    return decrypt(QByteArray::fromBase64(cipher.toLatin1()));
}

QString StoredValueCipher::decryptToText(const QString &cipher)
{
    return utf8Text(decrypt(cipher));
}

QString StoredValueCipher::decryptToText(const QByteArray &cipher)
{
    return utf8Text(decrypt(cipher));
}
