// What the media guard drops before the libraries see it: the VP8 packets that
// overrun mediastreamer2's depacketizer (the seven packets that crashed it among
// them) and the packets of any other host; and the sizes offered and kept.
#include "call/MediaGuard.h"
#include "call/PictureBounds.h"
#include "tests/support/TestEnvironment.h"
#include "tests/support/TestMain.h"

#include <QFile>
#include <QImage>
#include <QImageReader>
#include <QTemporaryDir>

#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/socket.h>

namespace {
// An RTP header (version 2, payload type 96) before payload; csrcs and extension words as asked.
QByteArray rtp(const QByteArray &payload, int csrcs = 0, int extensionWords = -1)
{
    // csrcs has to stay within 0 to 15, since it is or-ed into the low four bits of the first
    // byte. A negative extensionWords means no extension at all, while 0 still writes the
    // four-byte extension header with nothing after it.
    QByteArray packet(12, '\0');
    packet[0] = char(0x80 | csrcs | (extensionWords >= 0 ? 0x10 : 0));
    packet[1] = char(96);
    packet += QByteArray(4 * csrcs, '\x11');
    if (extensionWords >= 0) {
        // The extension's length field counts 32-bit words and leaves out its own four-byte
        // header, so 3 words put 4 + 12 bytes between the CSRC list and the payload.
        packet += QByteArray::fromHex("bede");
        packet += char(extensionWords >> 8);
        packet += char(extensionWords & 0xFF);
        packet += QByteArray(4 * extensionWords, '\x22');
    }
    return packet + payload;
}

// A VP8 frame tag with this first partition length (an interframe).
QByteArray frameTag(quint32 firstPartition)
{
    // The tag is 24 bits, lowest byte first: bit 0 set marks an interframe and the length starts
    // at bit 5, which leaves it 19 bits. For 1200 the value is 0x9601, written as 01 96 00.
    const quint32 tag = (firstPartition << 5) | 1;
    QByteArray bytes;
    bytes.append(char(tag & 0xFF)).append(char((tag >> 8) & 0xFF)).append(char((tag >> 16) & 0xFF));
    // Only 40 bytes follow whatever length the tag claims, so the rows test the claimed size and
    // not the size of the packet.
    return bytes + QByteArray(40, '\x33');
}

// Gives an empty list when the file can't be opened; the caller's check on the number of packets
// then fails before any packet is judged.
QList<QByteArray> reproducerPackets()
{
    QFile file(TestEnvironment::sourceDir() + QLatin1String("/tests/hardening/reproducers/vp8-seven-packets.rtpdump"));
    QList<QByteArray> packets;
    if (!file.open(QIODevice::ReadOnly))
        return packets;
    const QByteArray data = file.readAll();
    // Each record is a two-byte length, high byte first, then that many bytes. The condition
    // guarantees both length bytes are there, and a record of length 0 still moves the position on
    // by 2.
    for (int at = 0; at + 2 <= data.size();) {
        const int size = (uchar(data[at]) << 8) | uchar(data[at + 1]);
        packets.append(data.mid(at + 2, size));
        at += 2 + size;
    }
    return packets;
}

// Text that is neither an IPv4 nor an IPv6 address leaves the storage zeroed, so its family is
// AF_UNSPEC and its port 0.
sockaddr_storage address(const char *text, quint16 port)
{
    sockaddr_storage storage{};
    if (inet_pton(AF_INET, text, &reinterpret_cast<sockaddr_in *>(&storage)->sin_addr) == 1) {
        storage.ss_family = AF_INET;
        reinterpret_cast<sockaddr_in *>(&storage)->sin_port = htons(port);
    } else if (inet_pton(AF_INET6, text, &reinterpret_cast<sockaddr_in6 *>(&storage)->sin6_addr) == 1) {
        storage.ss_family = AF_INET6;
        reinterpret_cast<sockaddr_in6 *>(&storage)->sin6_port = htons(port);
    }
    return storage;
}
} // namespace

// Qt Test runs a slot once for each row that the slot of the same name ending in _data adds, so
// the two must agree on column names and types.
class TestMediaGuard : public QObject
{
    Q_OBJECT

private slots:
    void vp8Packet_droppedOnlyWhenItOverrunsTheDepacketizer_data();
    void vp8Packet_droppedOnlyWhenItOverrunsTheDepacketizer();
    void reproducer_itsOversizedFramesDropped();
    void sameHost_portAsideMappedFormsAlike_data();
    void sameHost_portAsideMappedFormsAlike();
    void receivingParameters_carryTheShownSize_data();
    void receivingParameters_carryTheShownSize();
    void still_keptAtMostStillWidth_data();
    void still_keptAtMostStillWidth();
};

