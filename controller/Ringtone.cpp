#include "Ringtone.h"

#include "InstallLayout.h"
#include "SettingsReaders.h"

#include <QAudioDeviceInfo>
#include <QDebug>
#include <QFileInfo>
#include <QMediaPlayer>
#include <QUrl>

Ringtone::Ringtone(const QString &path, QObject *parent)
    : QObject(parent)
    , file(QFileInfo(path).absoluteFilePath())
    , player(new QMediaPlayer(this))
{
    player->setObjectName(QStringLiteral("player"));
    connect(player, QOverload<QMediaPlayer::Error>::of(&QMediaPlayer::error), this, &Ringtone::reportPlayerError);
    connect(player, &QMediaPlayer::mediaStatusChanged, this,
            [this](QMediaPlayer::MediaStatus status) { playAgainAtEnd(status); });
}

QString Ringtone::installedFile()
{
    return InstallLayout::current().ringtoneFile();
}

void Ringtone::play()
{
    if (!QFileInfo::exists(file)) {
        qWarning().noquote() << "No ringtone: the file" << file << "is missing";
        return;
    }
    if (!player->isAvailable()) {
        qWarning() << "No ringtone: no media service (Qt Multimedia plugins missing)";
        return;
    }
    // Qt finds no output when no sound server runs, though the player may still reach ALSA.
    if (QAudioDeviceInfo::defaultOutputDevice().isNull())
        qWarning() << "Ringtone may not be heard: no audio output device found";
    // QMediaPlayer opens only absolute file URLs.
    player->setMedia(QUrl::fromLocalFile(file));
    player->setVolume(ringtoneVolume());
    ringing = true;
    player->play();
}

void Ringtone::stop()
{
    ringing = false;
    player->stop();
}

void Ringtone::playAgainAtEnd(int status)
{
    // The chime lasts some ten seconds, the offer longer.
    if (ringing && status == QMediaPlayer::EndOfMedia)
        player->play();
}

bool Ringtone::isPlaying() const
{
    return player->state() == QMediaPlayer::PlayingState;
}

void Ringtone::reportPlayerError()
{
    ringing = false;
    qWarning().noquote() << "No ringtone:" << player->errorString() << "(" + file + ")";
}
