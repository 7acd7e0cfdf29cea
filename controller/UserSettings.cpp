#include "UserSettings.h"

#include "ActivityLog.h"
#include "CallCodes.h"
#include "CallNotification.h"
#include "CallWindows.h"
#include "Configuration.h"
#include "Deployment.h"
#include "Endpoints.h"
#include "LanguageList.h"
#include "Mainappli.h"
#include "MessageDispatch.h"
#include "Messages.h"
#include "MicrophonePresence.h"
#include "MultimediaTest.h"
#include "QuietHours.h"
#include "Ringtone.h"
#include "ScreenFit.h"
#include "SessionStart.h"
#include "SettingsKeys.h"
#include "SettingsReaders.h"
#include "SettingsSaveWatch.h"
#include "StoredValueCipher.h"
#include "TrayVisits.h"
#include "VersionCheck.h"
#include "VisitRecorder.h"
#include "d_trayinfo.h"
#include "dialog_error.h"
#include "error_connexion.h"
#include "ui_UserSettings.h"
#include "userInfo.h"
#include "usersettings_code.h"
#include "websocket.h"

#include <QCloseEvent>
#include <QCoreApplication>
#include <QDateTime>
#include <QDebug>
#include <QDir>
#include <QFile>
#include <QGuiApplication>
#include <QLineEdit>
#include <QMenu>
#include <QNetworkConfigurationManager>
#include <QNetworkProxyFactory>
#include <QScreen>
#include <QSystemTrayIcon>
#include <QTextDocument>
#include <QTimer>
#include <QUrl>

namespace {

constexpr int ConnectionTestInterval = 60000;
constexpr int TestCallInterval = 600000;
// An attempt not connected after this is reported as a server out of reach (it goes on).
constexpr int OpeningNoticeMs = 5000;
// A call request without a usable "lv": the resident clicks to talk.
constexpr qint16 ClickToTalk = 1;
constexpr char TestCallUser[] = "tls:test_call_auth@";
constexpr char TestCallCode[] = "*";
// Grey that stays at 7:1 on a white field.
constexpr QRgb PlaceholderColour = 0x595959;

// The data of the tray menu's fixed entries; a language entry carries its code as text.
enum MenuEntry { MenuQuit = 1, MenuReconfigure = 2, MenuMicrophoneTest = 3, MenuVersion = 4, MenuConfiguration = 5 };

// A language's flag, with a check mark for the current one; none for a code without a flag.
QIcon flagIcon(const QString &code, bool current)
{
    const QString path = QStringLiteral(":/img/img/") + code + (current ? QLatin1String("_check") : QLatin1String(""))
        + QLatin1String(".png");
    return QFile::exists(path) ? QIcon(path) : QIcon();
}

// Qt's rich text takes an attribute quoted with apostrophes as it stands, entities
// included: the address goes in percent-encoded, its apostrophes too.
QString linkInApostrophes(const QString &address)
{
    return QUrl(address, QUrl::TolerantMode)
        .toString(QUrl::FullyEncoded)
        .replace(QLatin1Char('\''), QLatin1String("%27"));
}

// A stored value that the client cannot act on reads as ETAT_SAISIE (the e-mail and
// number stay). ETAT_CONNECTE lives in memory only: stored, it would leave a connected
// client waiting for nothing.
UserSettings::ETAT_SITUATION situationFrom(const QVariant &stored)
{
    bool isNumber = false;
    const int value = stored.toInt(&isNumber);
    if (!isNumber || value < UserSettings::ETAT_ERREUR_CONNEXION || value > UserSettings::ETAT_ENREGISTRE) {
        writeActivityLog(QStringLiteral("ETAT stocke inutilisable, lu comme 0 : ") + stored.toString().left(40));
        return UserSettings::ETAT_SAISIE;
    }
    return static_cast<UserSettings::ETAT_SITUATION>(value);
}

void applyStartWithSession(SettingsStore &settings, bool registered)
{
    QString error;
    if (!SessionStart::applyStored(settings, registered, QCoreApplication::applicationFilePath(), &error))
        writeActivityLog(error);
}

} // namespace

