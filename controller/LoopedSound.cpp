/*
 * Feeds a held block of PCM bytes to whatever reads the device; start() rewinds the position that
 * readData() advances, wrapping or stopping at the end.
 */
#include "controller/LoopedSound.h"

#include <algorithm>
#include <cstring>
#include <limits>

LoopedSound::LoopedSound(QObject *parent)
    : QIODevice(parent)
{
}

void LoopedSound::start(const QByteArray &pcm, bool repeat)
{
    close();
    sound = pcm;
    position = 0;
    repeated = repeat;
    open(QIODevice::ReadOnly);
}

qint64 LoopedSound::bytesAvailable() const
{
    if (sound.isEmpty())
        return QIODevice::bytesAvailable();
    return repeated ? std::numeric_limits<int>::max() : QIODevice::bytesAvailable() + sound.size() - position;
}

qint64 LoopedSound::readData(char *data, qint64 maxSize)
{
    qint64 copied = 0;
    while (copied < maxSize && position < sound.size()) {
        const qint64 chunk = std::min(maxSize - copied, qint64(sound.size()) - position);
        std::memcpy(data + copied, sound.constData() + position, size_t(chunk));
        copied += chunk;
        position += chunk;
        // With 10 bytes held, position 8 and 6 wanted, 2 are copied, position wraps to 0, then 4
        // follow. Empty sound never enters the loop, so this never divides by zero.
        if (repeated)
            position %= sound.size();
    }
    return copied;
}
