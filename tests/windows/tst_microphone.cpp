/*
 * Tests how a microphone is found: from a folder tree of sound cards, from the sound server, and
 * in the window that shows the result. initTestCase() starts the server that the build's audio
 * setup asks for, if any, and keeps it for the tests that follow. Where an input is expected, a
 * test announces the debug line with the input's name before each lookup. The sound card table
 * works on a temporary folder and expects the same answers in each setup.
 */
#include "core/MicrophonePresence.h"
#include "tests/support/PulseAudioServer.h"
#include "tests/support/TestMain.h"
#include "windows/MultimediaTest.h"

#include <QApplication>
#include <QDir>
#include <QLabel>
#include <QPushButton>
#include <QTemporaryDir>

#include <memory>

// Built once per audio setup: Qt's sound-server client keeps the state that it
// found at its first use for the whole process, so each setup is a process of its own.
#if AUDIO_SETUP == 0
// No sound server at all.
constexpr int serverDevices = -1;
constexpr bool inputExpected = false;
#elif AUDIO_SETUP == 1
// A sound server with an output only: its monitor is not a microphone.
constexpr int serverDevices = PulseAudioServer::NullSink;
constexpr bool inputExpected = false;
#else
// A sound server with an output and an input.
constexpr int serverDevices = PulseAudioServer::NullSink | PulseAudioServer::NullSource;
constexpr bool inputExpected = true;
#endif

class TestMicrophone : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void recordingSoundCards_data();
    void recordingSoundCards();
    void microphonePresent_followsTheAudioSetup();
    void window_showsTheStateFound();
    void window_closedAndShownAgain_checksAgain();

private:
    void expectFirstInputInDebugOutput();
    void verifyWindowState(MultimediaTest &window);

    // Stays null in the setup without a sound server, so code that uses it must check first.
    std::unique_ptr<PulseAudioServer> server;
};

void TestMicrophone::initTestCase()
{
    if (serverDevices < 0)
        return;
    server = std::make_unique<PulseAudioServer>(serverDevices);
    QVERIFY2(server->start(), qPrintable(server->errorString()));
}

void TestMicrophone::recordingSoundCards_data()
{
    QTest::addColumn<QStringList>("folders");
    QTest::addColumn<QStringList>("cards");

    QTest::newRow("none") << QStringList() << QStringList();
    // Both card0/pcm0c and PCH/pcm0c exist here, yet PCH is expected once: card0 counts, and its
    // id file gives the name.
    QTest::newRow("a card that records, by its id")
        << QStringList{"card0/pcm0p", "card0/pcm0c", "PCH/pcm0c"} << QStringList{"PCH"};
    QTest::newRow("a card that only plays") << QStringList{"card1/pcm3p", "card1/pcm7p"} << QStringList();
    QTest::newRow("a recording device that is not the first")
        << QStringList{"card0/pcm0p", "card2/pcm0p", "card2/pcm1c"} << QStringList{"USB"};
    // The kernel's links by id are not counted twice; other entries are no cards.
    QTest::newRow("only card folders count") << QStringList{"PCH/pcm0c", "cards/pcm0c", "oss/pcm0c"} << QStringList();
}

void TestMicrophone::recordingSoundCards()
{
    QFETCH(QStringList, folders);
    QFETCH(QStringList, cards);
    QTemporaryDir soundCards;
    QVERIFY(soundCards.isValid());
    for (const QString &folder : folders)
        QVERIFY(QDir(soundCards.path()).mkpath(folder));
    // An id file is written only where the row made that card's folder. It ends the id with a
    // newline, which the expected names do not have, so the lookup has to strip it.
    for (const auto &[card, id] : {std::pair{"card0", "PCH"}, {"card2", "USB"}}) {
        QFile file(soundCards.path() + QLatin1Char('/') + QLatin1String(card) + QLatin1String("/id"));
        if (QDir(soundCards.path()).exists(QLatin1String(card)))
            QVERIFY(file.open(QIODevice::WriteOnly) && file.write(QByteArray(id) + "\n") > 0);
    }
    QCOMPARE(::recordingSoundCards(soundCards.path()), cards);
}

void TestMicrophone::expectFirstInputInDebugOutput()
{
    // The quotes are part of the expected line. ignoreMessage() covers one message and fails the
    // test if it never comes, so this is called before each lookup, once per lookup.
    if (inputExpected)
        QTest::ignoreMessage(QtDebugMsg, "\"" + QByteArray(PulseAudioServer::SourceName) + "\"");
}

void TestMicrophone::microphonePresent_followsTheAudioSetup()
{
    expectFirstInputInDebugOutput();
    QCOMPARE(microphonePresent(), inputExpected);
}

void TestMicrophone::verifyWindowState(MultimediaTest &window)
{
    const QString image = inputExpected ? QStringLiteral(":/img/img/ic_mic_green_48dp.png")
                                        : QStringLiteral(":/img/img/ic_mic_red_48dp.png");
    const QString text = inputExpected ? QStringLiteral("Microphone détecté") : QStringLiteral("Microphone absent");
    auto *picture = window.findChild<QLabel *>(QStringLiteral("I_MIC"));
    QVERIFY(picture);
    const QImage shown = picture->pixmap(Qt::ReturnByValue).toImage();
    // A label without a picture and a resource that does not load would both give null images,
    // which compare equal, so this check comes first.
    QVERIFY(!shown.isNull());
    // QImage takes two images of different formats as unequal even if their pixels match, hence
    // the conversion.
    QCOMPARE(shown, QImage(image).convertToFormat(shown.format()));
    QCOMPARE(window.findChild<QLabel *>(QStringLiteral("information"))->text(), text);
}

void TestMicrophone::window_showsTheStateFound()
{
    MultimediaTest window;
    QCOMPARE(window.size(), QSize(662, 388));
    expectFirstInputInDebugOutput();
    window.show();
    verifyWindowState(window);
}

void TestMicrophone::window_closedAndShownAgain_checksAgain()
{
    MultimediaTest window;
    expectFirstInputInDebugOutput();
    window.show();
    QTest::mouseClick(window.findChild<QPushButton *>(QStringLiteral("B_Close")), Qt::LeftButton);
    QVERIFY(window.isHidden());

    // The first show used up the first message. If the window kept its old answer without looking
    // again, this one would never come and the setup with an input would fail.
    expectFirstInputInDebugOutput();
    window.show();
    verifyWindowState(window);
}

DOMIVOX_TEST_MAIN(TestMicrophone, QApplication)
#include "tst_microphone.moc"
