#pragma once

#include <QByteArray>
#include <QIODevice>

// Decoded sound read over and over, for an audio output that pulls it: the
// ringtone rings until it is stopped, with no gap between two chimes. Or once,
// for a try-out.
class LoopedSound : public QIODevice
{
    Q_OBJECT

public:
    explicit LoopedSound(QObject *parent = nullptr);

    // Opens for reading from the start of pcm; an empty pcm reads as nothing. Without
    // repeat, it reads as nothing after the end of pcm.
    void start(const QByteArray &pcm, bool repeat);

    bool isSequential() const override { return true; }
    qint64 bytesAvailable() const override;

protected:
    qint64 readData(char *data, qint64 maxSize) override;
    qint64 writeData(const char *, qint64) override { return -1; }

private:
    QByteArray sound;
    qint64 position = 0;
    bool repeated = true;
};