UserSettings::UserSettings(QWidget *parent)
    : QWidget(parent)
    , ui(std::make_unique<Ui::UserSettings>())
{
    ui->setupUi(this);
    // Each field is named by the label above it, for screen readers.
    ui->label_3->setBuddy(ui->list_lang);
    ui->label->setBuddy(ui->email);
    ui->label_2->setBuddy(ui->telephone);
    // Qt draws placeholders half-transparent, too faint to read (4:1 on white): darker.
    for (QLineEdit *field : {ui->email, ui->telephone}) {
        QPalette palette = field->palette();
        palette.setColor(QPalette::PlaceholderText, QColor(PlaceholderColour));
        field->setPalette(palette);
    }
    ScreenFit::applyOnEveryShow(this);
    hide();
    QCoreApplication::setApplicationName(tr("Domivox"));
    writeActivityLog(QStringLiteral("APP START "));

    trayIcon = new QSystemTrayIcon(this);
    callNotification = new CallNotification(trayIcon, this);
    connectionStatus = new ConnectionStatus(trayIcon, callNotification, this);
    connect(callNotification, &CallNotification::clicked, this, &UserSettings::messageClicked);
    connect(callNotification, &CallNotification::noticeClicked, this, &UserSettings::noticeClicked);
    connect(callNotification, &CallNotification::declined, this, &UserSettings::tray_decline);
    // The icon's own activation (a click, or the keyboard in the panel) answers a ring on offer.
    connect(trayIcon, &QSystemTrayIcon::activated, this, [this](QSystemTrayIcon::ActivationReason reason) {
        if (reason == QSystemTrayIcon::Trigger && trayInfo && trayInfo->isVisible())
            messageClicked();
    });

    timer_test_call = new QTimer(this);
    timer_test_call->setObjectName(QStringLiteral("timer_test_call"));
    connect(timer_test_call, &QTimer::timeout, this, &UserSettings::timer_test_call_timeout);
    // Deprecated in Qt 5.15 but the only online/offline notification Qt 5 has.
    QT_WARNING_PUSH
    QT_WARNING_DISABLE_DEPRECATED
    networkManager = new QNetworkConfigurationManager(this);
    connect(networkManager, &QNetworkConfigurationManager::onlineStateChanged, this,
            &UserSettings::onlineStateChanged);
    QT_WARNING_POP

    trayInfo = std::make_unique<d_trayinfo>();
    connect(trayInfo.get(), &d_trayinfo::accept, this, &UserSettings::tray_accept);
    connect(trayInfo.get(), &d_trayinfo::decline, this, &UserSettings::tray_decline);
    connect(trayInfo.get(), &d_trayinfo::unanswered, this, &UserSettings::popupUnanswered);

    informationWindow = std::make_unique<userInfo>();
    connect(informationWindow.get(), &userInfo::reconfigure, this, &UserSettings::reconfigure);
    configuration = std::make_unique<Configuration>();
    multimediaTest = std::make_unique<MultimediaTest>();

    timer_reconnect = new QTimer(this);
    timer_reconnect->setObjectName(QStringLiteral("timer_reconnect"));
    timer_reconnect->setSingleShot(true);
    connect(timer_reconnect, &QTimer::timeout, this, &UserSettings::timer_reconnect_timeout);
    timer_opening = new QTimer(this);
    timer_opening->setObjectName(QStringLiteral("timer_opening"));
    timer_opening->setSingleShot(true);
    connect(timer_opening, &QTimer::timeout, this, &UserSettings::timer_opening_timeout);

    QNetworkProxyFactory::setUseSystemConfiguration(true);
    linkClock.start();
    initSocket();

    warning = std::make_unique<dialog_error>();
    connect(&SettingsSaveWatch::instance(), &SettingsSaveWatch::saveFailed, this, &UserSettings::showSettingsUnsaved);
    systemLocaleName = QLocale().bcp47Name();
    centreOnPrimaryScreen();
    player = new Ringtone(Ringtone::installedFile(), this);
    visitRecorder = new VisitRecorder(VisitHistory::defaultFolder(), this);
    connect(visitRecorder, &VisitRecorder::problem, this, &writeActivityLog);
    visitRecorder->applyRetention(QDateTime::currentDateTimeUtc());
    trayVisits = new TrayVisits(visitRecorder, this);
    connect(trayVisits, &TrayVisits::missedVisitsChanged, connectionStatus, &ConnectionStatus::showMissedVisits);
    connect(configuration.get(), &Configuration::ringtoneTried, player, &Ringtone::tryOut);
    connect(configuration.get(), &Configuration::ringtoneTryStopped, player, &Ringtone::endTryOut);
    connect(player, &Ringtone::tryingChanged, configuration.get(), &Configuration::showRingtoneTrying);
    connect(trayInfo.get(), &d_trayinfo::unanswered, visitRecorder, &VisitRecorder::unanswered);
    timer_quiet_ring = joinTimer(QStringLiteral("timer_quiet_ring"));
    timer_refused_ring = joinTimer(QStringLiteral("timer_refused_ring"));
    createLanguageMenu();
    connect(trayVisits, &TrayVisits::doNotDisturbChanged, this, &UserSettings::showQuietState);
    connect(configuration.get(), &Configuration::quietHoursChanged, this, &UserSettings::showQuietState);
    showQuietState();
    loadToolkitTranslation(storedLanguage());

    timer_test_connexion = new QTimer(this);
    timer_test_connexion->setObjectName(QStringLiteral("timer_test_connexion"));
    connect(timer_test_connexion, &QTimer::timeout, this, &UserSettings::timer_test_connexion_timeout);
    timer_test_connexion->start(ConnectionTestInterval);

    callWindows = new CallWindows(this);
    connect(callWindows, &CallWindows::callState, this, &UserSettings::showCallNotice);
    connect(callWindows, &CallWindows::callFailed, this, &UserSettings::showCallFailure);
    connect(callWindows, &CallWindows::engineUnavailable, this, &UserSettings::showEngineUnavailable);
    connect(callWindows, &CallWindows::conversationEndsSoon, this, [](QWidget *window, int limitMinutes) {
        qobject_cast<Mainappli *>(window)->announceEnd(limitMinutes);
    });
    connect(callWindows, &CallWindows::readyToQuit, this, &QCoreApplication::quit);

    etat = storedSituation();
    qDebug() << "app start " << int(etat);
    ui->telephone->setText(settings.value(SettingsKey::Tel).toString());
    ui->email->setText(settings.value(SettingsKey::Mail).toString());
    showLinkState();
    const bool registered = etat == ETAT_ENREGISTRE;
    // Only the first registration switches it on; a start keeps the entry naming this program.
    applyStartWithSession(settings, false);
    if (!registered) {
        qDebug() << "show";
        show();
    }
    setRegistrationFieldsEnabled(!registered);
}

