/*
 * Tests the turning of recorded audio blocks into a level from 0 to 100, then the meter in the
 * window that shows it. The first part is a table of hand-built blocks. The second part records
 * from a sound server with a silent source and a tone source, which initTestCase() sets up once
 * for the whole run. Where a test stores a chosen microphone, it does so before it shows the
 * window, then collects the level signals with levelsHeard().
 */
#include "core/MicrophoneLevel.h"
#include "core/SettingsKeys.h"
#include "core/SettingsStore.h"
#include "tests/support/PulseAudioServer.h"
#include "tests/support/TestMain.h"
#include "windows/MultimediaTest.h"

#include <QApplication>
#include <QFile>
#include <QLabel>
#include <QProgressBar>
#include <QtEndian>

#include <cstring>
#include <limits>

namespace {
constexpr char ToneSource[] = "tone";
// A level signal comes with each recorded block, some every 100 ms.
constexpr int BlocksHeard = 20;

QAudioFormat formatOf(int bits, QAudioFormat::SampleType type, QAudioFormat::Endian order = QAudioFormat::LittleEndian)
{
    QAudioFormat format;
    format.setCodec(QStringLiteral("audio/pcm"));
    format.setSampleRate(16000);
    format.setChannelCount(1);
    format.setSampleSize(bits);
    format.setSampleType(type);
    format.setByteOrder(order);
    return format;
}

// Lays the samples out byte by byte in the order given, so the blocks are the same on any host:
// -16384 becomes 00 C0 in little-endian and C0 00 in big-endian.
QByteArray int16Block(std::initializer_list<qint16> samples, QAudioFormat::Endian order = QAudioFormat::LittleEndian)
{
    QByteArray block;
    for (qint16 sample : samples) {
        char bytes[2];
        if (order == QAudioFormat::LittleEndian)
            qToLittleEndian(sample, bytes);
        else
            qToBigEndian(sample, bytes);
        block.append(bytes, 2);
    }
    return block;
}

QByteArray floatBlock(std::initializer_list<float> samples)
{
    QByteArray block;
    for (float sample : samples) {
        quint32 bits;
        // Copies the float's bit pattern into an integer, so that its byte order can be set
        // without an invalid pointer cast.
        std::memcpy(&bits, &sample, sizeof bits);
        char bytes[4];
        qToLittleEndian(bits, bytes);
        block.append(bytes, 4);
    }
    return block;
}
} // namespace

// The microphone test's level meter against a real sound server of the test's own:
// its default input a null source (silence), and a tone source (a steady tone).
class MicrophoneLevelTest : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void cleanupTestCase() { server.stop(); }
    // Runs before each data row too, so a microphone stored by one row is gone before the next.
    void init() { QFile::remove(TestEnvironment::current().settingsFile()); }
    void soundLevel_peakInDecibels_data();
    void soundLevel_peakInDecibels();
    void meter_followsTheChosenMicrophone_data();
    void meter_followsTheChosenMicrophone();
    void meter_stopsWhenHidden();
    void meter_nothingChosen_hearsTheSystemsDefault();

private:
    // The levels of the next BlocksHeard blocks or more; stops early at one of at least until.
    static QList<int> levelsHeard(MultimediaTest &window, int until = 101);

    PulseAudioServer server{PulseAudioServer::NullSink | PulseAudioServer::NullSource};
};

void MicrophoneLevelTest::initTestCase()
{
    QVERIFY2(server.start(), qPrintable(server.errorString()));
    // The tone is a second source, loaded once the server runs. Its description, Tonalite, is the
    // name that the window tests expect to read.
    QVERIFY2(server.loadModule(QStringLiteral("module-sine-source"),
                               {QStringLiteral("source_name=%1").arg(QLatin1String(ToneSource)),
                                QStringLiteral("frequency=%1").arg(PulseAudioServer::ToneHz),
                                QStringLiteral("source_properties=device.description=Tonalite")}),
             qPrintable(server.errorString()));
}

