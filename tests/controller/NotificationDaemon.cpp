/*
 * Drives a real dunst process for the tests and watches it through two channels: D-Bus calls for
 * the count, the closing and the actions menu, and the text dunst prints for what it was sent.
 * start() writes the configuration and the picker script, launches dunst and waits for it, so it
 * has to succeed before the other methods are of use. The script and choose() share one small file
 * that holds the label to pick. Clicks go through xdotool, as real pointer events on the X
 * display.
 */
#include "tests/controller/NotificationDaemon.h"

#include "tests/support/TestEnvironment.h"

#include <QDBusConnection>
#include <QDBusConnectionInterface>
#include <QFile>
#include <QRegularExpression>
#include <QtTest>

namespace {
constexpr char Service[] = "org.freedesktop.Notifications";
constexpr char Path[] = "/org/freedesktop/Notifications";
constexpr char DunstInterface[] = "org.dunstproject.cmd0";
constexpr int ReadyTimeoutMs = 10000;
constexpr int ToolTimeoutMs = 5000;
constexpr int WindowTimeoutMs = 10000;

// Blocks until the reply comes. A failure is returned as a message too, so callers have to look at
// its type or its arguments.
QDBusMessage callDunst(const char *interface, const char *method, const QVariantList &arguments = {})
{
    QDBusMessage call = QDBusMessage::createMethodCall(QLatin1String(Service), QLatin1String(Path),
                                                       QLatin1String(interface), QLatin1String(method));
    call.setArguments(arguments);
    return QDBusConnection::sessionBus().call(call);
}

// A program that does not start, runs too long, fails or prints nothing gives the same empty
// string, so a caller can simply poll until there is a text.
QString run(const QString &program, const QStringList &arguments)
{
    QProcess process;
    process.start(program, arguments);
    if (!process.waitForFinished(ToolTimeoutMs) || process.exitCode() != 0)
        return QString();
    return QString::fromUtf8(process.readAllStandardOutput()).trimmed();
}
} // namespace

QString NotificationDaemon::file(const char *name) const
{
    return TestEnvironment::current().root() + QLatin1Char('/') + QLatin1String(name);
}

bool NotificationDaemon::writeFiles()
{
    QFile picker(file("pick-action.sh"));
    if (!picker.open(QIODevice::WriteOnly))
        return false;
    // The daemon hands the menu entries to this script on standard input and takes the printed
    // line as the choice. grep prints the first line that contains the label, taken literally
    // (-F), even if it starts with a dash (-e). The label is read at each run, so choose() can
    // change it without a restart.
    picker.write(QStringLiteral("#!/bin/sh\nexec grep -m1 -F -e \"$(cat '%1')\"\n").arg(file("choice.txt")).toUtf8());
    picker.close();
    picker.setPermissions(QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);

    QFile configuration(file("dunstrc"));
    if (!configuration.open(QIODevice::WriteOnly))
        return false;
    configuration.write(QStringLiteral("[global]\n"
                                       "    dmenu = %1\n"
                                       "    mouse_left_click = do_action, close_current\n"
                                       "    icon_position = off\n"
                                       "    origin = top-left\n"
                                       "    offset = 10x60\n")
                            .arg(picker.fileName())
                            .toUtf8());
    return true;
}

bool NotificationDaemon::start()
{
    // -print writes each notification received on standard output, line-buffered by stdbuf.
    if (!writeFiles()
        || !m_dunst.start(QStringLiteral("stdbuf"),
                          {QStringLiteral("-oL"), QStringLiteral("dunst"), QStringLiteral("-config"), file("dunstrc"),
                           QStringLiteral("-print")}))
        return false;
    const auto owned = [] {
        return QDBusConnection::sessionBus().interface()->isServiceRegistered(QLatin1String(Service)).value();
    };
    // The wait also ends when dunst exits, to avoid sitting out the full timeout; owned() is then
    // asked again, so an early exit returns false.
    return QTest::qWaitFor([&] { return owned() || !m_dunst.isRunning(); }, ReadyTimeoutMs) && owned();
}

int NotificationDaemon::displayed() const
{
    const QDBusMessage reply = callDunst("org.freedesktop.DBus.Properties", "Get",
                                         {QLatin1String(DunstInterface), QStringLiteral("displayedLength")});
    // A reply without arguments gives -1, which cannot be mistaken for an empty screen (0). The
    // property itself comes wrapped in a D-Bus variant, hence the double unwrapping.
    if (reply.arguments().isEmpty())
        return -1;
    return reply.arguments().first().value<QDBusVariant>().variant().toInt();
}

QList<QVariantMap> NotificationDaemon::received()
{
    // One tab marks a field and two tabs an action. The quotes are optional and dropped: "summary:
    // 'Appel'" and "summary: Appel" both give Appel.
    static const QRegularExpression field(QStringLiteral("^\\t(appname|summary|body|id|timeout|urgency): '?(.*?)'?$"));
    static const QRegularExpression action(QStringLiteral("^\\t\\t\"(.*)\": \"(.*)\"$"));
    QList<QVariantMap> notifications;
    QVariantMap actions;
    for (const QString &line : m_dunst.lines()) {
        if (line == QLatin1String("{")) {
            notifications << QVariantMap();
            actions.clear();
        } else if (notifications.isEmpty()) {
            // Output before the first "{" belongs to no notification, and last() must not be
            // called on an empty list.
            continue;
        } else if (const auto fieldMatch = field.match(line); fieldMatch.hasMatch()) {
            notifications.last().insert(fieldMatch.captured(1), fieldMatch.captured(2));
        } else if (const auto actionMatch = action.match(line); actionMatch.hasMatch()) {
            actions.insert(actionMatch.captured(1), actionMatch.captured(2));
            // Stored again after each action line, so the map is complete whichever line is the
            // last. A notification without actions has no "actions" key.
            notifications.last().insert(QStringLiteral("actions"), actions);
        }
    }
    return notifications;
}

void NotificationDaemon::closeAll()
{
    callDunst(DunstInterface, "NotificationCloseAll");
}

bool NotificationDaemon::click()
{
    // The daemon counts a notification as displayed before its window is mapped.
    QString window;
    const auto mapped = [&] {
        window = run(QStringLiteral("xdotool"), {QStringLiteral("search"), QStringLiteral("--onlyvisible"),
                                                 QStringLiteral("--class"), QStringLiteral("Dunst")});
        return !window.isEmpty();
    };
    if (!QTest::qWaitFor(mapped, WindowTimeoutMs))
        return false;
    // The search may print several window ids, one per line; the first is used. The position is
    // relative to that window, and moving and clicking in one command keeps them in order.
    return QProcess::execute(QStringLiteral("xdotool"),
                             {QStringLiteral("mousemove"), QStringLiteral("--window"),
                              window.split(QLatin1Char('\n')).first(), QStringLiteral("20"), QStringLiteral("10"),
                              QStringLiteral("click"), QStringLiteral("1")})
           == 0;
}

bool NotificationDaemon::choose(const QString &label)
{
    QFile choice(file("choice.txt"));
    if (!choice.open(QIODevice::WriteOnly))
        return false;
    // The label has to be on disk before the menu call, since that call makes dunst run the
    // script. Success means that dunst accepted the call, not that an entry matched.
    choice.write(label.toUtf8());
    choice.close();
    return callDunst(DunstInterface, "ContextMenuCall").type() != QDBusMessage::ErrorMessage;
}