UserSettings::~UserSettings()
{
    // The link would otherwise report its loss from ~QWidget, after our members are gone.
    if (link)
        disconnect(link, nullptr, this, nullptr);
}

QTimer *UserSettings::joinTimer(const QString &name)
{
    auto *timer = new QTimer(this);
    timer->setObjectName(name);
    timer->setSingleShot(true);
    timer->setInterval(d_trayinfo::HideDelayMs);
    return timer;
}

void UserSettings::showQuietState()
{
    connectionStatus->showQuiet(quietState(settings, QDateTime::currentDateTime()));
}

void UserSettings::centreOnPrimaryScreen()
{
    const QRect screen = QGuiApplication::primaryScreen()->geometry();
    move(screen.left() + screen.width() / 2 - width() / 2, screen.top() + screen.height() / 2 - height() / 2);
}

UserSettings::ETAT_SITUATION UserSettings::storedSituation() const
{
    return situationFrom(settings.value(SettingsKey::Etat));
}

void UserSettings::storeSituation(ETAT_SITUATION value)
{
    settings.setValue(SettingsKey::Etat, int(value));
    saveSettings();
}

void UserSettings::saveSettings()
{
    // A failure is told by showSettingsUnsaved; the flow goes on from memory.
    settings.sync();
}

void UserSettings::showSettingsUnsaved(const QString &folder)
{
    // Said once each time saving stops working, whichever part wrote; the file keeps
    // what it held before.
    writeActivityLog(QStringLiteral("Reglages non enregistres dans ") + folder);
    QString text = tr("Vos réglages n'ont pas pu être enregistrés dans le dossier %1 : il est protégé en "
                      "écriture ou plein. Ils valent jusqu'à la fermeture du programme.")
                       .arg(folder.toHtmlEscaped());
    if (etat != ETAT_ENREGISTRE && etat != ETAT_CONNECTE)
        text += QLatin1Char(' ') + tr("Au prochain démarrage, l'inscription reprendra où elle en était avant.");
    warning->showMessage(text, dialog_error::Kind::Warning);
}

void UserSettings::situation()
{
    saveSettings();
    const QString tel = settings.value(SettingsKey::Tel).toString();
    const QString mail = settings.value(SettingsKey::Mail).toString();
    StoredValueCipher cipher(deployment().cipherKey);
    QString code = cipher.decryptToText(settings.value(SettingsKey::Driver).toString());
    if (code.isEmpty())
        code = settings.value(SettingsKey::Code).toString();
    etat = storedSituation();

    ui->telephone->setText(tel);
    ui->email->setText(mail);
    if (tel.isEmpty() || mail.isEmpty()) {
        etat = ETAT_SAISIE;
        storeSituation(ETAT_SAISIE);
    }
    if (etat != ETAT_ENREGISTRE) {
        show();
        if (etat == ETAT_SAISIE)
            showRegistrationPage();
    }
    qDebug() << "situation" << "ETAT  " << int(etat);

    // The installation identifier is created by the first message that carries it.
    const auto registration = [&] { return RegistrationData{tel, mail, deviceId(), systemLocaleName, code}; };
    switch (etat) {
    case ETAT_ENREGISTREMENT:
        writeActivityLog(QStringLiteral("saisie des informations de mail et tel"));
        if (link) {
            writeActivityLog(QStringLiteral("Envoi des informations"));
            sendRequest(registerMessage(registration()));
        }
        break;
    case ETAT_ATTENTE_CODE:
        showCodePage();
        break;
    case ETAT_CODE_SAISI:
        if (link)
            sendRequest(registerCodeMessage(registration()));
        break;
    case ETAT_ENREGISTRE:
        // Also moves a code found only under "CODE" into "driver".
        settings.setValue(SettingsKey::Driver, cipher.encryptToText(code));
        if (link)
            sendRequest(loginMessage(registration()));
        break;
    default:
        break;
    }
    showLinkState();
}

void UserSettings::sendRequest(const QJsonObject &message)
{
    // A request dropped by a link still opening is sent again at its connection.
    if (link->sendMessage(message) != 0)
        answerAwaited = true;
}

void UserSettings::showCodePage()
{
    // One code page at a time: a new, empty one replaces the last.
    if (codePage) {
        ui->stack->removeWidget(codePage);
        codePage->deleteLater();
    }
    codePage = new usersettings_code(ui->stack);
    connect(codePage, &usersettings_code::sB_CODE_NEXT, this, &UserSettings::sB_CODE_NEXT);
    connect(codePage, &usersettings_code::sB_CODE_PREC, this, &UserSettings::sB_CODE_PREC);
    ui->stack->insertWidget(1, codePage);
    ui->stack->setCurrentWidget(codePage);
}

void UserSettings::on_B_SUIVANT_clicked()
{
    confirmRegistration();
}

void UserSettings::on_telephone_returnPressed()
{
    confirmRegistration();
}

