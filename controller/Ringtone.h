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

// The ringtone of an offered call: it rings, over and over, until stopped; the
// options' try-out plays it once on the same player. When it cannot be heard (file
// missing, no audio output, player failure) it says why in the debug output and
// the offer goes on without it.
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

    // At the stored volume (ringtoneVolume()). A visitor's ring: it ends a try-out and
    // rings on in its place.
    void play();
    void stop();
    bool isPlaying() const;

    // The resident's try-out from the options: the chime once, at the stored volume.
    // Nothing while a visitor's ring plays: that one goes on as it is.
    void tryOut();
    // Ends a try-out, never a visitor's ring.
    void endTryOut();

signals:
    // A try-out began, or ended (stopped, the chime over, a failure or a visitor's ring).
    void tryingChanged(bool trying);

private:
    void ring(bool once);
    void startRing();
    // Silent from now on, for whatever reason.
    void endRing();
    void setTrying(bool on);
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
    bool trying = false;
};
