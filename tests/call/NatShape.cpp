/*
 * Builds a network of namespaces with shell scripts, runs the SIP servers in the operator's
 * namespace and reads media counts back. up() first clears the previous shape, then creates the
 * namespaces, the optional relay, the registrar and the counters, in that order, as each step
 * needs the earlier ones. A step that fails ends up() with false and leaves the rest standing
 * until down(), which the next up() or the destructor calls. Errors gather in m_error, which
 * output() shows with the servers' own text.
 */
#include "tests/call/NatShape.h"

#include "tests/support/TestEnvironment.h"

#include <QCoreApplication>
#include <QProcess>
#include <QtTest>

namespace {
// Both addresses come from a range reserved for documentation, so they belong to no real host.
constexpr char Operator[] = "203.0.113.1";
constexpr char PublicPanel[] = "203.0.113.20";
constexpr char PanelUser[] = "panel";
constexpr char Password[] = "Door-Panel-7";
constexpr int ScriptTimeoutMs = 30000;
constexpr int StartTimeoutMs = 15000;
} // namespace

// The process id keeps test processes that run at the same time apart: "dvxa" in process 4321
// gives "dvxa4321", with "dvxa4321o" for the operator and "dvxa4321p" for the panel.
NatShape::NatShape(const QString &prefix)
    : m_prefix(prefix + QString::number(QCoreApplication::applicationPid()))
{
}

NatShape::~NatShape()
{
    down();
}

QString NatShape::panelUri()
{
    return QStringLiteral("sip:%1@%2").arg(QLatin1String(PanelUser), QLatin1String(Operator));
}

QString NatShape::publicPanelUri()
{
    return QStringLiteral("sip:%1@%2").arg(QLatin1String(PanelUser), QLatin1String(PublicPanel));
}

QString NatShape::operatorAddress()
{
    return QLatin1String(Operator);
}

QString NatShape::panelPassword()
{
    return QLatin1String(Password);
}

// User, password and address are those that up() gives the registrar; a change on one side only
// would make the registration fail.
QStringList NatShape::doorPanelOptions()
{
    return {QStringLiteral("--register"), panelUri(),
            QStringLiteral("--proxy"),    QStringLiteral("sip:%1:5060").arg(QLatin1String(Operator)),
            QStringLiteral("--password"), panelPassword()};
}

bool NatShape::script(const QString &path, const QStringList &arguments, QString *output)
{
    QProcess process;
    process.start(QStringLiteral("bash"),
                  QStringList{TestEnvironment::sourceDir() + QLatin1Char('/') + path} + arguments);
    // False as well when bash can't be started or the time runs out; in the latter case QProcess
    // kills the script as it goes out of scope.
    const bool ok = process.waitForFinished(ScriptTimeoutMs) && process.exitStatus() == QProcess::NormalExit
                    && process.exitCode() == 0;
    // Filled even when the script failed, so the result has to be checked before the text is used.
    if (output)
        *output = QString::fromLocal8Bit(process.readAllStandardOutput());
    if (!ok)
        m_error += path + QLatin1String(": ") + QString::fromLocal8Bit(process.readAllStandardError());
    return ok;
}

bool NatShape::up(Nat nat, bool relay)
{
    down();
    // Cleared after down(), whose scripts may add errors when there is nothing to take down yet.
    m_error.clear();
    const QString operatorSpace = m_prefix + QLatin1Char('o');
    const QString kind = nat == Nat::Cone          ? QStringLiteral("cone")
                         : nat == Nat::Symmetric   ? QStringLiteral("symmetric")
                         : nat == Nat::PublicPanel ? QStringLiteral("public")
                                                   : QStringLiteral("public-pc");
    if (!script(QStringLiteral("tools/netns/nat-shape.sh"), {QStringLiteral("up"), m_prefix, kind}))
        return false;
    const QString tools = TestEnvironment::sourceDir() + QLatin1String("/tools/sip-server/");
    if (relay
        && !m_relay.start(QStringLiteral("ip"),
                          {QStringLiteral("netns"), QStringLiteral("exec"), operatorSpace, QStringLiteral("bash"),
                           tools + QLatin1String("start-rtpengine.sh"), m_dir.filePath(QStringLiteral("relay")),
                           operatorAddress()},
                          QStringLiteral("["), true)) {
        m_error += QLatin1String("rtpengine did not start\n");
        return false;
    }
    // The password travels in the environment, on top of the inherited variables, and so stays out
    // of the command line.
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert(QStringLiteral("DVX_PANEL_PASSWORD"), panelPassword());
    if (!m_registrar.start(QStringLiteral("ip"),
                           {QStringLiteral("netns"), QStringLiteral("exec"), operatorSpace, QStringLiteral("bash"),
                            tools + QLatin1String("start-kamailio-nat.sh"), m_dir.filePath(QStringLiteral("registrar")),
                            QStringLiteral("udp:%1:5060").arg(operatorAddress()), QLatin1String(PanelUser),
                            relay ? QStringLiteral("relay") : QStringLiteral("direct")},
                           QString(), true, environment)
        || !m_registrar.waitForLine(QStringLiteral("Aliases:"), 0, StartTimeoutMs)) {
        m_error += QLatin1String("Kamailio did not start\n");
        return false;
    }
    // Started last, and "-" stands for this namespace, the PC's end. Without both counters up()
    // reports failure.
    return script(QStringLiteral("tools/netns/media-count.sh"), {QStringLiteral("start"), QStringLiteral("-")})
           && script(QStringLiteral("tools/netns/media-count.sh"), {QStringLiteral("start"), panelNamespace()});
}

NatShape::Counts NatShape::counts(const QString &space)
{
    QString text;
    if (!script(QStringLiteral("tools/netns/media-count.sh"), {QStringLiteral("read"), space}, &text))
        return {};
    // Four words are expected, with the numbers second and fourth: "a 120 b 118" gives 120
    // received and 118 sent. Anything else leaves both at -1, which tells a failed reading from a
    // true count of 0.
    const QStringList words = text.simplified().split(QLatin1Char(' '));
    if (words.size() != 4)
        return {};
    return {words.at(1).toLongLong(), words.at(3).toLongLong()};
}

void NatShape::down()
{
    // The servers run inside the operator's namespace, so they stop before it is removed. Script
    // results are ignored, so that one failure doesn't keep the later steps from running.
    m_registrar.stop();
    m_relay.stop();
    script(QStringLiteral("tools/netns/media-count.sh"), {QStringLiteral("stop"), QStringLiteral("-")});
    script(QStringLiteral("tools/netns/nat-shape.sh"), {QStringLiteral("down"), m_prefix});
}

QString NatShape::output()
{
    return m_error + QLatin1String("--- Kamailio\n") + m_registrar.output() + QLatin1String("--- rtpengine\n")
           + m_relay.output();
}
