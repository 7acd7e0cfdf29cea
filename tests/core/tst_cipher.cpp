/*
 * Checks a string cipher against fixed bytes in both directions, and its reader against damaged,
 * foreign and oversized input. The cipher bytes are a version, a flags byte and then an XOR chain
 * over a random byte, an optional checksum or digest, and the payload. Tests that compare exact
 * output pin the random byte. Payloads with a false size prefix are wrapped by cipherOfPayload,
 * without the encrypting side, and decrypt must return either the exact plain text or nothing.
 */
#include "core/StoredValueCipher.h"
#include "tests/support/TestMain.h"

#include <QtEndian>

// Vectors computed by hand (an independent implementation of the format) with
// key 0x0123456789abcdef and a pinned random byte: what earlier installations
// wrote must keep reading, byte for byte.
class CipherTest : public QObject
{
    Q_OBJECT

    static constexpr quint64 Key = 0x0123456789abcdefULL;

    // The lambda holds its own copy of the byte, so it stays valid in the cipher returned by
    // value.
    static StoredValueCipher cipherWithRandomByte(quint8 randomByte)
    {
        StoredValueCipher cipher(Key);
        cipher.setRandomSource([randomByte] { return randomByte; });
        return cipher;
    }

    // The qCompress form with another size prefix.
    static QByteArray withClaim(QByteArray compressed, quint32 claim)
    {
        // qCompress puts the plain size before the zlib stream as four big-endian bytes. Only
        // these are overwritten, so the stream stays intact; the array must hold at least four
        // bytes.
        qToBigEndian(claim, compressed.data());
        return compressed;
    }

    // Cipher bytes (flags 0x03, random byte 0) around a compressed payload, made by hand.
    static QByteArray cipherOfPayload(const QByteArray &payload)
    {
        QByteArray block = QByteArray(1, '\0');
        // Append keeps the random byte already in the block. The 16-bit checksum follows it, high
        // byte first, and covers the payload alone.
        QDataStream(&block, QIODevice::Append) << qChecksum(payload.constData(), uint(payload.size()));
        block += payload;
        QByteArray cipherBytes("\x03\x03", 2);
        char previous = 0;
        for (int pos = 0; pos < block.size(); ++pos) {
            // Key bytes are taken from the lowest up (0xef, 0xcd, 0xab and so on) and start again
            // after eight; the previous cipher byte is mixed in as well. After a first cipher byte
            // of 0xef, a block byte of 0xd7 gives 0xd7 ^ 0xcd ^ 0xef = 0xf5, as in the accented
            // letter vector.
            previous = char(block.at(pos) ^ char(Key >> (8 * (pos % 8))) ^ previous);
            cipherBytes.append(previous);
        }
        return cipherBytes;
    }

private slots:
    void checksumIsIso3309()
    {
        // The standard check value of CRC-16/X-25 (ISO 3309).
        QCOMPARE(qChecksum("123456789", 9), quint16(0x906e));
    }

    void knownVectors_data()
    {
        QTest::addColumn<QString>("plain");
        QTest::addColumn<int>("randomByte");
        QTest::addColumn<int>("compression");
        QTest::addColumn<int>("protection");
        QTest::addColumn<QByteArray>("cipherHex");

        // The checksum of no bytes is 0, which leaves the bare chain: 0x5a ^ 0xef = 0xb5, then
        // 0xcd ^ 0xb5 = 0x78, then 0xab ^ 0x78 = 0xd3.
        QTest::newRow("empty text: 5 bytes") << QString() << 0x5a << int(StoredValueCipher::CompressionAuto)
                                             << int(StoredValueCipher::ProtectionChecksum) << QByteArray("0302b578d3");
        QTest::newRow("six-digit code, uncompressed")
            << QStringLiteral("123456") << 0xa7 << int(StoredValueCipher::CompressionAuto)
            << int(StoredValueCipher::ProtectionChecksum) << QByteArray("03024863ba0257213602db");
        // The letter becomes the two bytes 0xc3 0xa9, so the result has 2 + 1 + 2 + 2 = 7 bytes.
        QTest::newRow("accented letter as UTF-8")
            << QStringLiteral("\u00e9") << 0x00 << int(StoredValueCipher::CompressionAuto)
            << int(StoredValueCipher::ProtectionChecksum) << QByteArray("0302eff5105a94");
        // Flags 0x04 put a 20-byte digest where the checksum was: 2 + 1 + 20 + 6 = 29 bytes.
        QTest::newRow("SHA-1 digest") << QStringLiteral("123456") << 0x11 << int(StoredValueCipher::CompressionAuto)
                                      << int(StoredValueCipher::ProtectionHash)
                                      << QByteArray("0304fe4faeaac44b5f3c7cd09e82c5140ac9421b4855295d4c7ea55dc0");
        QTest::newRow("no integrity, never compressed")
            << QStringLiteral("ab") << 0x22 << int(StoredValueCipher::CompressionNever)
            << int(StoredValueCipher::ProtectionNone) << QByteArray("0300cd61a8");
    }

