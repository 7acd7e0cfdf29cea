/*
 * Drives the window of one call: the engine's signals change the status line, the talk time and
 * the media notice, while clicks become messages to the panel. The constructor wires the engine
 * and starts it if none was given, then startCall hands it the picture's sink and the address.
 * Closing takes two passes: while the call runs, a close only stops the engine and is refused; the
 * engine's end signal then sets the ended flag and closes again. The engine pointer is cleared
 * once the engine is destroyed or the close is accepted, so the slots test it before use.
 */
#include "call/Mainappli.h"

#include "call/ButtonKey.h"
#include "call/CallCodes.h"
#include "call/KeyGuard.h"
#include "call/MediaWatch.h"
#include "call/PanelMessages.h"
#include "call/SaisieCodes.h"
#include "call/TLinphone.h"
#include "call/VideoPictureWidget.h"
#include "core/ActivityLog.h"
#include "core/LogCategories.h"
#include "core/VisitHistory.h"
#include "ui_Mainappli.h"
#include "windows/ScreenFit.h"

#include <QCloseEvent>
#include <QDateTime>
#include <QDebug>
#include <QLabel>
#include <QTimer>
#include <QVBoxLayout>

namespace {
constexpr int TalkTimeTickMs = 1000;
constexpr int NoticeMarginPx = 8;
constexpr int NoticeInsetPx = 24;
} // namespace

Mainappli::Mainappli(QWidget *parent)
    : Mainappli(nullptr, parent)
{
}

Mainappli::Mainappli(TLinphone *startedEngine, QWidget *parent)
    : QWidget(parent)
    , ui(std::make_unique<Ui::Mainappli>())
{
    ui->setupUi(this);
    setAttribute(Qt::WA_DeleteOnClose);
    ScreenFit::applyOnEveryShow(this);
    nameControls();
    keyGuard = new KeyGuard(this);
    // The keyboard starts on talk, never on the door: Space would open it.
    setTabOrder(ui->B_MUTE_OFF, ui->B_RACCROCHE);
    setTabOrder(ui->B_RACCROCHE, ui->B_OFF);
    ui->B_MUTE_OFF->setFocus();
    ui->talkTime->hide();
    timer_talk = new QTimer(this);
    timer_talk->setObjectName(QStringLiteral("timer_talk"));
    connect(timer_talk, &QTimer::timeout, this, &Mainappli::timer_talk_timeout);

    // Modal to this call's window alone: a ring's popup still takes its click.
    keypad = std::make_unique<SaisieCodes>(this);
    connect(keypad.get(), &SaisieCodes::dtmf, this, &Mainappli::DTMF);
    createdSecs = QDateTime::currentSecsSinceEpoch();

    // A started engine has its core ready: the call is placed as soon as startCall gives the address.
    linphone = startedEngine ? startedEngine : new TLinphone();
    connect(linphone, &TLinphone::end, this, &Mainappli::on_linphone_end);
    connect(linphone, &TLinphone::state, this, &Mainappli::linphone_state);
    connect(linphone, &TLinphone::messageAnswered, this, &Mainappli::doorMessageAnswered);
    connect(linphone, &TLinphone::stillTaken, this, &Mainappli::stillTaken);
    // Clears the pointer when the engine goes, whoever deleted it, so that later clicks find null
    // and not a dead object.
    connect(linphone, &QObject::destroyed, this, &Mainappli::linphone_destroyed);
    // Connects to the engine's signals, so it has to come after the pointer is set.
    watchMedia();
    // From here on, closeEvent refuses to close until the engine has reported its end.
    ended = false;
    if (!startedEngine)
        linphone->start();
}

Mainappli::~Mainappli()
{
    // Deleted while the engine still runs (the program quits): let it finish
    // on its own and delete itself.
    if (linphone) {
        // Comes first, so that the engine's end or destruction no longer calls into a window being
        // destroyed.
        disconnect(linphone, nullptr, this, nullptr);
        connect(linphone, &QThread::finished, linphone, &QObject::deleteLater);
        linphone->stop();
        // An engine that had finished before the connection above was made will not emit finished
        // again, so its deletion is asked for here. If both paths ask, Qt still deletes it once.
        if (linphone->isFinished())
            linphone->deleteLater();
    }
}

void Mainappli::setLv(qint16 value)
{
    lv = value;
}

void Mainappli::armKeys()
{
    keyGuard->arm();
}

void Mainappli::setStillPath(const QString &path)
{
    if (linphone)
        linphone->setStillPath(path);
}

