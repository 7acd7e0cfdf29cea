/*
 * Serves one block of PCM bytes as an endless stream, wrapping from its end to its start within a
 * single read.
 */
#include "LoopedSound.h"

#include <algorithm>
#include <cstring>
#include <limits>

LoopedSound::LoopedSound(QObject *parent)
    : QIODevice(parent)
{
}

void LoopedSound::start(const QByteArray &pcm)
{
    close();
    sound = pcm;
    position = 0;
    open(QIODevice::ReadOnly);
}

qint64 LoopedSound::bytesAvailable() const
{
    return sound.isEmpty() ? QIODevice::bytesAvailable() : std::numeric_limits<int>::max();
}

qint64 LoopedSound::readData(char *data, qint64 maxSize)
{
    if (sound.isEmpty())
        return 0;
    qint64 copied = 0;
    // With 10 bytes of sound, position 8 and maxSize 5, this copies 2 bytes, wraps to 0, then
    // copies 3.
    while (copied < maxSize) {
        const qint64 chunk = std::min(maxSize - copied, qint64(sound.size()) - position);
        std::memcpy(data + copied, sound.constData() + position, size_t(chunk));
        copied += chunk;
        position = (position + chunk) % sound.size();
    }
    return copied;
}
