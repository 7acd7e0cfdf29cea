#pragma once

#include <QAudio>
#include <QAudioDeviceInfo>
#include <QByteArray>
#include <QObject>
#include <QString>

class LoopedSound;
class QAudioDecoder;
class QAudioOutput;
class QMediaPlayer;

// The ringtone of an offered call: it rings, over and over, until stopped. When it
// cannot be heard (file missing, no audio output, player failure) it says why in
// the debug output and the offer goes on without it.
//
// It rings on the ringing device chosen in the options ("ringer_device"): the file
// is decoded and played on that device. With none chosen, or one that is gone (a
// note in the activity log), the media player plays it on the system's default;
// the player cannot pick a device itself with every multimedia back end.
class Ringtone : public QObject
{
    Q_OBJECT

public:
    explicit Ringtone(const QString &path, QObject *parent = nullptr);
    ~Ringtone() override;

    // The doorbell file of this installation.
    static QString installedFile();

    // At the stored volume (ringtoneVolume()).
    void play();
    void stop();
    bool isPlaying() const;

private:
    void playOnDefault();
    void playOn(const QAudioDeviceInfo &device);
    void startOutput();
    void reportPlayerError();
    void reportDecoderError();
    void reportOutputState(QAudio::State state);
    void playAgainAtEnd(int status);

    QString file;
    QMediaPlayer *player;
    QAudioDecoder *decoder;
    // Made for each ring on the chosen device.
    QAudioOutput *output = nullptr;
    QAudioDeviceInfo chosen;
    QByteArray decoded;
    LoopedSound *sound;
    bool ringing = false;
};
