// The call's speaker and microphone found among the media library's devices, from
// the stored choice and the system's devices (the real library and sound server:
// tst_enginesound).

#include "call/CallSoundDevices.h"

#include "tests/support/TestMain.h"

namespace {
const QString Speakers = QStringLiteral("alsa_output.pci-0000_00_1f.3.analog-stereo");
const QString Headset = QStringLiteral("bluez_sink.00_11_22_33_44_55.a2dp_sink");
const QString InternalMicrophone = QStringLiteral("alsa_input.pci-0000_00_1f.3.analog-stereo");
const QString HeadsetMicrophone = QStringLiteral("bluez_source.00_11_22_33_44_55.handsfree_head_unit");

// A laptop whose Bluetooth headset is the default in both directions, while the built-in devices
// are not: a result naming the headset without a choice shows that the defaults were followed.
AudioDevices laptop()
{
    AudioDevices system;
    system.outputs = {{Speakers, QStringLiteral("Audio interne St\u00e9r\u00e9o analogique")},
                      {Headset, QStringLiteral("Casque WH-1000")}};
    // The built-in microphone shares the speakers' description, as on many laptops.
    system.inputs = {{InternalMicrophone, QStringLiteral("Audio interne St\u00e9r\u00e9o analogique")},
                     {HeadsetMicrophone, QStringLiteral("Micro WH-1000")}};
    system.defaultOutput = Headset;
    system.defaultInput = HeadsetMicrophone;
    return system;
}

// Each entry holds the identifier choose returns, the plain name that is matched, the driver, then
// whether the device plays and records. The ALSA entry for the headset sits ahead of the
// PulseAudio one, so taking the first match would give the wrong driver.
QList<LibrarySoundDevice> laptopLibrary()
{
    // The library merges a sink and a source of one description into one device;
    // ALSA's devices come last, one of them under a name the system also uses.
    return {{QStringLiteral("PulseAudio Unknown: Audio interne St\u00e9r\u00e9o analogique"),
             QStringLiteral("Audio interne St\u00e9r\u00e9o analogique"), QStringLiteral("PulseAudio"), true, true},
            {QStringLiteral("ALSA Unknown: Casque WH-1000"), QStringLiteral("Casque WH-1000"), QStringLiteral("ALSA"),
             true, false},
            {QStringLiteral("PulseAudio Unknown: Casque WH-1000"), QStringLiteral("Casque WH-1000"),
             QStringLiteral("PulseAudio"), true, false},
            {QStringLiteral("PulseAudio Unknown: Micro WH-1000"), QStringLiteral("Micro WH-1000"),
             QStringLiteral("PulseAudio"), false, true},
            {QStringLiteral("ALSA Unknown: default"), QStringLiteral("default"), QStringLiteral("ALSA"), true, true}};
}

// The note expected when the chosen speaker is not among the system's outputs. It quotes the
// stored identifier, and the rows compare the whole text.
QString speakerGone(const QString &id)
{
    return QStringLiteral("Haut-parleur choisi absent (%1) : peripherique par defaut").arg(id);
}

// The microphone's note; it follows the speaker's when both are gone.
QString microphoneGone(const QString &id)
{
    return QStringLiteral("Microphone choisi absent (%1) : peripherique par defaut").arg(id);
}
} // namespace

// Test data columns and QFETCH need both types known to Qt's meta-type system.
Q_DECLARE_METATYPE(AudioDevices)
Q_DECLARE_METATYPE(QList<LibrarySoundDevice>)