void Mainappli::startCall(const QString &callUri, int codeCount, const QString &doorCodes, const QString &ip)
{
    ended = false;
    nbCodes = codeCount;
    codes = doorCodes;
    uri = callUri;
    if (linphone) {
        // The sink goes before the address: a ready engine places the call on receiving the
        // address, and the picture needs somewhere to go by then.
        linphone->setVideoSink(ui->openGLWidget->sink());
        linphone->setCallTarget(uri);
    }
    qCDebug(lcCall).noquote().nospace() << "Linphone call uri=" << uri << " & ip_adress=" << ip;
    ui->info->setText(tr("Initialisation de l'appel"));
}

void Mainappli::nameControls()
{
    setWindowTitle(tr("Domivox - Appel de l'interphone"));
    // Named once: a label without a name is announced at every change of its text,
    // which the talk time makes each second. The status beside it is announced.
    ui->talkTime->setAccessibleName(tr("Durée de la communication"));
    // The keys are texts to translate, so that each language may take its own letters.
    bindButtonKey(ui->B_MUTE_OFF, tr("P", "key of the talk button"), tr("Parler au visiteur"));
    bindButtonKey(ui->B_OFF, tr("O", "key of the door button"), tr("Ouvrir la porte"));
    bindButtonKey(ui->B_RACCROCHE, tr("Esc", "key of the hang-up button"), tr("Raccrocher"));
}

void Mainappli::watchMedia()
{
    mediaWatch = new MediaWatch(this);
    mediaWatch->setObjectName(QStringLiteral("mediaWatch"));
    // The watch has two sources: frames actually shown by the picture widget, and the engine's
    // report of packets received.
    connect(ui->openGLWidget, &VideoPictureWidget::frameShown, mediaWatch, &MediaWatch::frameArrived);
    connect(linphone, &TLinphone::mediaReceived, mediaWatch, &MediaWatch::packetsReceived);
    // Only kept here: nothingArrived() puts the addresses in the activity log if the media never
    // come.
    connect(linphone, &TLinphone::mediaAddresses, this, [this](const QString &text) { mediaAddresses = text; });
    connect(mediaWatch, &MediaWatch::nothingArrived, this, &Mainappli::nothingArrived);
    connect(mediaWatch, &MediaWatch::mediaArrived, this, [this] {
        writeActivityLog(QStringLiteral("Image ou son de l'interphone arrive apres coup"));
        showMediaNotice(MediaNotice::None);
    });
    connect(mediaWatch, &MediaWatch::pictureStopped, this, [this] {
        writeActivityLog(QStringLiteral("Image interrompue"));
        if (linphone)
            linphone->setPictureLive(false);
        showMediaNotice(MediaNotice::PictureStopped);
    });
    connect(mediaWatch, &MediaWatch::pictureResumed, this, [this] {
        writeActivityLog(QStringLiteral("Image revenue"));
        if (linphone)
            linphone->setPictureLive(true);
        showMediaNotice(MediaNotice::None);
    });

    mediaNotice = new QLabel(ui->openGLWidget);
    mediaNotice->setObjectName(QStringLiteral("mediaNotice"));
    mediaNotice->setWordWrap(true);
    mediaNotice->setAlignment(Qt::AlignCenter);
    // Opaque: the picture's own "awaited" text is under it.
    mediaNotice->setStyleSheet(QStringLiteral("background-color: black; color: white;"));
    mediaNotice->setMargin(NoticeMarginPx);
    mediaNotice->hide();
    // Across the picture's middle: aligned narrower, a wrapped label is given too little height.
    auto *overPicture = new QVBoxLayout(ui->openGLWidget);
    overPicture->setContentsMargins(NoticeInsetPx, 0, NoticeInsetPx, 0);
    overPicture->addStretch();
    overPicture->addWidget(mediaNotice);
    overPicture->addStretch();
}

void Mainappli::nothingArrived()
{
    const QString addresses = mediaAddresses.isEmpty() ? QStringLiteral("adresses inconnues") : mediaAddresses;
    writeActivityLog(QStringLiteral("Ni image ni son de l'interphone %1 s apres l'etablissement de l'appel (%2)")
                         .arg(MediaWatch::NoMediaMs / 1000)
                         .arg(addresses));
    showMediaNotice(MediaNotice::NothingArrived);
    emit noMedia();
}

void Mainappli::showMediaNotice(MediaNotice notice)
{
    // Remembered so that changeEvent can build the text again in a new language.
    mediaNoticeShown = notice;
    QString text;
    if (notice == MediaNotice::NothingArrived)
        text = tr("Le visiteur ne peut être ni vu ni entendu : le réseau entre l'interphone et ce PC ne laisse passer "
                  "ni l'image ni le son. La porte peut encore être ouverte.");
    else if (notice == MediaNotice::PictureStopped)
        text = tr("Image interrompue");
    mediaNotice->setText(text);
    // Its name is what it says: a screen reader announces the change.
    mediaNotice->setAccessibleName(text);
    mediaNotice->setVisible(notice != MediaNotice::None);
}

