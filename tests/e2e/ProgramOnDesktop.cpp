/*
 * Sets up what the real program needs to run against emulated partners, and drives it by keys and
 * clicks. start() makes a copy of the program that accepts the test's certificates, then brings up
 * the desktop, sound, network namespace, door panel and operator. startClient() launches the copy,
 * after which registerByHand() and ring() act on it. A failed start leaves its reason in m_error.
 */
#include "tests/e2e/ProgramOnDesktop.h"

#include "core/SettingsKeys.h"
#include "tests/support/TestEnvironment.h"

#include <QDir>
#include <QDirIterator>
#include <QSettings>
#include <QtTest>

namespace {
constexpr int ProductionPort = 443; // this build, 2.24, is a production build
// "Suivant" on both registration pages, from the window's bottom-right corner.
constexpr QPoint SuivantFromCorner(61, 33);
// How long one ring command may go unanswered before ring() sends the next.
constexpr int RingRetryMs = 500;

QPoint fromBottomRight(const QSize &size, const QPoint &offset)
{
    // Measured from the corner, the point follows the button when the window's size changes: in a
    // 509x648 window, (61, 33) becomes (448, 615).
    return QPoint(size.width() - offset.x(), size.height() - offset.y());
}

// Copies the program tree (the executable and the files it reads beside itself)
// and points its deployment file's extra authority at caFile.
bool copyProgram(const QString &to, const QString &caFile)
{
    const QDir from(TestEnvironment::runDir());
    QStringList paths{from.filePath(QStringLiteral("domivox"))};
    for (const char *folder : {"languages", "raw", "share"}) {
        QDirIterator files(from.filePath(QLatin1String(folder)), QDir::Files, QDirIterator::Subdirectories);
        while (files.hasNext())
            paths.append(files.next());
    }
    // QFile::copy() does not overwrite, so the target folder must not hold these files already.
    // Relative paths keep the tree's shape, since the program looks for its files beside itself.
    for (const QString &path : paths) {
        const QString target = to + QLatin1Char('/') + from.relativeFilePath(path);
        if (!QDir().mkpath(QFileInfo(target).path()) || !QFile::copy(path, target))
            return false;
    }
    QFile source(from.filePath(QStringLiteral("deployment.ini")));
    QFile target(to + QLatin1String("/deployment.ini"));
    if (!source.open(QIODevice::ReadOnly) || !target.open(QIODevice::WriteOnly))
        return false;
    for (QByteArray line : source.readAll().split('\n')) {
        // Only an existing line is replaced; a deployment file without this key gets none added.
        if (line.startsWith("extra_ca_certificates="))
            line = "extra_ca_certificates=" + QFile::encodeName(caFile);
        target.write(line + '\n');
    }
    return true;
}
} // namespace

QPoint buttonInRow(const QSize &size, int index, int count, int fromBottom)
{
    // The middle of one of count equal slots, index starting at 0: three buttons in a width of 300
    // give 50, 150 and 250. Multiplying before dividing keeps the integer rounding small. count
    // must not be 0.
    return QPoint(size.width() * (2 * index + 1) / (2 * count), size.height() - fromBottom);
}

ProgramOnDesktop::ProgramOnDesktop(const QString &namespacePrefix)
    : m_namespace(namespacePrefix)
{
}

bool ProgramOnDesktop::start()
{
    if (!m_certificates.isValid() || !copyProgram(m_program.path(), m_certificates.caFile())) {
        m_error = QStringLiteral("no copy of the program with its certificates");
        return false;
    }
    QSettings store(TestEnvironment::current().settingsFile(), QSettings::IniFormat);
    store.setValue(QLatin1String(SettingsKey::ActiveLogs), 1);
    // The client is a process of its own and could not see a value still held in this object, so
    // it is written to the file now.
    store.sync();
    if (!desktop.start()) {
        m_error = desktop.errorString();
        return false;
    }
    if (!m_sound.start()) {
        m_error = m_sound.errorString();
        return false;
    }
    // The namespace has to be up before the panel starts inside it and before its address goes
    // into the operator's default call.
    if (!m_namespace.up()) {
        m_error = m_namespace.errorText();
        return false;
    }
    if (!panel.start({QStringLiteral("--answer-delay"), QStringLiteral("500")}, m_namespace.name())) {
        m_error = panel.output();
        return false;
    }
    const QString operatorFolder = TestEnvironment::current().root() + QLatin1String("/operator");
    panelAddress = m_namespace.panelAddress();
    const QString defaultCall =
        QStringLiteral("%1 %2 1 %3 1").arg(QLatin1String(PanelUser), panelAddress, QLatin1String(DoorCode));
    // The operator writes its code, record and account files here, and OperatorProcess::start()
    // does not create the folder.
    if (!QDir().mkpath(operatorFolder)
        || !operatorEmulator.start(operatorFolder, m_certificates.certificateFile(), m_certificates.keyFile(),
                                   ProductionPort, {QStringLiteral("--default-call"), defaultCall})) {
        m_error = operatorEmulator.output();
        return false;
    }
    return true;
}

