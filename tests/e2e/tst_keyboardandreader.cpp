// The program as a screen reader and a keyboard user meet it, from outside: the
// real program on a private desktop, read over AT-SPI (screen_reader.py) on the
// accessibility bus of a private session bus, and typed at with xdotool while
// another program has the keyboard. Each case goes on from where the one before
// left the program.

#include "core/SettingsKeys.h"
#include "tests/e2e/ProgramOnDesktop.h"
#include "tests/support/PrivateSessionBus.h"
#include "tests/support/TestMain.h"

#include <QRegularExpression>
#include <QSettings>

namespace {
constexpr char AlertName[] = "Nouvel appel";
constexpr char NotesTitle[] = "notes";
// Typed into the other program: the call window's keys for talk and the door, and
// Escape, its hang-up, last.
constexpr char Sentence[] = "la porte du parking est ouverte";
// How long a key that reached the call would take to show at the panel.
constexpr int PanelQuietMs = 1500;

// The role of the window that a walk found by its name; empty when none was.
QString windowRole(const QStringList &walk)
{
    const QStringList windows = walk.filter(QRegularExpression(QStringLiteral("^window ")));
    return windows.size() == 1 ? windows.first().mid(7).section(QLatin1Char('|'), 0, 0) : QString();
}

// The lines of a walk that name controls, "ROLE|NAME".
QStringList controlsOf(const QStringList &walk)
{
    QStringList controls;
    for (const QString &line : walk)
        if (line.startsWith(QLatin1String("control ")))
            controls.append(line.mid(8));
    return controls;
}
} // namespace

class KeyboardAndReaderTest : public QObject
{
    Q_OBJECT

    ProgramOnDesktop m_program{QStringLiteral("dvxk")};
    DesktopSession &m_desktop = m_program.desktop;
    LineProcess m_accessibilityBus;
    LineProcess m_reader;
    LineProcess m_notes;
    QTemporaryDir m_notesFolder;

    QString everyOutput()
    {
        return m_program.everyOutput() + QLatin1String("\n--- screen reader\n") + m_reader.output();
    }

    // The screen reader's lines for one command, up to the one that ends them.
    QStringList ask(const QString &command, const QString &endPrefix)
    {
        const int from = m_reader.lines().size();
        m_reader.writeLine(command);
        const auto answered = [&] {
            for (const QString &line : m_reader.lines().mid(from))
                if (line.startsWith(endPrefix) || line.startsWith(QLatin1String("missing ")))
                    return true;
            return false;
        };
        if (!QTest::qWaitFor(answered, ProgramOnDesktop::CallTimeoutMs))
            return {QStringLiteral("no answer to ") + command};
        return m_reader.lines().mid(from);
    }

    QStringList walk(const QString &window) { return ask(QStringLiteral("walk ") + window, QStringLiteral("walked")); }

    QProcessEnvironment clientEnvironment()
    {
        QProcessEnvironment environment = m_desktop.environment();
        environment.insert(QStringLiteral("QT_LINUX_ACCESSIBILITY_ALWAYS_ON"), QStringLiteral("1"));
        return environment;
    }

    void startReader()
    {
        QVERIFY2(m_reader.start(QStringLiteral("/usr/bin/python3"),
                                {QStringLiteral(DOMIVOX_SCREEN_READER), QString::number(m_program.client.processId())},
                                QStringLiteral("ready"), true, m_desktop.environment()),
                 qPrintable(m_reader.output()));
    }

    QString notesText()
    {
        QFile file(m_notesFolder.filePath(QStringLiteral("notes.txt")));
        return file.open(QIODevice::ReadOnly) ? QString::fromUtf8(file.readAll()) : QString();
    }

private slots:
    void initTestCase()
    {
        if (!ProgramOnDesktop::canStart())
            QSKIP("needs root: the door panel's network namespace and the operator's port 443");
        QVERIFY2(m_program.start(), qPrintable(m_program.errorString()));
        // The accessibility bus of this test's session bus, as a desktop session starts it.
        QVERIFY2(m_accessibilityBus.start(QStringLiteral("/usr/libexec/at-spi-bus-launcher"),
                                          {QStringLiteral("--launch-immediately")}, QString(), true,
                                          m_desktop.environment()),
                 qPrintable(m_accessibilityBus.output()));
        QVERIFY2(m_program.startClient(clientEnvironment()), qPrintable(m_program.errorString()));
        startReader();
    }

    void cleanupTestCase()
    {
        m_notes.stop();
        m_reader.stop();
        m_program.stop();
        m_accessibilityBus.stop();
    }

    void registrationWindow_fieldsNamedByTheirLabels()
    {
        const QStringList window = walk(QLatin1String(ProgramOnDesktop::RegistrationTitle));
        // The calls below need the registration, whatever the walk found.
        m_program.registerByHand();
        QVERIFY2(!windowRole(window).isEmpty(), qPrintable(window.join(QLatin1Char('\n'))));
        const QStringList controls = controlsOf(window);
        for (const QString &expected : {QStringLiteral("text|Merci de saisir votre adresse e-mail"),
                                        QStringLiteral("text|Le numéro de téléphone appelé par la platine"),
                                        QStringLiteral("push button|Suivant")})
            QVERIFY2(controls.contains(expected), qPrintable(expected + QLatin1String(" in:\n") + controls.join('\n')));
        QVERIFY2(!controls.contains(QStringLiteral("push button|")), qPrintable(controls.join('\n')));
    }

