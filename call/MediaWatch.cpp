/*
 * Turns frames and packet counts into signals, by means of two single-shot timers and a few flags.
 * One timer runs from establishment to the first frame or packet; each frame restarts the other,
 * which so fires only after a whole interval without a picture. Ending the call stops both but
 * keeps what has been seen and told, so one object does not start afresh for a second call.
 */
#include "call/MediaWatch.h"

#include <QTimer>

MediaWatch::MediaWatch(QObject *parent)
    : QObject(parent)
{
    noMediaTimer = new QTimer(this);
    noMediaTimer->setObjectName(QStringLiteral("noMediaTimer"));
    noMediaTimer->setSingleShot(true);
    noMediaTimer->setInterval(NoMediaMs);
    connect(noMediaTimer, &QTimer::timeout, this, &MediaWatch::noMediaTimeout);
    stallTimer = new QTimer(this);
    stallTimer->setObjectName(QStringLiteral("pictureStallTimer"));
    stallTimer->setSingleShot(true);
    stallTimer->setInterval(PictureStallMs);
    connect(stallTimer, &QTimer::timeout, this, &MediaWatch::pictureStallTimeout);
}

void MediaWatch::established()
{
    // Established again after a re-invite: the first wait stands.
    if (watching)
        return;
    watching = true;
    if (!arrived)
        noMediaTimer->start();
    // A picture before the call counted as established is watched from now on.
    if (pictureSeen)
        stallTimer->start();
}

void MediaWatch::ended()
{
    watching = false;
    noMediaTimer->stop();
    stallTimer->stop();
}

void MediaWatch::frameArrived()
{
    // Comes first, so that mediaArrived is emitted before pictureResumed when one frame causes
    // both.
    somethingArrived();
    pictureSeen = true;
    if (stalled) {
        stalled = false;
        emit pictureResumed();
    }
    if (watching)
        stallTimer->start();
}

void MediaWatch::packetsReceived(quint64 audioPackets, quint64 videoPackets)
{
    if (audioPackets > 0 || videoPackets > 0)
        somethingArrived();
}

void MediaWatch::somethingArrived()
{
    if (arrived)
        return;
    arrived = true;
    noMediaTimer->stop();
    if (toldNothing)
        emit mediaArrived();
}

void MediaWatch::noMediaTimeout()
{
    // The slot is public: called directly, it must also cancel the pending timeout.
    noMediaTimer->stop();
    if (!watching || arrived || toldNothing)
        return;
    toldNothing = true;
    emit nothingArrived();
}

void MediaWatch::pictureStallTimeout()
{
    stallTimer->stop();
    // Before the first picture the window says that it is awaited.
    if (!watching || !pictureSeen || stalled)
        return;
    stalled = true;
    emit pictureStopped();
}