class CallSoundDevicesTest : public QObject
{
    Q_OBJECT

private slots:
    void choose_data()
    {
        QTest::addColumn<QString>("speaker");
        QTest::addColumn<QString>("microphone");
        QTest::addColumn<AudioDevices>("system");
        QTest::addColumn<QList<LibrarySoundDevice>>("library");
        QTest::addColumn<QString>("playback");
        QTest::addColumn<QString>("capture");
        QTest::addColumn<QStringList>("notes");

        const QString internal = QStringLiteral("PulseAudio Unknown: Audio interne St\u00e9r\u00e9o analogique");
        const QString headset = QStringLiteral("PulseAudio Unknown: Casque WH-1000");
        const QString headsetMicrophone = QStringLiteral("PulseAudio Unknown: Micro WH-1000");
        // No default output is named, and the default input names a device missing from the
        // inputs, so neither leads to a library device.
        AudioDevices noDefaults = laptop();
        noDefaults.defaultOutput.clear();
        noDefaults.defaultInput = QStringLiteral("alsa_input.unplugged");
        // The same devices under a driver that is neither PulseAudio nor ALSA, with the plain name
        // as identifier too.
        QList<LibrarySoundDevice> otherSystem;
        for (const LibrarySoundDevice &device : laptopLibrary())
            otherSystem.append({device.name, device.name, QStringLiteral("WASAPI"), device.canPlay, device.canRecord});

        // Two system identifiers sharing one description lead to the same merged library device,
        // once for playback and once for capture.
        QTest::newRow("chosen devices") << Speakers << InternalMicrophone << laptop() << laptopLibrary() << internal
                                        << internal << QStringList();
        // Empty choices fall to defaultOutput and defaultInput. For "Casque WH-1000" the library
        // offers ALSA first and PulseAudio second, and the second must win.
        QTest::newRow("no choice: the system's defaults, the sound server's before ALSA's")
            << QString() << QString() << laptop() << laptopLibrary() << headset << headsetMicrophone << QStringList();
        // The stored identifiers match nothing, so the devices are those of the row above and just
        // the two notes differ.
        QTest::newRow("chosen devices gone: the defaults, noted")
            << QStringLiteral("alsa_output.usb-old") << QStringLiteral("alsa_input.usb-old") << laptop()
            << laptopLibrary() << headset << headsetMicrophone
            << QStringList{speakerGone(QStringLiteral("alsa_output.usb-old")),
                           microphoneGone(QStringLiteral("alsa_input.usb-old"))};
        // An empty result names no device. No note is due, since nothing the user chose has gone
        // missing.
        QTest::newRow("no default known (or gone itself): the library's own")
            << QString() << QString() << noDefaults << laptopLibrary() << QString() << QString() << QStringList();
        // An output whose description the library knows for recording only, and the reverse.
        QTest::newRow("a name without the direction's capability")
            << HeadsetMicrophone << Speakers
            << AudioDevices{{{HeadsetMicrophone, QStringLiteral("Micro WH-1000")}},
                            {{Speakers, QStringLiteral("Casque WH-1000")}},
                            {},
                            {}}
            << laptopLibrary() << QString() << QString() << QStringList();
        // With no PulseAudio entry in the list, a match by name is enough: the headset's
        // description "Casque WH-1000" is the identifier returned.
        QTest::newRow("another system's driver")
            << Headset << HeadsetMicrophone << laptop() << otherSystem << QStringLiteral("Casque WH-1000")
            << QStringLiteral("Micro WH-1000") << QStringList();
        // The chosen headset is noted as gone and there is no default to turn to; the microphone
        // was not chosen, so it adds no note.
        QTest::newRow("no sound server") << Headset << QString() << AudioDevices() << laptopLibrary() << QString()
                                         << QString() << QStringList{speakerGone(Headset)};
    }

    void choose()
    {
        QFETCH(QString, speaker);
        QFETCH(QString, microphone);
        QFETCH(AudioDevices, system);
        QFETCH(QList<LibrarySoundDevice>, library);
        QFETCH(QString, playback);
        QFETCH(QString, capture);
        QFETCH(QStringList, notes);

        // The notes are compared as a whole list, so a missing, extra or misordered one fails the
        // row.
        const CallSoundDevices devices = CallSoundDevices::choose(speaker, microphone, system, library);
        QCOMPARE(devices.playback, playback);
        QCOMPARE(devices.capture, capture);
        QCOMPARE(devices.notes, notes);
    }
};

DOMIVOX_TEST_MAIN(CallSoundDevicesTest, QCoreApplication)
#include "tst_callsounddevices.moc"