    // Automatic answer is off (the default): the ring is an alert, answered through
    // its button's action as a screen reader's user does.
    void ring_popupIsAnAlert_answeredByItsAction_callWindowNamed()
    {
        const int panelFrom = m_program.panel.lines().size();
        const int eventsFrom = m_reader.lines().size();
        QVERIFY2(m_program.ring(), qPrintable(everyOutput()));
        const QString shown = QStringLiteral("event object:state-changed:showing 1|alert|") + QLatin1String(AlertName);
        QVERIFY2(m_reader.waitForLine(shown, eventsFrom, ProgramOnDesktop::CallTimeoutMs), qPrintable(everyOutput()));

        const QStringList popup = walk(QLatin1String(AlertName));
        QCOMPARE(windowRole(popup), QStringLiteral("alert"));
        QCOMPARE(controlsOf(popup).filter(QStringLiteral("push button|")),
                 QStringList({"push button|Décrocher", "push button|Raccrocher"}));

        const QStringList pressed =
            ask(QStringLiteral("press %1|Décrocher").arg(QLatin1String(AlertName)), QStringLiteral("pressed "));
        QVERIFY2(pressed.filter(QStringLiteral("pressed ")).size() == 1, qPrintable(pressed.join('\n')));
        QVERIFY2(m_program.panel.waitForLine(QStringLiteral("INCOMING "), panelFrom, ProgramOnDesktop::CallTimeoutMs),
                 qPrintable(everyOutput()));

        const QStringList call = walk(QLatin1String(ProgramOnDesktop::CallWindowTitle));
        QVERIFY2(!windowRole(call).isEmpty(), qPrintable(call.join('\n')));
        QCOMPARE(
            controlsOf(call).filter(QStringLiteral("push button|")),
            QStringList({"push button|Ouvrir la porte", "push button|Parler au visiteur", "push button|Raccrocher"}));

        ask(QStringLiteral("press %1|Raccrocher").arg(QLatin1String(ProgramOnDesktop::CallWindowTitle)),
            QStringLiteral("pressed "));
        QVERIFY2(m_program.panel.waitForLine(QStringLiteral("ENDED"), panelFrom, ProgramOnDesktop::CallTimeoutMs),
                 qPrintable(everyOutput()));
    }

    // With automatic answer, the call window opens while the resident types in
    // another program: the typing stays there and reaches no call until a click.
    void automaticAnswer_typingElsewhere_reachesNoCall_untilAClick()
    {
        m_program.client.stop();
        QSettings store(TestEnvironment::current().settingsFile(), QSettings::IniFormat);
        store.setValue(QLatin1String(SettingsKey::ModeDisplayCall), 1);
        store.sync();
        QVERIFY2(m_program.startClient(clientEnvironment()), qPrintable(m_program.errorString()));

        const QString notesFile = m_notesFolder.filePath(QStringLiteral("notes.txt"));
        QVERIFY2(
            m_notes.start(QStringLiteral("xterm"),
                          {QStringLiteral("-T"), QLatin1String(NotesTitle), QStringLiteral("-e"), QStringLiteral("sh"),
                           QStringLiteral("-c"), QStringLiteral("cat > '%1'").arg(notesFile)},
                          QString(), true, m_desktop.environment()),
            qPrintable(m_notes.output()));
        const auto notes = m_desktop.waitForWindow(QLatin1String(NotesTitle));
        QVERIFY2(notes, qPrintable(m_notes.output()));
        m_desktop.activate(notes);

        const int panelFrom = m_program.panel.lines().size();
        QVERIFY2(m_program.ring(), qPrintable(everyOutput()));
        const auto callWindow =
            m_desktop.waitForWindow(QLatin1String(ProgramOnDesktop::CallWindowTitle),
                                    ProgramOnDesktop::CallWindowAtLeast, m_program.client.processId());
        QVERIFY2(callWindow, qPrintable(everyOutput()));
        QVERIFY2(m_program.panel.waitForLine(QStringLiteral("STREAMS"), panelFrom, ProgramOnDesktop::CallTimeoutMs),
                 qPrintable(everyOutput()));
        QCOMPARE(m_desktop.activeWindow(), notes);

        m_desktop.type(QLatin1String(Sentence));
        m_desktop.key(QStringLiteral("Escape Return"));
        QVERIFY2(QTest::qWaitFor([this] { return notesText().contains(QLatin1String(Sentence)); }),
                 qPrintable(notesText()));
        QTest::qWait(PanelQuietMs);
        QCOMPARE(m_program.panelMessagesFrom(panelFrom), QStringList());
        QVERIFY2(m_program.panel.lines().mid(panelFrom).filter(QStringLiteral("ENDED")).isEmpty(),
                 qPrintable(everyOutput()));
        QVERIFY(m_desktop.isVisible(callWindow));

        // The resident chooses the call window: its keys work from then on.
        m_desktop.click(callWindow, QPoint(m_desktop.windowSize(callWindow).width() / 2, 50));
        m_desktop.key(QStringLiteral("o"));
        QVERIFY2(m_program.panel.waitForLine(
                     QStringLiteral("DOOR OPEN code=") + QLatin1String(ProgramOnDesktop::DoorCode), panelFrom),
                 qPrintable(everyOutput()));
        m_desktop.key(QStringLiteral("Escape"));
        QVERIFY2(m_program.panel.waitForLine(QStringLiteral("ENDED"), panelFrom, ProgramOnDesktop::CallTimeoutMs),
                 qPrintable(everyOutput()));
        QCOMPARE(m_program.panelMessagesFrom(panelFrom),
                 QStringList({QStringLiteral("opendoor:") + QLatin1String(ProgramOnDesktop::DoorCode), "hangup"}));
    }
};

DOMIVOX_BUS_TEST_MAIN(KeyboardAndReaderTest, QCoreApplication, TestNetwork::Shared)
#include "tst_keyboardandreader.moc"