void UserSettings::on_email_returnPressed()
{
    confirmRegistration();
}

void UserSettings::confirmRegistration()
{
    if (answerAwaited || !entriesAccepted())
        return;
    loginRefused = false;
    settings.setValue(SettingsKey::Tel, ui->telephone->text());
    settings.setValue(SettingsKey::Mail, ui->email->text());
    storeSituation(ETAT_ENREGISTREMENT);
    situation();
}

QString UserSettings::inputProblemText(RegistrationInput input)
{
    switch (input) {
    case RegistrationInput::EmailMissing:
        return tr("Saisissez votre adresse e-mail.");
    case RegistrationInput::EmailMalformed:
        return tr("Cette adresse e-mail n'est pas valide : elle s'écrit comme nom@exemple.fr.");
    case RegistrationInput::NumberMissing:
        return tr("Saisissez le numéro de téléphone appelé par la platine.");
    case RegistrationInput::NumberMalformed:
        return tr("Ce numéro n'est pas valide : il s'écrit avec des chiffres, un « + » en tête s'il le faut.");
    case RegistrationInput::Valid:
        break;
    }
    return QString();
}

bool UserSettings::entriesAccepted()
{
    const RegistrationInput input = checkRegistrationInput(ui->email->text(), ui->telephone->text());
    const QString problem = inputProblemText(input);
    ui->inputProblem->setText(problem);
    ui->inputProblem->setVisible(!problem.isEmpty());
    if (problem.isEmpty())
        return true;
    const bool emailWrong = input == RegistrationInput::EmailMissing || input == RegistrationInput::EmailMalformed;
    (emailWrong ? ui->email : ui->telephone)->setFocus();
    return false;
}

void UserSettings::sB_CODE_NEXT(QString code)
{
    if (answerAwaited)
        return;
    settings.setValue(SettingsKey::Driver, StoredValueCipher(deployment().cipherKey).encryptToText(code));
    storeSituation(ETAT_CODE_SAISI);
    situation();
}

void UserSettings::sB_CODE_PREC()
{
    settings.setValue(SettingsKey::Code, QString());
    showRegistrationPage();
}

void UserSettings::showRegistrationPage()
{
    // Disabled while a registered client logs in; whoever is sent back here fills them in again.
    setRegistrationFieldsEnabled(true);
    ui->stack->setCurrentWidget(ui->page);
}

void UserSettings::setRegistrationFieldsEnabled(bool enabled)
{
    ui->email->setEnabled(enabled);
    ui->telephone->setEnabled(enabled);
    ui->B_SUIVANT->setEnabled(enabled);
}

void UserSettings::closeEvent(QCloseEvent *event)
{
    etat = storedSituation();
    if (etat == ETAT_CODE_SAISI)
        storeSituation(ETAT_ATTENTE_CODE); // the next start asks for the code again
    if (etat != ETAT_CONNECTE)
        quitAfterCalls();
    trayIcon->hide();
    QWidget::closeEvent(event);
}

void UserSettings::changeEvent(QEvent *event)
{
    if (event->type() == QEvent::LanguageChange && trayMenu) {
        ui->retranslateUi(this);
        retranslateMenu();
        showLinkState();
        showQuietState();
    }
    QWidget::changeEvent(event);
}

void UserSettings::onWSTextMessageReceived(QString message)
{
    bool isObject = false;
    const QJsonObject answer = parseJsonObject(message, &isObject);
    // Garbage is not an answer: read as an empty object it would count as an acceptance.
    if (!isObject)
        return;
    const IncomingAction action = incomingAction(etat, answer);
    if (action != IncomingAction::PingAnswer)
        answerAwaited = false;
    switch (action) {
    case IncomingAction::PingAnswer:
        pingState = PingState::Answered;
        writeActivityLog(QStringLiteral("ping serveur"));
        break;
    case IncomingAction::RegisterAccepted:
        settings.setValue(SettingsKey::Tel, ui->telephone->text());
        settings.setValue(SettingsKey::Mail, ui->email->text());
        storeSituation(ETAT_ATTENTE_CODE);
        situation();
        break;
    case IncomingAction::RegisterRefused:
        storeSituation(ETAT_SAISIE);
        showServerRefusal(answer);
        break;
    case IncomingAction::CodeAccepted:
        storeSituation(ETAT_ENREGISTRE);
        applyStartWithSession(settings, true);
        situation();
        break;
    case IncomingAction::CodeRefused:
        storeSituation(ETAT_ATTENTE_CODE);
        settings.setValue(SettingsKey::Code, QString());
        showServerRefusal(answer);
        situation();
        break;
    case IncomingAction::LoginAccepted:
        loginAccepted(answer);
        break;
    case IncomingAction::LoginRefused:
        loginRefused = true;
        showServerRefusal(answer);
        storeSituation(ETAT_SAISIE);
        settings.setValue(SettingsKey::Code, QString());
        situation();
        break;
    case IncomingAction::CallRequest:
        callRequest(answer);
        break;
    case IncomingAction::Ignore:
        break;
    }
}

void UserSettings::showServerRefusal(const QJsonObject &message)
{
    // The server's text is shown as it is written, never interpreted as markup.
    warning->showMessage(Qt::convertFromPlainText(readText(message, "mess"), Qt::WhiteSpaceNormal),
                         dialog_error::Kind::Warning);
}

