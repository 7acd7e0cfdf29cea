#include "IndependentPanel.h"

#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QDir>
#include <QFile>
#include <QRegularExpression>
#include <QStandardPaths>
#include <QThread>

#include <algorithm>

namespace {
constexpr char ReadyLine[] = "baresip is ready.";
constexpr int PollSliceMs = 5;
// A failure message shows no more: the start-up lines say little.
constexpr int OutputTailLines = 25;

QString config(const QString &dir, IndependentPanel::Family family)
{
    const char *listen = family == IndependentPanel::Family::IPv4 ? "0.0.0.0:5060" : "[::]:5060";
    // No sound card: the tone is the microphone, a bridge that nobody reads the
    // speaker; the dump of what it decodes is what the panel heard.
    return QStringLiteral("poll_method epoll\n"
                          "sip_listen %1\n"
                          "audio_player aubridge,speaker\n"
                          "audio_alert aubridge,speaker\n"
                          "audio_source ausine,440\n"
                          "video_source fakevideo,nil\n"
                          "video_display fakevideo,nil\n"
                          "video_size 352x288\n"
                          "video_fps 15\n"
                          "module_path /usr/lib/baresip/modules\n"
                          "module stdio.so\n"
                          "module opus.so\n"
                          "module g711.so\n"
                          "module aubridge.so\n"
                          "module ausine.so\n"
                          "module fakevideo.so\n"
                          "module vp8.so\n"
                          "module avcodec.so\n"
                          "module sndfile.so\n"
                          "module_tmp account.so\n"
                          "module_app menu.so\n"
                          "avcodec_h264enc libx264\n"
                          "avcodec_h264dec h264\n"
                          "snd_path %2\n")
        .arg(QLatin1String(listen), dir);
}

bool writeFile(const QString &path, const QString &text)
{
    QFile file(path);
    return file.open(QIODevice::WriteOnly | QIODevice::Truncate) && file.write(text.toUtf8()) == text.toUtf8().size();
}
} // namespace

bool IndependentPanel::start(const QString &networkNamespace, Codec codec, Family family)
{
    const QString baresip = QStandardPaths::findExecutable(QStringLiteral("baresip"));
    if (baresip.isEmpty() || !m_dir.isValid())
        return false;
    const QString codecName = codec == Codec::H264 ? QStringLiteral("h264") : QStringLiteral("vp8");
    if (!writeFile(m_dir.filePath(QStringLiteral("config")), config(m_dir.path(), family))
        || !writeFile(m_dir.filePath(QStringLiteral("accounts")),
                      QStringLiteral("<sip:panel@0.0.0.0>;answermode=auto;regint=0;video_codecs=%1\n").arg(codecName)))
        return false;
    return m_process.start(QStringLiteral("ip"),
                           {QStringLiteral("netns"), QStringLiteral("exec"), networkNamespace, baresip,
                            QStringLiteral("-f"), m_dir.path(), QStringLiteral("-v")},
                           QString(), true)
        && waitFor(QLatin1String(ReadyLine));
}

bool IndependentPanel::waitFor(const QString &text, int fromIndex, int timeoutMs)
{
    QDeadlineTimer deadline(timeoutMs);
    for (;;) {
        const QStringList seen = lines().mid(fromIndex);
        for (const QString &line : seen)
            if (line.contains(text))
                return true;
        if (deadline.hasExpired() || !m_process.isRunning())
            return false;
        QCoreApplication::processEvents();
        QThread::msleep(PollSliceMs);
    }
}

QStringList IndependentPanel::lines()
{
    // The statistics line is rewritten in place with carriage returns, and the
    // next message follows it on the same line.
    static const QRegularExpression statistics(
        QStringLiteral("\\r?\\[\\d+:\\d\\d:\\d\\d\\] audio=\\S+ video=\\S+ \\(bit/s\\) efps=\\S+\\s*"));
    QStringList cleaned;
    for (QString line : m_process.lines()) {
        line.remove(statistics);
        line.remove(QLatin1Char('\r'));
        line.remove(QRegularExpression(QStringLiteral("\\x1b\\[[0-9;]*m")));
        if (!line.isEmpty())
            cleaned.append(line);
    }
    return cleaned;
}

QStringList IndependentPanel::messages()
{
    static const QRegularExpression message(QStringLiteral("^sip:\\S+: \"(.*)\"$"));
    QStringList texts;
    for (const QString &line : lines()) {
        const QRegularExpressionMatch match = message.match(line);
        if (match.hasMatch())
            texts.append(match.captured(1));
    }
    return texts;
}

QString IndependentPanel::receivedSoundFile() const
{
    const QStringList dumps = QDir(m_dir.path()).entryList({QStringLiteral("dump-*-dec.wav")}, QDir::Files, QDir::Name);
    return dumps.isEmpty() ? QString() : m_dir.filePath(dumps.last());
}

QString IndependentPanel::output()
{
    const QStringList all = lines();
    return all.mid(std::max(0, int(all.size()) - OutputTailLines)).join(QLatin1Char('\n'));
}