void MicrophoneLevelTest::soundLevel_peakInDecibels_data()
{
    QTest::addColumn<QByteArray>("block");
    QTest::addColumn<QAudioFormat>("format");
    QTest::addColumn<int>("level");

    const QAudioFormat int16 = formatOf(16, QAudioFormat::SignedInt);
    QTest::newRow("empty block") << QByteArray() << int16 << 0;
    QTest::newRow("silence") << int16Block({0, 0, 0, 0}) << int16 << 0;
    QTest::newRow("full scale, negative") << int16Block({0, -32768, 0}) << int16 << 100;
    QTest::newRow("full scale, positive") << int16Block({32767}) << int16 << 100;
    // The expected levels fit a linear scale from -60 dB at 0 to 0 dB at 100. Here 16384 / 32768
    // is 0.5, or -6.02 dB, and (60 - 6.02) / 60 * 100 is 89.97, rounded to 90. The sign of the
    // sample does not count.
    QTest::newRow("half scale: -6 dB") << int16Block({100, -16384, 200}) << int16 << 90;
    // 1036 / 32768 is about 0.0316, which is -30 dB: the middle of the 60 dB range.
    QTest::newRow("-30 dB: halfway") << int16Block({1036}) << int16 << 50;
    QTest::newRow("-60 dB and below: nothing") << int16Block({32, -20}) << int16 << 0;
    QTest::newRow("the peak, not the last sample") << int16Block({32767, 10}) << int16 << 100;
    // Three bytes hold one whole sample; reading a second would run past the end of the block.
    QTest::newRow("a half sample at the end is left out")
        << (int16Block({16384}) + QByteArray(1, '\x7f')) << int16 << 90;
    QTest::newRow("big-endian") << int16Block({-16384}, QAudioFormat::BigEndian)
                                << formatOf(16, QAudioFormat::SignedInt, QAudioFormat::BigEndian) << 90;
    const QAudioFormat uint8 = formatOf(8, QAudioFormat::UnSignedInt);
    QTest::newRow("8-bit: the middle is silence") << QByteArray(3, '\x80') << uint8 << 0;
    // Unsigned samples are measured from 128: 0xC0 is 192, so 64 of 128, or half.
    QTest::newRow("8-bit: half") << QByteArray("\x80\xc0", 2) << uint8 << 90;
    const QAudioFormat float32 = formatOf(32, QAudioFormat::Float);
    QTest::newRow("float: half") << floatBlock({0.1f, -0.5f}) << float32 << 90;
    QTest::newRow("float: above full scale") << floatBlock({1.8f}) << float32 << 100;
    QTest::newRow("float: not a number") << floatBlock({std::numeric_limits<float>::quiet_NaN()}) << float32 << 0;
    QTest::newRow("a format it cannot read") << int16Block({-16384}) << formatOf(16, QAudioFormat::UnSignedInt) << 0;
}

void MicrophoneLevelTest::soundLevel_peakInDecibels()
{
    QFETCH(QByteArray, block);
    QFETCH(QAudioFormat, format);
    QFETCH(int, level);
    QCOMPARE(soundLevel(block, format), level);
}

// Collects from the moment of the call; levels sent earlier are not seen. Twenty blocks take about
// two seconds. The default for until, 101, is above the top level of 100, so it does not end the
// wait early. The list is empty if no level arrives.
QList<int> MicrophoneLevelTest::levelsHeard(MultimediaTest &window, int until)
{
    QSignalSpy levels(window.findChild<MicrophoneLevel *>(), &MicrophoneLevel::level);
    QList<int> heard;
    // wait() gives up after five seconds without a signal, so a meter that stops sending ends the
    // loop instead of hanging the test.
    while (heard.size() < BlocksHeard && levels.wait()) {
        for (const QList<QVariant> &signal : qAsConst(levels))
            heard << signal.at(0).toInt();
        levels.clear();
        if (!heard.isEmpty() && *std::max_element(heard.cbegin(), heard.cend()) >= until)
            break;
    }
    return heard;
}