void UserSettings::loginAccepted(const QJsonObject &message)
{
    etat = ETAT_CONNECTE;
    loggedIn = true;
    loginRefused = false;
    checkVersion(message);
    showLinkState();
    hideToTray();
}

void UserSettings::checkVersion(const QJsonObject &message)
{
    const bool newer = newerClientAnnounced(readObject(message, "versions"), QCoreApplication::applicationVersion());
    if (updateNoticeShown || !newer)
        return;
    // The link says where it leads: a screen reader lists the links of a window by their texts.
    warning->showMessage(tr("Une mise à jour est disponible.<br/><a href='%1'>Télécharger la nouvelle "
                            "version</a>")
                             .arg(linkInApostrophes(deployment().setupDownload)),
                         dialog_error::Kind::Information);
    updateNoticeShown = true;
}

void UserSettings::callRequest(const QJsonObject &message)
{
    const CallRequest request = readCallRequest(message);
    writeActivityLog(QStringLiteral("RECEIVE CODE ") + QString::number(request.nbcodes));
    writeActivityLog(QStringLiteral("demande d'appel recu"));
    const std::optional<QString> target = request.uriToCall();
    if (!target) {
        refuseCallRequest(request);
        return;
    }
    uriToCall = *target;
    qDebug() << "uriToCall" << uriToCall;
    // Each request stands alone: one without a usable "lv" never inherits a 0.
    LV = request.hasLv ? request.lv : ClickToTalk;
    qDebug() << "LV" << LV;
    codes = request.codes;
    nbcodes = request.nbcodes;
    ip_adress = request.ipAdress;
    // A request while one is offered joins that offer with its data: one popup, one
    // ringtone, one notification, one visit, however many the server sends; in quiet
    // time alike, for as long as the popup would have shown.
    if (trayInfo->isVisible() || timer_quiet_ring->isActive())
        return;
    // In quiet time nothing rings and nothing answers by itself: the visit waits in the history.
    const QuietReason quiet = quietState(settings, QDateTime::currentDateTime()).reason;
    visitRecorder->ring(request.loginToCall, QDateTime::currentDateTimeUtc(), quiet);
    if (quiet != QuietReason::None) {
        ringQuietly(quiet);
        return;
    }
    // Answered at once only when that ends no call of the user's: otherwise offered.
    if (settings.value(SettingsKey::ModeDisplayCall).toInt() != 0 && !callWindows->callInProgress()) {
        visitRecorder->answer(true);
        answerCall(false);
    } else {
        offerCall();
    }
}

void UserSettings::ringQuietly(QuietReason reason)
{
    timer_quiet_ring->start();
    if (reason == QuietReason::QuietHours) {
        writeActivityLog(QStringLiteral("Heures calmes: appel silencieux"));
        callNotification->quietNotice(tr("Une visite pendant les heures calmes. Cliquez pour décrocher"));
    } else {
        writeActivityLog(QStringLiteral("Ne pas deranger: appel silencieux"));
        callNotification->quietNotice(tr("Une visite pendant « Ne pas déranger ». Cliquez pour décrocher"));
    }
}

void UserSettings::refuseCallRequest(const CallRequest &request)
{
    // What the server sent, cut short: enough for support to see what was wrong.
    constexpr int LoggedLength = 200;
    const QString address = (request.loginToCall + QLatin1Char('@') + request.ipAdress).left(LoggedLength);
    writeActivityLog(QStringLiteral("Demande d'appel refusee, adresse invalide : ") + address);
    // Someone rang all the same: a failed visit, one for a run of such requests.
    if (!timer_refused_ring->isActive()) {
        timer_refused_ring->start();
        visitRecorder->refused(request.loginToCall.left(LoggedLength), QDateTime::currentDateTimeUtc());
    }
    warning->showMessage(tr("Un appel n'a pas pu être établi : l'adresse de l'interphone envoyée par le serveur "
                            "n'est pas valide."),
                         dialog_error::Kind::Warning);
}

void UserSettings::offerCall()
{
    callWindows->prepareEngine();
    player->play();
    callNotification->offerCall(tr("Un visiteur sonne. Cliquez pour décrocher"));
    trayInfo->show();
}

void UserSettings::tray_accept()
{
    player->stop();
    callNotification->withdraw();
    visitRecorder->answer(false);
    call();
}

void UserSettings::messageClicked()
{
    trayInfo->close();
    player->stop();
    // Answered: the next request is a visit of its own.
    timer_quiet_ring->stop();
    // A daemon may leave a notification up after one of its actions.
    callNotification->withdraw();
    // Before any call request (a notice of the test call) there is nobody to call.
    if (uriToCall.isEmpty())
        return;
    visitRecorder->answer(false);
    call();
}

void UserSettings::noticeClicked()
{
    // During the user's call a notice about it only brings its window back: answering
    // again would end that call and dial anew.
    if (!callWindows->callInProgress()) {
        messageClicked();
        return;
    }
    QWidget *window = callWindows->tracked();
    window->showNormal();
    window->raise();
    window->activateWindow();
    // Brought back by the resident: the call is theirs to drive by its keys.
    if (auto *call = qobject_cast<Mainappli *>(window))
        call->armKeys();
}

