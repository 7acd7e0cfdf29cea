#pragma once

#include <QByteArray>
#include <QString>
#include <QtGlobal>

#include <functional>

// The scrambling that keeps the activation code out of the settings file in the
// clear. The byte format is persistent (values written by earlier installations
// must keep reading):
//   version 3 | flags (0x01 compressed, 0x02 CRC-16, 0x04 SHA-1) | scrambled block
// where the block is a random byte, the integrity value over the payload, then the
// payload (the plain bytes or their qCompress form), XOR-chained with the key.
class StoredValueCipher
{
public:
    enum CompressionMode {
        CompressionAuto,
        CompressionAlways,
        CompressionNever
    };
    enum IntegrityProtectionMode {
        ProtectionNone,
        ProtectionChecksum,
        ProtectionHash
    };
    enum Error {
        ErrorNoError,
        ErrorNoKeySet,
        ErrorUnknownVersion,
        ErrorIntegrityFailed
    };

    StoredValueCipher();
    explicit StoredValueCipher(quint64 key);

    void setKey(quint64 key);
    void setCompressionMode(CompressionMode mode) { m_compressionMode = mode; }
    void setIntegrityProtectionMode(IntegrityProtectionMode mode) { m_protectionMode = mode; }
    Error lastError() const { return m_lastError; }

    // Where the random first byte of the block comes from (tests pin it).
    void setRandomSource(std::function<quint8()> source) { m_random = std::move(source); }

    QByteArray encrypt(const QByteArray &plain);
    QByteArray encrypt(const QString &plain);
    QString encryptToText(const QString &plain);
    QString encryptToText(const QByteArray &plain);

    QByteArray decrypt(const QByteArray &cipher);
    QByteArray decrypt(const QString &cipher);
    QString decryptToText(const QString &cipher);
    QString decryptToText(const QByteArray &cipher);

    // A compressed payload may claim at most this many plain bytes: a damaged
    // value must not make us allocate gigabytes.
    static constexpr int MaxPlainSize = 1 << 20;

private:
    QByteArray payloadFor(const QByteArray &plain, char *flags) const;
    QByteArray integrityValue(const QByteArray &payload, char *flags) const;
    bool checkIntegrity(char flags, QByteArray *rest);

    quint64 m_key = 0;
    QByteArray m_keyParts;
    CompressionMode m_compressionMode = CompressionAuto;
    IntegrityProtectionMode m_protectionMode = ProtectionChecksum;
    Error m_lastError = ErrorNoError;
    std::function<quint8()> m_random;
};