void Mainappli::startTalkTime()
{
    // The library can report running streams again during a call, for instance after its media are
    // renegotiated. The talk time must then go on, not restart from zero.
    if (timer_talk->isActive())
        return;
    talkClock.start();
    // Called by hand for the first display: the timer's own first tick comes only a second later.
    timer_talk_timeout();
    ui->talkTime->show();
    timer_talk->start(TalkTimeTickMs);
}

void Mainappli::timer_talk_timeout()
{
    // Read from the clock and not counted in ticks, so late ticks do not add up to an error: 61500
    // ms elapsed gives 61 seconds, however many ticks came before.
    ui->talkTime->setText(talkTimeText(static_cast<int>(talkClock.elapsed() / 1000)));
}

void Mainappli::announceEnd(int limitMinutes)
{
    ui->info->setText(tr("Cet appel va être coupé : un appel dure au plus %1 minutes.").arg(limitMinutes));
}

qint64 Mainappli::creationTime() const
{
    return createdSecs;
}

void Mainappli::linphone_state(int state)
{
    switch (state) {
    case STATE_RINGING:
        ui->info->setText(tr("Appel en cours"));
        break;
    case STATE_STREAMS_RUNNING:
        mediaWatch->established();
        startTalkTime();
        // A non-zero value leaves the microphone for the resident to open; with 0 it is opened for
        // them as soon as the streams run.
        if (lv != 0) {
            ui->info->setText(tr("Cliquer pour parler"));
        } else {
            // A click made by the program emits the button's signal directly, without a mouse or
            // key event, so the key guard does not hold it back. The slot then sends the message
            // and sets the status, and the button has no further use.
            ui->B_MUTE_OFF->click();
            ui->B_MUTE_OFF->hide();
        }
        break;
    case STATE_CALL_ENDED:
        ui->info->setText(tr("Fin d'appel"));
        timer_talk->stop();
        mediaWatch->ended();
        break;
    case STATE_TALKING:
        ui->info->setText(tr("Communication établie"));
        break;
    case STATE_DOOR_OPENED:
        ui->info->setText(tr("La porte est ouverte"));
        break;
    case STATE_CALL_ERROR:
        // Only counted, with the status line left as it is: the window closes later, on the
        // engine's end signal.
        ++errorCount;
        break;
    default:
        break;
    }
    // The parameter hides the signal of the same name, hence "this->". It is emitted last, once
    // the window shows the new state.
    emit this->state(state);
}

void Mainappli::on_B_MUTE_OFF_clicked()
{
    writeActivityLog(QStringLiteral("MainAppli: on_B_MUTE_OFF_clicked"));
    // The talk message goes out once per call: a second click, or the automatic click when the
    // streams are reported again, stops here.
    if (!linphone || micOpened)
        return;
    try {
        micOpened = true;
        linphone->sendMessage(QLatin1String(MuteOffMessage));
        ui->info->setText(tr("Communication établie"));
        emit state(STATE_TALKING);
    } catch (...) {
    }
}

void Mainappli::on_B_RACCROCHE_clicked()
{
    // Set up before the message is sent, so that the call ends even if sending throws. The engine
    // is the timer's context: if it is destroyed within the delay, stop() is not called.
    if (linphone)
        QTimer::singleShot(HangupStopDelayMs, linphone, &TLinphone::stop);
    writeActivityLog(QStringLiteral("MainAppli: on_B_RACCROCHE_clicked"));
    if (!linphone)
        return;
    try {
        errorCount = 0;
        linphone->sendMessage(QLatin1String(HangupMessage));
        // One hang-up is enough: a second click would send the message again and set up another
        // stop.
        ui->B_RACCROCHE->setEnabled(false);
    } catch (...) {
    }
}

void Mainappli::on_B_OFF_clicked()
{
    writeActivityLog(QStringLiteral("MainAppli: on_B_OFF_clicked"));
    if (!linphone)
        return;
    try {
        // With exactly one code the door message is sent at once. Any other count shows the
        // keypad, whose key comes back through DTMF().
        if (nbCodes != 1) {
            qCDebug(lcCall) << this << "on_B_OFF_clicked"
                            << "DEBUG CRASH WIDGET";
            keypad->show();
        } else if (!doorOpened) {
            // The status tells the door open once the panel has taken the message.
            doorOpened = true;
            // Puts the earlier status back before the new attempt, so that a failure still on
            // display is not taken for the answer to this message.
            clearDoorFailure();
            doorButtonMessage = linphone->sendMessage(openDoorMessage(codes), TLinphone::MessageLog::HideDoorCode);
            writeActivityLog(QStringLiteral("Ouverture porte"));
        }
    } catch (...) {
    }
}