bool ProgramOnDesktop::startClient(const QProcessEnvironment &clientEnvironment)
{
    QProcessEnvironment environment = clientEnvironment;
    // Overrides the platform the caller's environment names, as the client must open real X
    // windows. DISPLAY is not set here: it has to come with clientEnvironment, as
    // desktop.environment() supplies it.
    environment.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("xcb"));
    // Counted before the launch, so that the "client connected" of an earlier client is not taken
    // for this one's.
    const int from = operatorEmulator.lines().size();
    if (!client.start(m_program.filePath(QStringLiteral("domivox")), {}, QString(), true, environment)
        || !operatorEmulator.waitForLine(QStringLiteral("client connected"), CallTimeoutMs, from)) {
        m_error = everyOutput();
        return false;
    }
    return true;
}

void ProgramOnDesktop::stop()
{
    // The reverse of the starting order: the client goes first, while the desktop and servers it
    // uses still run.
    client.stop();
    operatorEmulator.stop();
    panel.stop();
    m_sound.stop();
    desktop.stop();
}

void ProgramOnDesktop::registerByHand(const std::function<void(DesktopSession::WindowId, const char *)> &shot)
{
    // A failed check only returns from this function, so the caller has to ask
    // QTest::currentTestFailed() before going on.
    const auto window = desktop.waitForWindow(QLatin1String(RegistrationTitle));
    QVERIFY2(window, qPrintable(everyOutput()));
    // Typed keys go to the focused window, so it needs the focus before the first Tab.
    desktop.activate(window);
    desktop.key(QStringLiteral("Tab"));
    desktop.type(QLatin1String(Email));
    desktop.key(QStringLiteral("Tab"));
    desktop.type(QLatin1String(Telephone));
    if (shot)
        shot(window, "registration");
    desktop.click(window, fromBottomRight(desktop.windowSize(window), SuivantFromCorner));

    // The code page is up once the accepted registration is applied.
    QVERIFY2(client.waitForLine(QStringLiteral("situation ETAT   2")), qPrintable(everyOutput()));
    const QString code = operatorEmulator.mailedCode();
    QVERIFY2(!code.isEmpty(), qPrintable(everyOutput()));
    desktop.type(code);
    if (shot)
        shot(window, "code");
    // The size is asked again, as the code page need not be as big as the page before.
    desktop.click(window, fromBottomRight(desktop.windowSize(window), SuivantFromCorner));
    QVERIFY2(desktop.waitUntilHidden(window), qPrintable(everyOutput()));
}

bool ProgramOnDesktop::ring()
{
    // A client that has just connected may not have logged in yet: none to ring then.
    return QTest::qWaitFor(
        [this] {
            const int from = operatorEmulator.lines().size();
            operatorEmulator.command(QStringLiteral("ring"));
            // Only lines after this command count, not the answer to an earlier one. The blank
            // after the 1 keeps "sent to 10 " from matching.
            return operatorEmulator.waitForLine(QStringLiteral("call request sent to 1 "), RingRetryMs, from);
        },
        CallTimeoutMs);
}

QStringList ProgramOnDesktop::panelMessagesFrom(int line)
{
    QStringList texts;
    // A caller that notes the number of panel lines before an action gets just the messages that
    // follow it. 8 is the length of "MESSAGE ", so "MESSAGE hello" gives "hello".
    for (const QString &text : panel.lines().mid(line))
        if (text.startsWith(QLatin1String("MESSAGE ")))
            texts.append(text.mid(8));
    return texts;
}

QString ProgramOnDesktop::everyOutput()
{
    // The three texts go in with a single arg() call: chained calls would also replace a "%2" that
    // happens to stand in the client's output.
    return QStringLiteral("--- client\n%1\n--- operator\n%2\n--- door panel\n%3")
        .arg(client.output(), operatorEmulator.output(), panel.output());
}
