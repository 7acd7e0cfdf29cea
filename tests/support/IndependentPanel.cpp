/*
 * Runs a baresip panel through a shell script inside a network namespace and follows it by its
 * printed output. Both ways to start go through launch, which merges standard error into the lines
 * and succeeds only once the ready line is seen. Searches and message texts work on the cleaned
 * result of lines(), so an index given to waitFor counts cleaned lines, not the raw ones of
 * LineProcess. The temporary folder handed to the script is also where the received sound is
 * looked for.
 */
#include "tests/support/IndependentPanel.h"

#include "tests/support/TestEnvironment.h"

#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QDir>
#include <QRegularExpression>
#include <QThread>

#include <algorithm>

namespace {
constexpr char ReadyLine[] = "baresip is ready.";
constexpr int PollSliceMs = 5;
// A failure message shows no more: the start-up lines say little.
constexpr int OutputTailLines = 25;
} // namespace

namespace {
// The script's own picture, given because the registrar comes after it.
const QString DefaultSize = QStringLiteral("352x288");
const QString DefaultFps = QStringLiteral("15");
} // namespace

bool IndependentPanel::start(const QString &networkNamespace, Codec codec, Family family)
{
    return launch(networkNamespace, codec, family, {}, QProcessEnvironment::systemEnvironment());
}

bool IndependentPanel::startRegistered(const QString &networkNamespace, Codec codec, const QString &registrar,
                                       const QString &password)
{
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    // Goes through the environment, so the password is not part of the command line that process
    // listings show.
    environment.insert(QStringLiteral("DVX_PANEL_PASSWORD"), password);
    return launch(networkNamespace, codec, Family::IPv4, {DefaultSize, DefaultFps, registrar}, environment)
           && waitFor(QStringLiteral("200 OK"));
}

bool IndependentPanel::launch(const QString &networkNamespace, Codec codec, Family family, const QStringList &more,
                              const QProcessEnvironment &environment)
{
    if (!m_dir.isValid())
        return false;
    const QString script = TestEnvironment::sourceDir() + QLatin1String("/tools/independent-panel/baresip-panel.sh");
    const QStringList arguments = QStringList{QStringLiteral("netns"),
                                              QStringLiteral("exec"),
                                              networkNamespace,
                                              QStringLiteral("bash"),
                                              script,
                                              m_dir.path(),
                                              codec == Codec::H264 ? QStringLiteral("h264") : QStringLiteral("vp8"),
                                              family == Family::IPv4 ? QStringLiteral("ipv4") : QStringLiteral("ipv6")}
                                  + more;
    // No ready prefix is given to LineProcess: it would want the text at the start of a raw line,
    // while waitFor finds it anywhere in a cleaned one.
    return m_process.start(QStringLiteral("ip"), arguments, QString(), true, environment)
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
        // Checked after the search, so a line already collected is found even with a time-out of
        // 0.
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
        // Must come before the carriage returns go: in "efps=15.0\rsip:x" the \S+ stops at the
        // return, and without it would swallow the message as well.
        line.remove(statistics);
        line.remove(QLatin1Char('\r'));
        // A line that held nothing but colour codes is empty after this and is left out, so it
        // takes up no index.
        line.remove(QRegularExpression(QStringLiteral("\\x1b\\[[0-9;]*m")));
        if (!line.isEmpty())
            cleaned.append(line);
    }
    return cleaned;
}

QStringList IndependentPanel::messages()
{
    // The greedy group runs to the last quote, so quotes inside a text survive: sip:a@b: "say
    // "hi"" gives say "hi".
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
    // The order of the names decides which dump comes last, not the time of writing.
    const QStringList dumps = QDir(m_dir.path()).entryList({QStringLiteral("dump-*-dec.wav")}, QDir::Files, QDir::Name);
    return dumps.isEmpty() ? QString() : m_dir.filePath(dumps.last());
}

QString IndependentPanel::output()
{
    const QStringList all = lines();
    // With 40 lines the tail starts at 15; with fewer than 25 the start is held at 0.
    return all.mid(std::max(0, int(all.size()) - OutputTailLines)).join(QLatin1Char('\n'));
}