void Mainappli::DTMF(QString dtmf)
{
    writeActivityLog(QStringLiteral("MainAppli: DTMF"));
    if (!linphone)
        return;
    writeActivityLog(QStringLiteral("NB CODE") + QString::number(nbCodes));
    if (nbCodes <= 1)
        return;
    writeActivityLog(QStringLiteral("SEND DTMF ") + dtmf);
    clearDoorFailure();
    // Stored under the message's identifier, since several keypad messages may await their answers
    // together and each answer must be matched to its own key.
    keypadMessages.insert(linphone->sendMessage(openDoorMessage(dtmf)), dtmf);
}

// Matches an answer to the message it belongs to by identifier. The door button has one message
// pending at most, held in a field; the keypad may have several, held in a hash. The door is
// reported open only from here, on delivery, and not when the message is sent.
void Mainappli::doorMessageAnswered(quint64 id, bool delivered)
{
    QString key;
    if (id == doorButtonMessage) {
        doorButtonMessage = 0;
        // A delivered message keeps the button's flag set, so later clicks send nothing; a failed
        // one clears it and the next click tries again.
        doorOpened = delivered;
        key = QLatin1String(Visit::DoorButton);
        if (delivered)
            ui->info->setText(tr("La porte est ouverte"));
    } else if (!keypadMessages.contains(id)) {
        // Answers to the talk and hang-up messages end here: their identifiers were not recorded.
        return;
    } else {
        // take() also removes the entry, so a repeated answer for the same message would be
        // ignored.
        key = keypadMessages.take(id);
        if (delivered)
            clearDoorFailure();
    }
    qCDebug(lcCall).noquote() << (delivered ? "Door message delivered" : "Door message not delivered");
    if (delivered) {
        emit state(STATE_DOOR_OPENED);
        emit doorOpenedWith(key);
    } else {
        showDoorFailure();
    }
}

QString Mainappli::doorFailureText()
{
    return tr("La porte n'a pas pu être ouverte");
}

void Mainappli::showDoorFailure()
{
    // A second failure in a row must not save the failure text as the status to return to. After
    // "Communication établie", failure, failure, clearing still brings back "Communication
    // établie".
    if (ui->info->text() != doorFailureText())
        statusBeforeFailure = ui->info->text();
    ui->info->setText(doorFailureText());
}

void Mainappli::clearDoorFailure()
{
    // If another status has replaced the failure in the meantime, it is newer than the saved one
    // and stays.
    if (ui->info->text() == doorFailureText())
        ui->info->setText(statusBeforeFailure);
}

void Mainappli::on_linphone_end(int typemessage)
{
    writeActivityLog(QStringLiteral("MainAppli: on_linphone_end"));
    qCDebug(lcCall).noquote() << "Close Linphone OK" << typemessage << "inError" << errorCount;
    if (linphone)
        linphone->deleteLater();
    // Must be set before close(), or closeEvent would refuse and ask the engine to stop again.
    ended = true;
    // Emitted before close(), which leads to this window's deletion.
    emit finAppel(typemessage);
    writeActivityLog(QStringLiteral("Fin appel"));
    close();
}

void Mainappli::linphone_destroyed(QObject *)
{
    qCDebug(lcCall) << "linphone destroyed ";
    // Cleared before close(), so that closeEvent finds no engine to wait for and accepts.
    linphone = nullptr;
    close();
}

void Mainappli::closeEvent(QCloseEvent *event)
{
    qCDebug(lcCall).noquote().nospace() << "mainappli"
                                        << " demande de fermeture";
    errorCount = 5;
    // The engine has to shut down first. Ignoring the event also keeps the window from being
    // deleted on close, so it is still there to receive the end signal, which closes it for good.
    if (!ended && linphone) {
        linphone->stop();
        event->ignore();
        qCDebug(lcCall).noquote().nospace() << "mainappli"
                                            << " demande de fermeture - ignore";
        return;
    }
    event->accept();
    // Keeps the destructor from stopping the engine again: on_linphone_end() has already arranged
    // its deletion, or it is gone.
    linphone = nullptr;
    qCDebug(lcCall).noquote().nospace() << "mainappli"
                                        << " demande de fermeture - accept";
    try {
        qCDebug(lcCall) << "demande de fermeture de la partie clavier";
        // The keypad is a window of its own and may still be open when the call ends.
        if (keypad->isVisible())
            keypad->hide();
    } catch (...) {
        qCDebug(lcCall) << "erreur de fermeture de la partie clavier";
    }
}

void Mainappli::changeEvent(QEvent *event)
{
    if (event->type() == QEvent::LanguageChange) {
        // What the call shows stays until it changes: the form would blank it.
        const QString status = ui->info->text();
        const QString talked = ui->talkTime->text();
        ui->retranslateUi(this);
        ui->info->setText(status);
        ui->talkTime->setText(talked);
        nameControls();
        // Built again from the remembered notice, so unlike the status and the talk time it
        // changes language at once.
        showMediaNotice(mediaNoticeShown);
    }
    QWidget::changeEvent(event);
}
