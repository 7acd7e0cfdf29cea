#pragma once

#include <QObject>
#include <QString>

class QMediaPlayer;

// The ringtone of an offered call: it rings, over and over, until stopped. When it
// cannot be heard (file missing, no audio output, player failure) it says why in
// the debug output and the offer goes on without it.
class Ringtone : public QObject
{
    Q_OBJECT

public:
    explicit Ringtone(const QString &path, QObject *parent = nullptr);

    // The doorbell file of this installation.
    static QString installedFile();

    // At the stored volume (ringtoneVolume()).
    void play();
    void stop();
    bool isPlaying() const;

private:
    void reportPlayerError();
    void playAgainAtEnd(int status);

    QString file;
    QMediaPlayer *player;
    bool ringing = false;
};