    void knownVectors()
    {
        QFETCH(QString, plain);
        QFETCH(int, randomByte);
        QFETCH(int, compression);
        QFETCH(int, protection);
        QFETCH(QByteArray, cipherHex);

        StoredValueCipher cipher = cipherWithRandomByte(quint8(randomByte));
        cipher.setCompressionMode(StoredValueCipher::CompressionMode(compression));
        cipher.setIntegrityProtectionMode(StoredValueCipher::IntegrityProtectionMode(protection));
        QCOMPARE(cipher.encrypt(plain).toHex(), cipherHex);

        // The reader keeps its default modes although some vectors were written with others, so it
        // must take compression and protection from the flags byte.
        StoredValueCipher reader(Key);
        QCOMPARE(reader.decryptToText(QByteArray::fromHex(cipherHex)), plain);
        QCOMPARE(reader.lastError(), StoredValueCipher::ErrorNoError);
    }

    void longRepeatedTextIsCompressed()
    {
        const QString plain(200, QLatin1Char('A'));
        StoredValueCipher cipher(Key);
        const QByteArray encrypted = cipher.encrypt(plain);
        QCOMPARE(int(encrypted.at(1)), 0x03);
        QVERIFY(encrypted.size() < 100);
        QCOMPARE(cipher.decryptToText(encrypted), plain);
        // Hand-computed text form with random byte 0x33.
        QCOMPARE(StoredValueCipher(Key).decryptToText(QStringLiteral("AwPcmQeO6axHPgu1av+Gw+AQlmkL")), plain);
    }

    void textFormRoundTrip()
    {
        StoredValueCipher cipher(Key);
        const QString text = cipher.encryptToText(QStringLiteral("Code \u00e9t\u00e9 42"));
        // fromBase64 skips characters outside its alphabet, so decoding alone would let stray ones
        // pass. Encoding again and comparing rules them out, line breaks included.
        QVERIFY(QByteArray::fromBase64(text.toLatin1()).toBase64() == text.toLatin1());
        QCOMPARE(StoredValueCipher(Key).decryptToText(text), QStringLiteral("Code \u00e9t\u00e9 42"));
    }

    void differentRandomBytesChangeEveryByte()
    {
        const QByteArray first = cipherWithRandomByte(0x01).encrypt(QStringLiteral("123456"));
        const QByteArray second = cipherWithRandomByte(0x02).encrypt(QStringLiteral("123456"));
        QCOMPARE(first.left(2), second.left(2));
        // The random bytes differ by 0x01 ^ 0x02 = 0x03, and the chain carries that difference
        // into each later byte, so no position from 2 on can match.
        for (int i = 2; i < first.size(); ++i)
            QVERIFY2(first.at(i) != second.at(i), qPrintable(QString::number(i)));
        QCOMPARE(StoredValueCipher(Key).decryptToText(first), StoredValueCipher(Key).decryptToText(second));
    }

