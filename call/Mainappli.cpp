#include "call/Mainappli.h"

#include "call/ButtonKey.h"
#include "call/CallCodes.h"
#include "call/KeyGuard.h"
#include "call/PanelMessages.h"
#include "call/SaisieCodes.h"
#include "call/TLinphone.h"
#include "call/VideoPictureWidget.h"
#include "core/ActivityLog.h"
#include "core/VisitHistory.h"
#include "ui_Mainappli.h"
#include "windows/ScreenFit.h"

#include <QCloseEvent>
#include <QDateTime>
#include <QDebug>
#include <QTimer>

namespace {
constexpr int TalkTimeTickMs = 1000;
}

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
    connect(linphone, &QObject::destroyed, this, &Mainappli::linphone_destroyed);
    ended = false;
    if (!startedEngine)
        linphone->start();
}

Mainappli::~Mainappli()
{
    // Deleted while the engine still runs (the program quits): let it finish
    // on its own and delete itself.
    if (linphone) {
        disconnect(linphone, nullptr, this, nullptr);
        connect(linphone, &QThread::finished, linphone, &QObject::deleteLater);
        linphone->stop();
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
        linphone->setVideoSink(ui->openGLWidget->sink());
        linphone->setCallTarget(uri);
    }
    qDebug().noquote().nospace() << "Linphone call uri=" << uri << " & ip_adress=" << ip;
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

void Mainappli::startTalkTime()
{
    if (timer_talk->isActive())
        return;
    talkClock.start();
    timer_talk_timeout();
    ui->talkTime->show();
    timer_talk->start(TalkTimeTickMs);
}

void Mainappli::timer_talk_timeout()
{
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
        startTalkTime();
        if (lv != 0) {
            ui->info->setText(tr("Cliquer pour parler"));
        } else {
            ui->B_MUTE_OFF->click();
            ui->B_MUTE_OFF->hide();
        }
        break;
    case STATE_CALL_ENDED:
        ui->info->setText(tr("Fin d'appel"));
        timer_talk->stop();
        break;
    case STATE_TALKING:
        ui->info->setText(tr("Communication établie"));
        break;
    case STATE_DOOR_OPENED:
        ui->info->setText(tr("La porte est ouverte"));
        break;
    case STATE_CALL_ERROR:
        ++errorCount;
        break;
    default:
        break;
    }
    emit this->state(state);
}

void Mainappli::on_B_MUTE_OFF_clicked()
{
    writeActivityLog(QStringLiteral("MainAppli: on_B_MUTE_OFF_clicked"));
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
    if (linphone)
        QTimer::singleShot(HangupStopDelayMs, linphone, &TLinphone::stop);
    writeActivityLog(QStringLiteral("MainAppli: on_B_RACCROCHE_clicked"));
    if (!linphone)
        return;
    try {
        errorCount = 0;
        linphone->sendMessage(QLatin1String(HangupMessage));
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
        if (nbCodes != 1) {
            qDebug() << this << "on_B_OFF_clicked"
                     << "DEBUG CRASH WIDGET";
            keypad->show();
        } else if (!doorOpened) {
            // The status tells the door open once the panel has taken the message.
            doorOpened = true;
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
    keypadMessages.insert(linphone->sendMessage(openDoorMessage(dtmf)), dtmf);
}

void Mainappli::doorMessageAnswered(quint64 id, bool delivered)
{
    QString key;
    if (id == doorButtonMessage) {
        doorButtonMessage = 0;
        doorOpened = delivered;
        key = QLatin1String(Visit::DoorButton);
        if (delivered)
            ui->info->setText(tr("La porte est ouverte"));
    } else if (!keypadMessages.contains(id)) {
        return;
    } else {
        key = keypadMessages.take(id);
        if (delivered)
            clearDoorFailure();
    }
    qDebug().noquote() << (delivered ? "Door message delivered" : "Door message not delivered");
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
    if (ui->info->text() != doorFailureText())
        statusBeforeFailure = ui->info->text();
    ui->info->setText(doorFailureText());
}

void Mainappli::clearDoorFailure()
{
    if (ui->info->text() == doorFailureText())
        ui->info->setText(statusBeforeFailure);
}

void Mainappli::on_linphone_end(int typemessage)
{
    writeActivityLog(QStringLiteral("MainAppli: on_linphone_end"));
    qDebug().noquote() << "Close Linphone OK" << typemessage << "inError" << errorCount;
    if (linphone)
        linphone->deleteLater();
    ended = true;
    emit finAppel(typemessage);
    writeActivityLog(QStringLiteral("Fin appel"));
    close();
}

void Mainappli::linphone_destroyed(QObject *)
{
    qDebug() << "linphone destroyed ";
    linphone = nullptr;
    close();
}

void Mainappli::closeEvent(QCloseEvent *event)
{
    qDebug().noquote().nospace() << "mainappli"
                                 << " demande de fermeture";
    errorCount = 5;
    if (!ended && linphone) {
        linphone->stop();
        event->ignore();
        qDebug().noquote().nospace() << "mainappli"
                                     << " demande de fermeture - ignore";
        return;
    }
    event->accept();
    linphone = nullptr;
    qDebug().noquote().nospace() << "mainappli"
                                 << " demande de fermeture - accept";
    try {
        qDebug() << "demande de fermeture de la partie clavier";
        if (keypad->isVisible())
            keypad->hide();
    } catch (...) {
        qDebug() << "erreur de fermeture de la partie clavier";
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
    }
    QWidget::changeEvent(event);
}