void UserSettings::popupUnanswered()
{
    writeActivityLog(QStringLiteral("visite manquee"));
    // The time the visitor rang, as the history and the tool tip give it.
    connectionStatus->notifyMissedVisit(visitRecorder->ringTime().toLocalTime());
}

void UserSettings::tray_decline()
{
    callWindows->dropPreparedEngine();
    visitRecorder->decline();
    player->stop();
    trayInfo->close();
    callNotification->withdraw();
}

void UserSettings::call()
{
    answerCall(true);
}

void UserSettings::answerCall(bool byResident)
{
    Mainappli *window = openCallWindow(callWindows->takePreparedEngine());
    visitWindow = window;
    writeActivityLog(QStringLiteral("Tentative affichage ihm appel video"));
    qDebug() << this << "call" << "DEBUG CRASH WIDGET";
    // Answered by itself, it shows without taking the keyboard from where the resident types.
    window->setAttribute(Qt::WA_ShowWithoutActivating, !byResident);
    window->show();
    if (byResident) {
        window->armKeys();
        window->activateWindow();
    }
    window->raise();
    window->setLv(LV);
    window->setStillPath(visitRecorder->stillPath());
    connect(window, &Mainappli::stillTaken, visitRecorder, &VisitRecorder::stillSaved);
    window->startCall(uriToCall, nbcodes, codes, ip_adress);
}

void UserSettings::startTestCall()
{
    if (callWindows->tracked())
        return;
    openCallWindow()->startCall(QLatin1String(TestCallUser) + sipDomain(), 1, QLatin1String(TestCallCode), ip_adress);
}

Mainappli *UserSettings::openCallWindow(TLinphone *startedEngine)
{
    auto *window = callWindows->open<Mainappli>(startedEngine);
    visitWindow = nullptr;
    connect(window, &Mainappli::finAppel, this, &UserSettings::finAppel);
    connect(window, &Mainappli::state, this, &UserSettings::state);
    connect(window, &Mainappli::doorOpenedWith, this, [this, window](const QString &key) {
        if (window == visitWindow)
            visitRecorder->doorOpened(key);
    });
    connect(window, &QObject::destroyed, this, &UserSettings::mainappli_destroyed);
    return window;
}

void UserSettings::state(int state)
{
    if (sender() == visitWindow) {
        if (state == STATE_STREAMS_RUNNING)
            visitRecorder->established(QDateTime::currentDateTimeUtc());
        else if (state == STATE_CALL_ERROR)
            visitRecorder->callFailed();
    }
    callWindows->stateReported(sender(), state);
}

void UserSettings::showCallNotice(int state)
{
    if (state == STATE_RINGING)
        callNotification->notice(tr("Appel en cours"));
    else if (state == STATE_CALL_ENDED)
        callNotification->notice(tr("Fin d'appel"));
}

void UserSettings::finAppel(int code)
{
    if (sender() == visitWindow)
        visitRecorder->ended(code == CALL_END_FAILED, QDateTime::currentDateTimeUtc());
    callWindows->finished(sender(), code);
}

void UserSettings::showEngineUnavailable()
{
    // Where the engine keeps its data (see SipDataFolder.h).
    warning->showMessage(tr("L'appel n'a pas pu être préparé : le dossier temporaire %1 est plein ou protégé en "
                            "écriture.")
                             .arg(QDir::toNativeSeparators(QDir::tempPath()).toHtmlEscaped()),
                         dialog_error::Kind::Warning);
}

void UserSettings::callCutByFault(const QString &visitId)
{
    writeActivityLog(QStringLiteral("Redemarrage apres une panne pendant un appel"));
    if (visitId.isEmpty())
        return;
    visitRecorder->cutByFault(visitId);
    warning->showMessage(tr("L'appel avec l'interphone a été coupé par une erreur. Domivox a redémarré et attend "
                            "le prochain visiteur."),
                         dialog_error::Kind::Warning);
}

void UserSettings::showCallFailure()
{
    qDebug() << this << "finAppel" << "DEBUG CRASH WIDGET";
    warning->showMessage(tr("Communication avec l'interphone impossible !"), dialog_error::Kind::Warning);
}

void UserSettings::mainappli_destroyed(QObject *window)
{
    if (window == visitWindow)
        visitWindow = nullptr;
    callWindows->windowDestroyed(window);
}

void UserSettings::quit()
{
    trayIcon->hide();
    quitAfterCalls();
}

void UserSettings::quitAfterCalls()
{
    // Nothing new while the call windows go.
    if (callWindows->anyOpen()) {
        releaseLink();
        timer_reconnect->stop();
        timer_test_connexion->stop();
        timer_test_call->stop();
    }
    callWindows->closeAllThenQuit();
}

void UserSettings::timer_quit_timeout()
{
    callWindows->quitWaitOver();
}

void UserSettings::timer_test_call_timeout()
{
    qDebug() << "in timer";
    if (callWindows->tracked())
        return;
    qDebug() << "in timer call ";
    startTestCall();
}