void MicrophoneLevelTest::meter_followsTheChosenMicrophone_data()
{
    QTest::addColumn<QString>("chosen");
    QTest::addColumn<bool>("loud");
    QTest::addColumn<QString>("name");

    QTest::newRow("the tone source") << ToneSource << true << "Microphone : Tonalite";
    QTest::newRow("the null source") << "domivox_microphone" << false << "Microphone : Null Input";
    QTest::newRow("none: the system's default") << QString() << false << "Microphone : Null Input";
    // No source is called webcam, so the default is heard, and the label must name the missing
    // choice as well as its replacement.
    QTest::newRow("one that is gone: the system's default")
        << "webcam" << false << "Microphone choisi absent (webcam), à sa place : Null Input";
}

void MicrophoneLevelTest::meter_followsTheChosenMicrophone()
{
    QFETCH(QString, chosen);
    QFETCH(bool, loud);
    QFETCH(QString, name);
    SettingsStore().setValue(SettingsKey::MicrophoneDevice, chosen);

    MultimediaTest window;
    window.show();
    QCOMPARE(window.findChild<QLabel *>(QStringLiteral("microphone_name"))->text(), name);
    const QList<int> heard = levelsHeard(window, 80);
    QVERIFY2(!heard.isEmpty(), "the meter told no level");
    const int loudest = *std::max_element(heard.cbegin(), heard.cend());
    if (loud) {
        QVERIFY2(loudest >= 80, qPrintable(QStringLiteral("the tone did not move the meter: %1").arg(loudest)));
    } else {
        // With silence the limit of 80 is not reached, so fewer than 20 levels here means that a
        // wait ran out.
        QVERIFY2(heard.size() >= BlocksHeard, "the meter stopped telling");
        QVERIFY2(loudest <= 5, qPrintable(QStringLiteral("silence moved the meter to %1").arg(loudest)));
    }
    // The test has handled no events since the last wait, so the bar must still show the last
    // level collected.
    QCOMPARE(window.findChild<QProgressBar *>(QStringLiteral("niveau"))->value(), heard.last());
}

void MicrophoneLevelTest::meter_stopsWhenHidden()
{
    SettingsStore().setValue(SettingsKey::MicrophoneDevice, QLatin1String(ToneSource));
    MultimediaTest window;
    window.show();
    auto *meter = window.findChild<MicrophoneLevel *>();
    QVERIFY(meter->isRunning());
    window.hide();
    QVERIFY(!meter->isRunning());
    // Shown again: heard again, and it starts from nothing.
    window.show();
    QCOMPARE(window.findChild<QProgressBar *>(QStringLiteral("niveau"))->value(), 0);
    QVERIFY(meter->isRunning());
    QVERIFY(!levelsHeard(window, 80).isEmpty());
}

// Changes the server's default, and init() does not put it back. This has to run after
// meter_followsTheChosenMicrophone(), whose default rows expect Null Input; Qt Test runs the slots
// in the order of their declaration.
void MicrophoneLevelTest::meter_nothingChosen_hearsTheSystemsDefault()
{
    QVERIFY2(server.setDefault(false, QLatin1String(ToneSource)), qPrintable(server.errorString()));
    MultimediaTest window;
    window.show();
    QCOMPARE(window.findChild<QLabel *>(QStringLiteral("microphone_name"))->text(),
             QStringLiteral("Microphone : Tonalite"));
    const QList<int> heard = levelsHeard(window, 80);
    QVERIFY(!heard.isEmpty());
    QVERIFY2(*std::max_element(heard.cbegin(), heard.cend()) >= 80, "the default's tone did not move the meter");
}

DOMIVOX_TEST_MAIN(MicrophoneLevelTest, QApplication)
#include "tst_microphonelevel.moc"
