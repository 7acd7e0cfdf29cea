/*
 * Checks the lists of sound outputs and inputs, and the choices built from them for a selection
 * list. The first tests ask AudioDevices::current() without and then with a private PulseAudio
 * server, and they build on each other: QtTest runs slots in the order of declaration, so the
 * server is started in one test and used in the next. The choices tests pass hand-made device
 * lists to soundDeviceChoices() and need no server.
 */
#include "core/AudioDevices.h"
#include "core/SoundDeviceChoices.h"
#include "tests/support/PulseAudioServer.h"
#include "tests/support/TestMain.h"

#include <QCoreApplication>

// The device lists against a real sound server of the test's own.
class AudioDevicesTest : public QObject
{
    Q_OBJECT

private slots:
    // Has to stay before the tests that start the server, which then runs until the end.
    void noSoundServer_listsNothing();
    void soundServer_listsDevicesByDescription_withoutMonitors();
    void soundServer_givesItsDefaults();
    // QtTest runs this after the last test wherever it is declared, and also when a test has
    // failed.
    void cleanupTestCase() { server.stop(); }
    void choices_defaultFirst_storedSelected_absentKept_data();
    void choices_defaultFirst_storedSelected_absentKept();

private:
    // Keeps the order of the devices, since the tests compare whole lists, order included.
    static QStringList ids(const QList<AudioDevice> &devices);
    static QStringList names(const QList<AudioDevice> &devices);

    // Constructing it does not start the server; start() does. The flags ask for one output and
    // one input of its own, found under SinkName and SourceName.
    PulseAudioServer server{PulseAudioServer::NullSink | PulseAudioServer::NullSource};
};

QStringList AudioDevicesTest::ids(const QList<AudioDevice> &devices)
{
    QStringList found;
    for (const AudioDevice &device : devices)
        found << device.id;
    return found;
}

QStringList AudioDevicesTest::names(const QList<AudioDevice> &devices)
{
    QStringList found;
    for (const AudioDevice &device : devices)
        found << device.name;
    return found;
}

void AudioDevicesTest::noSoundServer_listsNothing()
{
    const AudioDevices devices = AudioDevices::current();
    QVERIFY(devices.outputs.isEmpty());
    QVERIFY(devices.inputs.isEmpty());
    QVERIFY(devices.defaultOutput.isEmpty());
    // Looking up an unknown id gives a null pointer, so callers have to check the result.
    QCOMPARE(devices.output(QStringLiteral("anything")), nullptr);
}

void AudioDevicesTest::soundServer_listsDevicesByDescription_withoutMonitors()
{
    QVERIFY2(server.start(), qPrintable(server.errorString()));
    // Name and description differ in case, which shows that the id is taken from the name and the
    // displayed text from the description.
    QVERIFY2(server.addNullSink(QStringLiteral("casque"), QStringLiteral("Casque")), qPrintable(server.errorString()));
    QVERIFY2(server.addNullSource(QStringLiteral("micro_usb"), QStringLiteral("Micro USB")),
             qPrintable(server.errorString()));

    const AudioDevices devices = AudioDevices::current();
    QCOMPARE(ids(devices.outputs), QStringList({QLatin1String(PulseAudioServer::SinkName), QStringLiteral("casque")}));
    QCOMPARE(names(devices.outputs).last(), QStringLiteral("Casque"));
    // The outputs' monitors hear the speaker, not the room: no microphone.
    QCOMPARE(ids(devices.inputs),
             QStringList({QLatin1String(PulseAudioServer::SourceName), QStringLiteral("micro_usb")}));
    QCOMPARE(names(devices.inputs).last(), QStringLiteral("Micro USB"));
    QVERIFY(devices.input(QStringLiteral("micro_usb")));
    // PulseAudio gives each sink a monitor source with this ending. It must be missing from the
    // list and from the lookup alike.
    QCOMPARE(devices.input(QStringLiteral("casque.monitor")), nullptr);
}

void AudioDevicesTest::soundServer_givesItsDefaults()
{
    // Needs the devices added by the test before it, so it does not work when run alone. The flag
    // is true for the output and false for the input.
    QVERIFY2(server.setDefault(true, QStringLiteral("casque")), qPrintable(server.errorString()));
    QVERIFY2(server.setDefault(false, QStringLiteral("micro_usb")), qPrintable(server.errorString()));
    const AudioDevices devices = AudioDevices::current();
    QCOMPARE(devices.defaultOutput, QStringLiteral("casque"));
    QCOMPARE(devices.defaultInput, QStringLiteral("micro_usb"));
}

void AudioDevicesTest::choices_defaultFirst_storedSelected_absentKept_data()
{
    QTest::addColumn<QString>("stored");
    QTest::addColumn<bool>("withDevices");
    // Each entry as "id=name", an absent one with a trailing "!".
    QTest::addColumn<QStringList>("entries");
    QTest::addColumn<int>("selected");

    // "=" is the default entry, with id and name both empty. It always stands first, so the listed
    // devices start at index 1 and "casque" is at 2.
    const QStringList listed{QStringLiteral("="), QStringLiteral("hdmi=HDMI"), QStringLiteral("casque=Casque")};
    QTest::newRow("nothing stored: the default") << QString() << true << listed << 0;
    QTest::newRow("a device listed") << "casque" << true << listed << 2;
    // The missing device is added after the three others, at index 3, so the stored choice is not
    // lost. Its name is no longer known, and the id is shown instead.
    QTest::newRow("a device gone: kept, last, marked")
        << "usb" << true << (listed + QStringList{QStringLiteral("usb=usb!")}) << 3;
    QTest::newRow("no device at all, nothing stored") << QString() << false << QStringList{QStringLiteral("=")} << 0;
    QTest::newRow("no device at all, one stored")
        << "casque" << false << QStringList{QStringLiteral("="), QStringLiteral("casque=casque!")} << 1;
}

void AudioDevicesTest::choices_defaultFirst_storedSelected_absentKept()
{
    QFETCH(QString, stored);
    QFETCH(bool, withDevices);
    QFETCH(QStringList, entries);
    QFETCH(int, selected);

    QList<AudioDevice> devices;
    if (withDevices)
        devices = {{QStringLiteral("hdmi"), QStringLiteral("HDMI")},
                   {QStringLiteral("casque"), QStringLiteral("Casque")}};
    const SoundDeviceChoices choices = soundDeviceChoices(devices, stored);
    QStringList shown;
    for (const SoundDeviceChoice &entry : choices.entries)
        shown << entry.id + QLatin1Char('=') + entry.name + (entry.present ? QString() : QStringLiteral("!"));
    QCOMPARE(shown, entries);
    QCOMPARE(choices.selected, selected);
}

DOMIVOX_TEST_MAIN(AudioDevicesTest, QCoreApplication)
#include "tst_audiodevices.moc"
