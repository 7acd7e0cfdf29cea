#pragma once

#include <QAudioDeviceInfo>
#include <QAudioFormat>
#include <QByteArray>
#include <QIODevice>

class QAudioInput;

// How loud a block of recorded samples is, for a level meter: its peak in decibels
// below full scale, from -60 dB (and below, and silence) as 0 to full scale as 100,
// so that a quiet voice moves it visibly too. Reads 8-bit
// unsigned, 16- and 32-bit signed and 32-bit float samples; any other format is 0.
int soundLevel(const QByteArray &block, const QAudioFormat &format);

// Hears one microphone and tells the level of each block it records. The audio
// input writes the blocks into it: read from the input by hand, Qt's sound-server
// client aborts the program when the stream has failed in between.
class MicrophoneLevel : public QIODevice
{
    Q_OBJECT

public:
    explicit MicrophoneLevel(QObject *parent = nullptr);
    ~MicrophoneLevel() override;

    // Hears device from now on, in place of any other.
    void start(const QAudioDeviceInfo &device);
    void stop();
    bool isRunning() const;

signals:
    // 0 to 100, as soundLevel().
    void level(int level);

protected:
    qint64 readData(char *, qint64) override { return -1; }
    qint64 writeData(const char *data, qint64 size) override;

private:
    QAudioInput *input = nullptr;
};
