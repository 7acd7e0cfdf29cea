#pragma once

#include <QElapsedTimer>
#include <QHash>
#include <QString>
#include <QWidget>
#include <QtGlobal>

#include <memory>

namespace Ui {
class Mainappli;
}
class KeyGuard;
class MediaWatch;
class QLabel;
class QTimer;
class SaisieCodes;
class TLinphone;

// The window of one call to the door panel: owns the SIP engine of the call,
// shows the panel's video and the call's progress, and offers the door, talk
// and hang-up buttons. It closes itself once the engine has shut down.
class Mainappli : public QWidget
{
    Q_OBJECT

public:
    // Waited after "hangup" is handed over, so that it reaches the panel before the call ends.
    static constexpr int HangupStopDelayMs = 800;

    explicit Mainappli(QWidget *parent = nullptr);
    // With an engine already started (while the popup rang), or none: one of its own.
    explicit Mainappli(TLinphone *startedEngine, QWidget *parent = nullptr);
    ~Mainappli() override;

    void setLv(qint16 value);
    // The resident chose this call (answered it): its keys act from now on. Until
    // then, or a click in it, they do nothing.
    void armKeys();
    // A still of the panel's picture goes there once it shows; before startCall.
    void setStillPath(const QString &path);
    // The call will be ended for its length, limitMinutes: said in the status line.
    void announceEnd(int limitMinutes);
    void startCall(const QString &callUri, int codeCount, const QString &doorCodes, const QString &ip);
    qint64 creationTime() const;

    // Not a slot: setupUi would look for a child named "linphone" to connect it to.
    void on_linphone_end(int typemessage);

signals:
    void finAppel(int code);
    void state(int state);
    // The panel took a door message: the door button ("button") or the keypad's key, never the code.
    void doorOpenedWith(const QString &key);
    // The still of the panel's picture has been written.
    void stillTaken(const QString &path);
    // Neither picture nor sound came from the panel once the call was established.
    void noMedia();

public slots:
    void linphone_state(int state);
    void on_B_MUTE_OFF_clicked();
    void on_B_RACCROCHE_clicked();
    void on_B_OFF_clicked();
    void linphone_destroyed(QObject *);
    void DTMF(QString dtmf);
    // Each second of the established call: the talk time shown.
    void timer_talk_timeout();

protected:
    void changeEvent(QEvent *event) override;
    void closeEvent(QCloseEvent *event) override;

private:
    // Its title, its buttons' keys and names, in the language now installed.
    void nameControls();
    void startTalkTime();
    // The engine's answer for a message; acts on those of the door.
    void doorMessageAnswered(quint64 id, bool delivered);
    // What the notice over the picture says of the media.
    enum class MediaNotice {
        None,
        NothingArrived,
        PictureStopped
    };
    void watchMedia();
    void showMediaNotice(MediaNotice notice);
    void nothingArrived();
    static QString doorFailureText();
    void showDoorFailure();
    // Back to the status shown before the failure, when it still shows.
    void clearDoorFailure();

    std::unique_ptr<Ui::Mainappli> ui;
    KeyGuard *keyGuard = nullptr;
    TLinphone *linphone = nullptr;
    bool ended = true;
    int nbCodes = 0;
    QString codes;
    bool micOpened = false;
    // Set by the door button's message while it awaits its answer, and for
    // good once it has been delivered: a failed one may be tried again.
    bool doorOpened = false;
    // The door messages awaiting the engine's answer (0: none from the button).
    quint64 doorButtonMessage = 0;
    // The keypad's messages awaiting their answer, with their keys.
    QHash<quint64, QString> keypadMessages;
    QString statusBeforeFailure;
    std::unique_ptr<SaisieCodes> keypad;
    // Without a call request's "lv" (the hidden test call) the microphone stays shut.
    qint16 lv = 1;
    qint64 createdSecs = 0;
    qint16 errorCount = 0;
    QString uri;
    // Runs from the established call to its end.
    QTimer *timer_talk = nullptr;
    QElapsedTimer talkClock;
    MediaWatch *mediaWatch = nullptr;
    // Over the panel's picture.
    QLabel *mediaNotice = nullptr;
    MediaNotice mediaNoticeShown = MediaNotice::None;
    // Where the call's media go and come from, as the engine reported them.
    QString mediaAddresses;
};
