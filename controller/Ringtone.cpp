#include "controller/Ringtone.h"

#include "controller/LoopedSound.h"
#include "core/ActivityLog.h"
#include "core/InstallLayout.h"
#include "core/LogCategories.h"
#include "core/QtAudioDevice.h"
#include "core/SettingsKeys.h"
#include "core/SettingsReaders.h"
#include "core/SettingsStore.h"

#include <QAudioDecoder>
#include <QAudioOutput>
#include <QDebug>
#include <QFileInfo>
#include <QMediaPlayer>
#include <QUrl>

namespace {
// What sound servers and cards commonly take as they are, the chime being stereo.
constexpr int RingSampleRate = 48000;
constexpr int RingChannels = 2;
} // namespace

Ringtone::Ringtone(const QString &path, QObject *parent)
    : QObject(parent)
    , file(QFileInfo(path).absoluteFilePath())
    , player(new QMediaPlayer(this))
    , decoder(new QAudioDecoder(this))
    , sound(new LoopedSound(this))
{
    player->setObjectName(QStringLiteral("player"));
    decoder->setObjectName(QStringLiteral("decoder"));
    connect(player, QOverload<QMediaPlayer::Error>::of(&QMediaPlayer::error), this, &Ringtone::reportPlayerError);
    connect(player, &QMediaPlayer::mediaStatusChanged, this,
            [this](QMediaPlayer::MediaStatus status) { playAgainAtEnd(status); });
    connect(decoder, &QAudioDecoder::bufferReady, this, [this] {
        const QAudioBuffer buffer = decoder->read();
        decoded.append(buffer.constData<char>(), buffer.byteCount());
    });
    connect(decoder, &QAudioDecoder::finished, this, &Ringtone::startOutput);
    connect(decoder, QOverload<QAudioDecoder::Error>::of(&QAudioDecoder::error), this, &Ringtone::reportDecoderError);
}

// The output closes while its source, a child too, is still whole.
Ringtone::~Ringtone()
{
    stop();
}

QString Ringtone::installedFile()
{
    return InstallLayout::current().ringtoneFile();
}

void Ringtone::play()
{
    ring(false);
}

void Ringtone::tryOut()
{
    if (ringing && !trying)
        return;
    ring(true);
}

void Ringtone::endTryOut()
{
    if (trying)
        stop();
}

void Ringtone::setTrying(bool on)
{
    if (trying == on)
        return;
    trying = on;
    emit tryingChanged(on);
}

void Ringtone::ring(bool once)
{
    stop();
    startRing();
    setTrying(once && ringing);
}

void Ringtone::startRing()
{
    if (!QFileInfo::exists(file)) {
        qCWarning(lcRing).noquote() << "No ringtone: the file" << file << "is missing";
        return;
    }
    const QString id = SettingsStore().value(SettingsKey::RingerDevice).toString();
    if (id.isEmpty())
        return playOnDefault();
    const QAudioDeviceInfo device = qtAudioDevice(QAudio::AudioOutput, id);
    if (device.isNull()) {
        writeActivityLog(QStringLiteral("Sonnerie choisie absente (%1) : peripherique par defaut").arg(id));
        return playOnDefault();
    }
    playOn(device);
}

void Ringtone::playOnDefault()
{
    if (!player->isAvailable()) {
        qCWarning(lcRing) << "No ringtone: no media service (Qt Multimedia plugins missing)";
        return;
    }
    // Qt finds no output when no sound server runs, though the player may still reach ALSA.
    if (QAudioDeviceInfo::defaultOutputDevice().isNull())
        qCWarning(lcRing) << "Ringtone may not be heard: no audio output device found";
    // QMediaPlayer opens only absolute file URLs.
    player->setMedia(QUrl::fromLocalFile(file));
    player->setVolume(ringtoneVolume());
    ringing = true;
    player->play();
}

// Decoded at each ring, in the device's format: the chime lasts seconds and the
// device may differ from the last ring's.
void Ringtone::playOn(const QAudioDeviceInfo &device)
{
    if (!decoder->isAvailable()) {
        qCWarning(lcRing) << "No ringtone: no audio decoder (Qt Multimedia plugins missing)";
        return;
    }
    chosen = device;
    decoded.clear();
    decoder->setAudioFormat(pcmFormatFor(device, RingSampleRate, RingChannels));
    decoder->setSourceFilename(file);
    ringing = true;
    decoder->start();
}

void Ringtone::startOutput()
{
    if (!ringing)
        return;
    if (decoded.isEmpty()) {
        endRing();
        qCWarning(lcRing).noquote() << "No ringtone: nothing could be decoded from" << file;
        return;
    }
    output = new QAudioOutput(chosen, decoder->audioFormat(), this);
    output->setObjectName(QStringLiteral("output"));
    output->setVolume(ringtoneVolume() / 100.0);
    connect(output, &QAudioOutput::stateChanged, this, &Ringtone::reportOutputState);
    sound->start(decoded, !trying);
    output->start(sound);
}

void Ringtone::stop()
{
    endRing();
    player->stop();
    decoder->stop();
    if (output) {
        output->disconnect(this);
        output->stop();
        delete output;
        output = nullptr;
    }
    sound->close();
}

void Ringtone::playAgainAtEnd(int status)
{
    if (!ringing || status != QMediaPlayer::EndOfMedia)
        return;
    // A try-out is the chime once; the chime lasts some ten seconds, an offer longer.
    if (trying)
        endRing();
    else
        player->play();
}

void Ringtone::endRing()
{
    ringing = false;
    setTrying(false);
}

bool Ringtone::isPlaying() const
{
    // Between two chimes the player stops for a moment; a failed output has stopped for good.
    return ringing && (!output || output->state() != QAudio::StoppedState);
}

void Ringtone::reportPlayerError()
{
    endRing();
    qCWarning(lcRing).noquote() << "No ringtone:" << player->errorString() << "(" + file + ")";
}

void Ringtone::reportDecoderError()
{
    endRing();
    qCWarning(lcRing).noquote() << "No ringtone:" << decoder->errorString() << "(" + file + ")";
}

void Ringtone::reportOutputState(QAudio::State state)
{
    // Once the try-out's chime is all handed over, the output has nothing more to play.
    if (state == QAudio::IdleState && trying)
        return endRing();
    if (state != QAudio::StoppedState || output->error() == QAudio::NoError)
        return;
    endRing();
    qCWarning(lcRing).noquote() << "No ringtone: the ringing device" << chosen.deviceName() << "failed, error"
                                << output->error();
}