void UserSettings::initSocket()
{
    releaseLink();
    // One attempt at a time: this one stands for any that was due.
    timer_reconnect->stop();
    timer_opening->start(OpeningNoticeMs);
    link = new websocket(QUrl(webSocketUrl(), QUrl::TolerantMode), this);
    connect(link, &websocket::onWSConnected, this, &UserSettings::onConnected);
    connect(link, &websocket::onWSDisconnected, this, &UserSettings::onWSDisconnected);
    connect(link, &websocket::onWSTextMessageReceived, this, &UserSettings::onWSTextMessageReceived);
}

void UserSettings::releaseLink()
{
    // A link that is dropped or replaced is cut off from the controller at once, so
    // that a late report from it is never taken for one of the current link.
    if (link) {
        disconnect(link, nullptr, this, nullptr);
        link->deleteLater();
        link = nullptr;
    }
    pingState = PingState::None;
    linkUp = false;
    loggedIn = false;
    answerAwaited = false;
}

void UserSettings::scheduleReconnect()
{
    if (timer_reconnect->isActive())
        return;
    const int pause = reconnectDelay.next();
    // From a minute on the one-minute test makes the attempts, as it always has:
    // two timers of one period would now and then make two attempts at once.
    if (pause < ConnectionTestInterval)
        timer_reconnect->start(pause);
}

void UserSettings::timer_reconnect_timeout()
{
    initSocket();
}

void UserSettings::timer_opening_timeout()
{
    if (linkUp)
        return;
    serverUnreachable = true;
    showLinkState();
}

void UserSettings::showLinkState()
{
    using State = ConnectionStatus::State;
    State state = State::Registering;
    if (loggedIn)
        state = State::LoggedIn;
    else if (serverUnreachable)
        state = State::Unreachable;
    else if (loginRefused)
        state = State::LoginRefused;
    else if (etat == ETAT_ENREGISTRE || etat == ETAT_CONNECTE)
        state = State::Connecting;
    connectionStatus->setState(state, ui->telephone->text());
    ui->connectionNotice->setVisible(serverUnreachable);
}

void UserSettings::onConnected()
{
    qDebug() << "Web Socket Connect";
    writeActivityLog(QStringLiteral("Connecte au serveur"));
    linkUp = true;
    reconnectDelay.linkConnected(linkClock.elapsed());
    serverUnreachable = false;
    timer_opening->stop();
    // The pending request first: looking for a microphone takes tens of milliseconds.
    situation();
    warnIfNoMicrophone();
}

void UserSettings::onWSDisconnected()
{
    qDebug() << "receive in usersettings " << "socket disconnect";
    writeActivityLog(QStringLiteral("Deconnecte au serveur"));
    // A link that never connected is a failed attempt: the server is out of reach.
    if (!linkUp)
        serverUnreachable = true;
    reconnectDelay.linkLost(linkClock.elapsed());
    releaseLink();
    timer_opening->stop();
    scheduleReconnect();
    showLinkState();
    // The stored situation stays as it is: the next connection acts on it, so a
    // registration cut short sends its pending request again.
    if (etat == ETAT_ERREUR_CONNEXION)
        showServerUnreachable();
}

void UserSettings::showServerUnreachable()
{
    if (!unreachablePage) {
        unreachablePage = new error_connexion(ui->stack);
        ui->stack->insertWidget(0, unreachablePage);
    }
    ui->stack->setCurrentWidget(unreachablePage);
    ui->B_SUIVANT->hide();
}

void UserSettings::timer_test_connexion_timeout()
{
    qDebug() << "timer_test_connexion_timeout" << link;
    if (!link || !link->isValid()) {
        initSocket(); // it stands for a reconnection that was set
    } else if (pingState != PingState::Sent) {
        pingState = PingState::Sent;
        link->sendMessage(pingMessage());
    } else {
        // No answer since the last tick: the loss handling takes over.
        writeActivityLog(QStringLiteral("Pas de reponse au ping : lien ferme"));
        link->close();
    }
    qDebug() << "timer_test_connexion_timeout 2";
    closeOverdueCallWindow(QDateTime::currentSecsSinceEpoch());
    // The quiet hours begin and end by the clock, also across a suspended night.
    showQuietState();
    qDebug() << "timer_test_connexion_timeout end";
}

void UserSettings::closeOverdueCallWindow(qint64 nowSecs)
{
    callWindows->closeOverdue(nowSecs);
}

void UserSettings::onlineStateChanged(bool online)
{
    qDebug() << "onlineStateChanged";
    if (online) {
        qDebug() << " On Line";
        timer_test_call->start(TestCallInterval);
    } else {
        qDebug() << " Off Line";
        timer_test_call->stop();
    }
}

void UserSettings::createLanguageMenu()
{
    trayMenu = new QMenu(this);
    const auto addEntry = [this](MenuEntry entry) {
        QAction *action = new QAction(menuEntryText(entry), this);
        action->setData(int(entry));
        trayMenu->addAction(action);
    };
    addEntry(MenuVersion);
    languagesMenu = trayMenu->addMenu(tr("Langues"));
    addLanguageEntries(languagesMenu);
    addEntry(MenuReconfigure);
    addEntry(MenuMicrophoneTest);
    addEntry(MenuConfiguration);
    trayVisits->addEntries(trayMenu);
    addEntry(MenuQuit);
    connect(trayMenu, &QMenu::triggered, this, &UserSettings::SMenu);
    trayIcon->setContextMenu(trayMenu);
    // Without a system tray the window is the way back in: it offers the same menu.
    if (!QSystemTrayIcon::isSystemTrayAvailable()) {
        setContextMenuPolicy(Qt::CustomContextMenu);
        connect(this, &QWidget::customContextMenuRequested, this,
                [this](const QPoint &position) { trayMenu->popup(mapToGlobal(position)); });
    }
    qDebug() << this << "createLanguageMenu" << "DEBUG CRASH WIDGET";
    trayIcon->setVisible(true);
}