    void badCipherText_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<int>("error");
        // ErrorNoError in a row means that badCipherText leaves the error unchecked and tests only
        // the empty result.
        QTest::newRow("empty setting") << QString() << int(StoredValueCipher::ErrorNoError);
        QTest::newRow("decodes to two bytes") << QStringLiteral("AwI=") << int(StoredValueCipher::ErrorNoError);
        QTest::newRow("not base64 at all") << QStringLiteral("%%%") << int(StoredValueCipher::ErrorNoError);
        QTest::newRow("three bytes, no room for the checksum")
            << QString::fromLatin1(QByteArray::fromHex("030200").toBase64())
            << int(StoredValueCipher::ErrorIntegrityFailed);
        QTest::newRow("SHA-1 flag, digest cut short")
            << QString::fromLatin1(QByteArray::fromHex("0304aabbccdd").toBase64())
            << int(StoredValueCipher::ErrorIntegrityFailed);
        // The last byte is 0xdc instead of 0xdb and would decrypt to 0xdc ^ 0xef ^ 0x02 = 0x31,
        // giving "123451". Only the checksum tells this from a real value.
        QTest::newRow("flipped payload byte")
            << QString::fromLatin1(QByteArray::fromHex("03024863ba0257213602dc").toBase64())
            << int(StoredValueCipher::ErrorIntegrityFailed);
    }

    void badCipherText()
    {
        QFETCH(QString, text);
        QFETCH(int, error);
        StoredValueCipher cipher(Key);
        QCOMPARE(cipher.decryptToText(text), QString());
        if (error != StoredValueCipher::ErrorNoError)
            QCOMPARE(int(cipher.lastError()), error);
    }

    void wrongVersionWarns()
    {
        StoredValueCipher cipher(Key);
        QTest::ignoreMessage(QtWarningMsg, "Invalid version or not a cyphertext.");
        QCOMPARE(cipher.decrypt(QByteArray::fromHex("04024863ba0257213602db")), QByteArray());
        QCOMPARE(cipher.lastError(), StoredValueCipher::ErrorUnknownVersion);
    }

    void otherKeyReadsEmpty()
    {
        const QByteArray encrypted = cipherWithRandomByte(0xa7).encrypt(QStringLiteral("123456"));
        // XOR with a wrong key still yields bytes; the checksum mismatch turns them into an empty
        // result and an error.
        StoredValueCipher other(0x1122334455667788ULL);
        QCOMPARE(other.decryptToText(encrypted), QString());
        QCOMPARE(other.lastError(), StoredValueCipher::ErrorIntegrityFailed);
    }

    void noKeySet()
    {
        StoredValueCipher cipher;
        QTest::ignoreMessage(QtWarningMsg, "No key set.");
        QCOMPARE(cipher.encrypt(QStringLiteral("x")), QByteArray());
        QCOMPARE(cipher.lastError(), StoredValueCipher::ErrorNoKeySet);
        QTest::ignoreMessage(QtWarningMsg, "No key set.");
        QCOMPARE(cipher.decrypt(QByteArray::fromHex("03024863ba0257213602db")), QByteArray());
    }

    void compressedValueClaimingHugeSizeIsRefused()
    {
        // A valid checksum over a qCompress payload whose size prefix claims 512 MiB:
        // qUncompress alone would allocate that much and then return "1234".
        StoredValueCipher cipher(Key);
        QCOMPARE(cipher.decrypt(cipherOfPayload(withClaim(qCompress(QByteArray("1234"), 9), 0x20000000))),
                 QByteArray());
        // The checksum matches, so the refusal shows only as an empty result, not as an error.
        QCOMPARE(cipher.lastError(), StoredValueCipher::ErrorNoError);
    }

    void compressedExpansionIsBounded_data()
    {
        QTest::addColumn<QByteArray>("payload");
        QTest::addColumn<QByteArray>("plain");
        const int limit = StoredValueCipher::MaxPlainSize;
        const QByteArray atLimit(limit, 'z');
        // The limit applies to what the stream really expands to, whatever its prefix claims. An
        // empty expected value stands for a refusal.
        QTest::newRow("claims 16, expands to 16 MiB")
            << withClaim(qCompress(QByteArray(16 << 20, '\0'), 9), 16) << QByteArray();
        QTest::newRow("claims 16, expands to one byte over the limit")
            << withClaim(qCompress(atLimit + 'z', 9), 16) << QByteArray();
        QTest::newRow("claims 16, expands to the limit") << withClaim(qCompress(atLimit, 9), 16) << atLimit;
        QTest::newRow("claims 0, expands to 300 bytes")
            << withClaim(qCompress(QByteArray(300, 'a'), 9), 0) << QByteArray(300, 'a');
        QTest::newRow("claim is the size") << qCompress(QByteArray("1234"), 9) << QByteArray("1234");
        // The three bytes removed belong to the four-byte check value that ends a zlib stream. The
        // compressed data is whole, yet nothing may be returned.
        QTest::newRow("stream cut short") << qCompress(QByteArray(300, 'a'), 9).chopped(3) << QByteArray();
        // The literal is split because \x04 would otherwise take the letters a to f as more
        // hexadecimal digits. The length is explicit because the bytes begin with nulls.
        QTest::newRow("not a stream") << QByteArray("\0\0\0\x04"
                                                    "abcdefgh",
                                                    12)
                                      << QByteArray();
        QTest::newRow("size prefix alone") << QByteArray(4, '\0') << QByteArray();
    }

    void compressedExpansionIsBounded()
    {
        QFETCH(QByteArray, payload);
        QFETCH(QByteArray, plain);
        StoredValueCipher cipher(Key);
        const QByteArray result = cipher.decrypt(cipherOfPayload(payload));
        // A wrong size is reported as two numbers before the contents, which can be as long as the
        // limit, are compared.
        QCOMPARE(result.size(), plain.size());
        QVERIFY(result == plain);
        QCOMPARE(cipher.lastError(), StoredValueCipher::ErrorNoError);
    }
};

DOMIVOX_TEST_MAIN(CipherTest, QCoreApplication)
#include "tst_cipher.moc"
