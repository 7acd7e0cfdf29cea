#pragma once

#include <QObject>
#include <QtGlobal>

class QTimer;

// Watches what comes from the door panel in an established call, so that the
// resident is told when the visitor cannot be seen or heard: nothing at all (no
// picture, no packet of sound or video) within NoMediaMs, or the picture
// stopping (no new one for PictureStallMs) and coming again. Fed by the picture
// widget's frames and the engine's packet counts; GUI thread.
class MediaWatch : public QObject
{
    Q_OBJECT

public:
    static constexpr int NoMediaMs = 5000;
    static constexpr int PictureStallMs = 2000;

    explicit MediaWatch(QObject *parent = nullptr);

    // The media flow by the call's account: the wait for them starts (the first time only).
    void established();
    void ended();
    void frameArrived();
    // The engine's counts of packets received since the call began.
    void packetsReceived(quint64 audioPackets, quint64 videoPackets);

    bool pictureStalled() const { return stalled; }

public slots:
    void noMediaTimeout();
    void pictureStallTimeout();

signals:
    // Nothing came from the panel within NoMediaMs of the call's establishment.
    void nothingArrived();
    // Something came after all, after nothingArrived.
    void mediaArrived();
    void pictureStopped();
    void pictureResumed();

private:
    void somethingArrived();

    QTimer *noMediaTimer = nullptr;
    QTimer *stallTimer = nullptr;
    bool watching = false;
    bool arrived = false;
    bool pictureSeen = false;
    bool toldNothing = false;
    bool stalled = false;
};
