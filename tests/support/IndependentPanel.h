#pragma once

#include "tests/support/LineProcess.h"

#include <QString>
#include <QStringList>
#include <QTemporaryDir>

// A door panel built on another SIP stack than ours (tools/independent-panel):
// it answers at once, sends three colour bars in one video codec and a 440 Hz
// tone, takes chat messages, and writes the sound it receives to a WAV file.
// Run in a network namespace, listening on port 5060 of one address family.
class IndependentPanel
{
public:
    enum class Codec {
        Vp8,
        H264
    };
    enum class Family {
        IPv4,
        IPv6
    };

    bool start(const QString &networkNamespace, Codec codec, Family family);
    void stop() { m_process.stop(); }

    // Waits for an output line holding text, from the given line index on.
    bool waitFor(const QString &text, int fromIndex = 0, int timeoutMs = 10000);
    // Its output lines, without the call statistics it keeps rewriting.
    QStringList lines();
    // The texts of the chat messages received so far, in order.
    QStringList messages();
    // The sound received in the last call (16-bit WAV), empty before one.
    QString receivedSoundFile() const;
    // Its last lines, for a failure message.
    QString output();

private:
    QTemporaryDir m_dir;
    LineProcess m_process;
};
