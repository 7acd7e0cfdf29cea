#pragma once

#include "tests/e2e/DesktopSession.h"
#include "tests/e2e/OperatorProcess.h"
#include "tests/support/DoorPanelProcess.h"
#include "tests/support/LineProcess.h"
#include "tests/support/PanelNamespace.h"
#include "tests/support/PulseAudioServer.h"
#include "tests/support/TestCertificates.h"

#include <QProcessEnvironment>
#include <QTemporaryDir>

#include <functional>

// The real program, copied with its files, on a private X desktop with a sound
// server, against the operator emulator on this build's port and the door-panel
// emulator in a network namespace of its own: what the end-to-end tests share.
// Needs root (canStart()).
class ProgramOnDesktop
{
public:
    static constexpr char Email[] = "marie.durand@example.org";
    static constexpr char Telephone[] = "0612345678";
    static constexpr char RegistrationTitle[] = "Domivox - Configuration";
    static constexpr char PopupTitle[] = "Domivox - Appel";
    static constexpr char CallWindowTitle[] = "Domivox - Appel de l'interphone";
    // The tray's message balloons, much smaller, carry the application's name alone.
    static constexpr QSize CallWindowAtLeast{400, 400};
    static constexpr char PanelUser[] = "panel";
    static constexpr char DoorCode[] = "1234"; // the one code of the default call request
    static constexpr int CallTimeoutMs = 20000;
    // Where the forms put their buttons, with this platform's style and fonts: the call
    // window's row of three buttons and the popup's two at the bottom.
    static constexpr int CallButtonsFromBottom = 38;
    static constexpr int PopupButtonsFromBottom = 50;

    // namespacePrefix: "dvx" and a letter of the test's own (PanelNamespace).
    explicit ProgramOnDesktop(const QString &namespacePrefix);

    static bool canStart() { return PanelNamespace::canCreate(); }
    // Everything but the program, which startClient() starts.
    bool start();
    // clientEnvironment: the desktop's environment, changed as the test needs.
    bool startClient(const QProcessEnvironment &clientEnvironment);
    void stop();
    QString errorString() const { return m_error; }

    // The first registration typed by hand, up to the program hiding in the tray;
    // shot, when given, is called on each page once it is filled in ("registration",
    // "code"). Fails the running test on the way.
    void registerByHand(const std::function<void(DesktopSession::WindowId, const char *)> &shot = {});

    // Sends the default call request once the logged-in program can receive it.
    bool ring();

    // The door panel's chat messages from its line index on.
    QStringList panelMessagesFrom(int line);
    QString everyOutput();

    DesktopSession desktop;
    DoorPanelProcess panel;
    OperatorProcess operatorEmulator;
    LineProcess client;
    QString panelAddress;

private:
    TestCertificates m_certificates;
    QTemporaryDir m_program;
    // The resident's loudspeaker and microphone.
    PulseAudioServer m_sound{PulseAudioServer::NullSink | PulseAudioServer::NullSource};
    PanelNamespace m_namespace;
    QString m_error;
};

// The centre of button index of count buttons laid side by side across the window.
QPoint buttonInRow(const QSize &size, int index, int count, int fromBottom);