void TestMediaGuard::vp8Packet_droppedOnlyWhenItOverrunsTheDepacketizer_data()
{
    QTest::addColumn<QByteArray>("packet");
    QTest::addColumn<bool>("dropped");
    const QByteArray start("\x10", 1); // S, partition 0, no extension
    // This comes to 65504, the largest length that must pass; the row with 65505 must be dropped.
    // The two rows pin the limit from both sides.
    const QByteArray largest = frameTag(0xFFFF - 3 - 7 - 21);
    QTest::newRow("small frame") << rtp(start + frameTag(1200)) << false;
    QTest::newRow("largest partition checked in 16 bits") << rtp(start + largest) << false;
    QTest::newRow("one byte more") << rtp(start + frameTag(0xFFFF - 3 - 7 - 20)) << true;
    // 131459 is 2 * 65536 + 387, so a check that kept only 16 bits would see 387 and let the
    // packet through.
    QTest::newRow("partition of 128 KiB") << rtp(start + frameTag(131459)) << true;
    QTest::newRow("not the frame's start") << rtp(QByteArray("\x00", 1) + frameTag(131459)) << false;
    // S is set here too, but a frame's tag stands only at the start of partition 0, so these bytes
    // must not be read as a length.
    QTest::newRow("start of partition 1") << rtp(QByteArray("\x11", 1) + frameTag(131459)) << false;
    // X with I (15-bit picture id), L, T: six bytes of descriptor before the tag.
    QTest::newRow("extended descriptor") << rtp(QByteArray::fromHex("90e081234520") + frameTag(131459)) << true;
    QTest::newRow("extended descriptor, small frame")
        << rtp(QByteArray::fromHex("90e081234520") + frameTag(900)) << false;
    // The payload starts at byte 36: 12 of fixed header, 8 for two CSRCs, 4 of extension header
    // and 12 of extension.
    QTest::newRow("after csrcs and a header extension") << rtp(start + frameTag(131459), 2, 3) << true;
    // A frame start with fewer than the tag's three bytes has no readable length and counts as an
    // overrun.
    QTest::newRow("frame tag cut short") << rtp(start + QByteArray("\x01", 1)) << true;
    QTest::newRow("no payload") << rtp(QByteArray()) << false;
    // The header announces 40 words (160 bytes) of extension, but after the cut only 4 of them
    // remain.
    QTest::newRow("extension past the end") << rtp(QByteArray(), 0, 40).left(20) << false;
    QByteArray version1 = rtp(start + frameTag(131459));
    // Overwrites the first byte with version 1. The same payload under version 2 is dropped in an
    // earlier row, so the version alone makes the difference.
    version1[0] = char(0x40);
    QTest::newRow("not RTP version 2") << version1 << false;
}

void TestMediaGuard::vp8Packet_droppedOnlyWhenItOverrunsTheDepacketizer()
{
    QFETCH(QByteArray, packet);
    QFETCH(bool, dropped);
    QCOMPARE(
        overrunsVp8Depacketizer(reinterpret_cast<const std::uint8_t *>(packet.constData()), std::size_t(packet.size())),
        dropped);
}

// Packets 1, 4 and 6 start frames whose first partition is 378, 295 and 128 KiB.
void TestMediaGuard::reproducer_itsOversizedFramesDropped()
{
    const QList<QByteArray> packets = reproducerPackets();
    QCOMPARE(packets.size(), 7);
    QList<bool> dropped;
    // Each packet is judged by itself, with nothing carried over from the one before, and the
    // results keep the file's order.
    for (const QByteArray &packet : packets)
        dropped << overrunsVp8Depacketizer(reinterpret_cast<const std::uint8_t *>(packet.constData()),
                                           std::size_t(packet.size()));
    QCOMPARE(dropped, (QList<bool>{true, false, false, true, false, true, false}));
}

void TestMediaGuard::sameHost_portAsideMappedFormsAlike_data()
{
    QTest::addColumn<QString>("first");
    QTest::addColumn<QString>("second");
    QTest::addColumn<bool>("same");
    QTest::newRow("same address, other port") << "10.250.1.2:40002"
                                              << "10.250.1.2:7078" << true;
    QTest::newRow("other address") << "10.250.1.1:40002"
                                   << "10.250.1.2:40002" << false;
    QTest::newRow("IPv4 and its mapped form") << "10.250.1.2:1"
                                              << "::ffff:10.250.1.2:1" << true;
    QTest::newRow("IPv6") << "fd00:250:1::2:9"
                          << "fd00:250:1::2:10" << true;
    QTest::newRow("other IPv6") << "fd00:250:1::2:9"
                                << "fd00:250:1::3:9" << false;
    QTest::newRow("no address yet") << ""
                                    << "10.250.1.2:1" << false;
}