QString UserSettings::menuEntryText(int entry)
{
    switch (entry) {
    case MenuVersion:
        return tr("Version : ") + QCoreApplication::applicationVersion();
    case MenuReconfigure:
        return tr("Reconfigurer l'application");
    case MenuMicrophoneTest:
        return tr("Tester le microphone");
    case MenuConfiguration:
        return tr("Configuration");
    case MenuQuit:
        return tr("Quitter");
    default:
        return QString();
    }
}

void UserSettings::retranslateMenu()
{
    languagesMenu->setTitle(tr("Langues"));
    for (QAction *action : trayMenu->actions()) {
        const QString text = action->data().type() == QVariant::Int ? menuEntryText(action->data().toInt()) : QString();
        if (!text.isEmpty())
            action->setText(text);
    }
    trayVisits->retranslate();
}

QString UserSettings::storedLanguage() const
{
    return settings.value(SettingsKey::Lang).toString();
}

void UserSettings::addLanguageEntries(QMenu *submenu)
{
    const QString current = storedLanguage();
    const QStringList languages = languageCodes(translationFolder());
    for (const QString &code : languages) {
        qDebug() << " lang " + code;
        const bool isCurrent = current == code;
        QAction *action = new QAction(flagIcon(code, isCurrent), languageName(code), this);
        action->setCheckable(true);
        action->setChecked(isCurrent);
        action->setData(code);
        submenu->addAction(action);
        qDebug() << code << current;
        ui->list_lang->addItem(flagIcon(code, false), languageName(code), code);
    }
    // The combo box selects its first entry by itself: no entry is the current
    // language's unless one carries exactly its code.
    ui->list_lang->setCurrentIndex(
        ui->list_lang->findData(current, Qt::UserRole, Qt::MatchExactly | Qt::MatchCaseSensitive));
}

void UserSettings::SMenu(QAction *action)
{
    qDebug() << "click on menu";
    // Language entries carry their code as text: one that reads as a number is still a language.
    if (action->data().type() == QVariant::String) {
        changeLanguage(action->data().toString());
        return;
    }
    switch (action->data().toInt()) {
    case MenuQuit:
        quit();
        break;
    case MenuReconfigure:
        qDebug() << this << "SMenu" << "DEBUG CRASH WIDGET";
        informationWindow->show();
        break;
    case MenuMicrophoneTest:
        multimediaTest->show();
        break;
    case MenuConfiguration:
        configuration->show();
        break;
    default:
        break;
    }
}

void UserSettings::on_list_lang_activated(int index)
{
    changeLanguage(ui->list_lang->itemData(index, Qt::UserRole).toString());
}

void UserSettings::changeLanguage(const QString &code)
{
    const QLocale locale(code);
    QLocale::setDefault(locale);
    const QString name = QLocale::languageToString(locale.language());
    settings.setValue(SettingsKey::LangWritten, code);
    // At once: each window hears of the change and shows its texts anew. Only a
    // language file that cannot be read asks for a restart, which will not mend it.
    if (!applyApplicationLanguage(code))
        warning->showMessage(tr("Quitter l'application pour prendre en compte les changements."),
                             dialog_error::Kind::Information);
    // After the notice: a language that cannot be stored will not be there after quitting, which the warning says.
    saveSettings();
    loadToolkitTranslation(code);
    qDebug() << "Current Language changed to " + name + " " + "TranslationExample_" + code;
}

void UserSettings::loadToolkitTranslation(const QString &code)
{
    reloadTranslator(&toolkitTranslator, QStringLiteral("qt_") + code);
}

void UserSettings::reloadTranslator(QTranslator *translator, const QString &fileName)
{
    QCoreApplication::removeTranslator(translator);
    const QString folder = translationFolder() + QLatin1Char('/');
    qDebug() << "file " + folder + fileName;
    if (translator->load(fileName, folder)) {
        qDebug() << "load translation file";
        QCoreApplication::installTranslator(translator);
    }
}

void UserSettings::reconfigure()
{
    storeSituation(ETAT_SAISIE);
    setRegistrationFieldsEnabled(true);
    // Also brings back a window that was only minimised (no system tray).
    showNormal();
    raise();
    activateWindow();
}

void UserSettings::hideToTray()
{
    // Without a system tray a hidden window could not be brought back: it stays in the task bar.
    if (QSystemTrayIcon::isSystemTrayAvailable())
        hide();
    else
        showMinimized();
}

void UserSettings::warnIfNoMicrophone()
{
    if (microphoneWarningShown || microphonePresent())
        return;
    microphoneWarningShown = true;
    // Unasked: shown without taking the keyboard. From the menu it takes it as any window.
    multimediaTest->setAttribute(Qt::WA_ShowWithoutActivating);
    multimediaTest->show();
    multimediaTest->setAttribute(Qt::WA_ShowWithoutActivating, false);
}