void TestMediaGuard::sameHost_portAsideMappedFormsAlike()
{
    QFETCH(QString, first);
    QFETCH(QString, second);
    QFETCH(bool, same);
    const auto parse = [](const QString &text) {
        // The last colon parts host and port, since IPv6 text has colons of its own:
        // "fd00:250:1::2:9" gives fd00:250:1::2 and port 9.
        const int colon = int(text.lastIndexOf(QLatin1Char(':')));
        return address(text.left(colon).toLatin1().constData(), quint16(text.mid(colon + 1).toUInt()));
    };
    const sockaddr_storage a = parse(first);
    const sockaddr_storage b = parse(second);
    QCOMPARE(sameHost(reinterpret_cast<const sockaddr *>(&a), reinterpret_cast<const sockaddr *>(&b)), same);
    // Asked both ways round, because the answer must not depend on which side holds the mapped
    // form.
    QCOMPARE(sameHost(reinterpret_cast<const sockaddr *>(&b), reinterpret_cast<const sockaddr *>(&a)), same);
}

void TestMediaGuard::receivingParameters_carryTheShownSize_data()
{
    QTest::addColumn<QString>("mime");
    QTest::addColumn<QString>("parameters");
    QTest::addColumn<QString>("bounded");
    // A max-fs of 3600 macroblocks of 16 x 16 pixels is one 1280 x 720 picture.
    QTest::newRow("VP8 without parameters") << "VP8"
                                            << ""
                                            << "max-fs=3600;max-fr=30";
    // The codec's name matches in any case, and values are replaced where they stand, so max-fr
    // stays first.
    QTest::newRow("VP8 asking for more") << "vp8"
                                         << "max-fr=60;max-fs=8160"
                                         << "max-fr=30;max-fs=3600";
    // The whole profile-level-id is replaced, not just its last byte, which goes from 0x28 (level
    // 4) to 0x1F (level 3.1). The other parameter keeps its text, down to the space before it.
    QTest::newRow("H.264 of another level") << "H264"
                                            << "profile-level-id=42E028; packetization-mode=1"
                                            << "profile-level-id=42801F; packetization-mode=1";
    QTest::newRow("H.264 without a level") << "H264"
                                           << "packetization-mode=1"
                                           << "packetization-mode=1;profile-level-id=42801F";
    QTest::newRow("another codec") << "opus"
                                   << "useinbandfec=1"
                                   << "useinbandfec=1";
}

void TestMediaGuard::receivingParameters_carryTheShownSize()
{
    QFETCH(QString, mime);
    QFETCH(QString, parameters);
    QFETCH(QString, bounded);
    QCOMPARE(PictureBounds::receivingParameters(mime, parameters), bounded);
}

void TestMediaGuard::still_keptAtMostStillWidth_data()
{
    QTest::addColumn<QSize>("written");
    QTest::addColumn<QSize>("kept");
    // The height follows the width: 3000 * 1280 / 4000 = 960.
    QTest::newRow("wider") << QSize(4000, 3000) << QSize(1280, 960);
    // In proportion the height would be 2 * 1280 / 6000, about 0.43; it is held at 1 because a
    // picture of height 0 is no picture.
    QTest::newRow("a line") << QSize(6000, 2) << QSize(1280, 1);
    QTest::newRow("as wide") << QSize(1280, 720) << QSize(1280, 720);
    QTest::newRow("smaller") << QSize(320, 240) << QSize(320, 240);
}

void TestMediaGuard::still_keptAtMostStillWidth()
{
    QFETCH(QSize, written);
    QFETCH(QSize, kept);
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("still.jpg"));
    QImage picture(written, QImage::Format_RGB32);
    picture.fill(Qt::darkCyan);
    QVERIFY(picture.save(path, "JPEG"));
    // The file is changed in place, so the reader below has to be created afterwards on the same
    // path.
    QVERIFY(PictureBounds::limitStillWidth(path));
    QImageReader reader(path);
    QCOMPARE(reader.format(), QByteArray("jpeg"));
    QCOMPARE(reader.size(), kept);
}

DOMIVOX_TEST_MAIN(TestMediaGuard, QCoreApplication)
#include "tst_mediaguard.moc"
