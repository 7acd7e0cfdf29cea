#include "controller/UserSettings.h"

#include "controller/CallNotification.h"
#include "controller/ControllerNotices.h"
#include "controller/IncomingCalls.h"
#include "controller/LinkSupervisor.h"
#include "controller/Ringtone.h"
#include "controller/TrayMenu.h"
#include "controller/TrayVisits.h"
#include "controller/VisitRecorder.h"
#include "controller/d_trayinfo.h"
#include "controller/usersettings_code.h"
#include "core/ActivityLog.h"
#include "core/Deployment.h"
#include "core/LanguageList.h"
#include "core/LogCategories.h"
#include "core/QuietHours.h"
#include "core/SessionStart.h"
#include "core/SettingsKeys.h"
#include "core/SettingsReaders.h"
#include "core/SettingsSaveWatch.h"
#include "core/StoredValueCipher.h"
#include "server/MessageDispatch.h"
#include "server/Messages.h"
#include "ui_UserSettings.h"
#include "windows/Configuration.h"
#include "windows/MultimediaTest.h"
#include "windows/ScreenFit.h"
#include "windows/dialog_error.h"
#include "windows/error_connexion.h"
#include "windows/userInfo.h"

#include <QCloseEvent>
#include <QCoreApplication>
#include <QDateTime>
#include <QGuiApplication>
#include <QLineEdit>
#include <QMenu>
#include <QNetworkConfigurationManager>
#include <QNetworkProxyFactory>
#include <QScreen>
#include <QSystemTrayIcon>

namespace {

// Grey that stays at 7:1 on a white field.
constexpr QRgb PlaceholderColour = 0x595959;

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

    // Deprecated in Qt 5.15 but the only online/offline notification Qt 5 has.
    QT_WARNING_PUSH
    QT_WARNING_DISABLE_DEPRECATED
    networkManager = new QNetworkConfigurationManager(this);
    connect(networkManager, &QNetworkConfigurationManager::onlineStateChanged, this, &UserSettings::onlineStateChanged);
    QT_WARNING_POP

    informationWindow = std::make_unique<userInfo>();
    connect(informationWindow.get(), &userInfo::reconfigure, this, &UserSettings::reconfigure);
    configuration = std::make_unique<Configuration>();
    multimediaTest = std::make_unique<MultimediaTest>();

    QNetworkProxyFactory::setUseSystemConfiguration(true);
    supervisor = new LinkSupervisor(this);
    connect(supervisor, &LinkSupervisor::newLink, this, [this] { onLink = LinkRegistration(); });
    connect(supervisor, &LinkSupervisor::connected, this, &UserSettings::linkConnected);
    connect(supervisor, &LinkSupervisor::lost, this, &UserSettings::linkLost);
    connect(supervisor, &LinkSupervisor::textReceived, this, &UserSettings::onWSTextMessageReceived);
    connect(supervisor, &LinkSupervisor::reachabilityChanged, this, &UserSettings::showLinkState);
    connect(supervisor, &LinkSupervisor::minuteTick, this, &UserSettings::everyMinute);

    notices = std::make_unique<ControllerNotices>(multimediaTest.get());
    connect(&SettingsSaveWatch::instance(), &SettingsSaveWatch::saveFailed, this, &UserSettings::showSettingsUnsaved);
    systemLocaleName = QLocale().bcp47Name();
    centreOnPrimaryScreen();
    visitRecorder = new VisitRecorder(VisitHistory::defaultFolder(), this);
    connect(visitRecorder, &VisitRecorder::problem, this, &writeActivityLog);
    connect(visitRecorder, &VisitRecorder::unsafeFolder, this, [this](const QString &text) { notices->warn(text); });
    visitRecorder->applyRetention(QDateTime::currentDateTimeUtc());
    incomingCalls =
        new IncomingCalls({settings, callNotification, connectionStatus, visitRecorder, notices->window()}, this);
    connect(callNotification, &CallNotification::clicked, incomingCalls, &IncomingCalls::messageClicked);
    connect(callNotification, &CallNotification::noticeClicked, incomingCalls, &IncomingCalls::noticeClicked);
    connect(callNotification, &CallNotification::declined, incomingCalls, &IncomingCalls::tray_decline);
    connect(trayIcon, &QSystemTrayIcon::activated, incomingCalls, [this](QSystemTrayIcon::ActivationReason reason) {
        if (reason == QSystemTrayIcon::Trigger)
            incomingCalls->answerOfferedRing();
    });
    connect(configuration.get(), &Configuration::ringtoneTried, incomingCalls->ringtone(), &Ringtone::tryOut);
    connect(configuration.get(), &Configuration::ringtoneTryStopped, incomingCalls->ringtone(), &Ringtone::endTryOut);
    connect(incomingCalls->ringtone(), &Ringtone::tryingChanged, configuration.get(),
            &Configuration::showRingtoneTrying);
    createTrayMenu();
    connect(configuration.get(), &Configuration::quietHoursChanged, this, &UserSettings::showQuietState);
    showQuietState();
    loadToolkitTranslation(storedLanguage());

    etat = storedSituation();
    qCDebug(lcSettings) << "app start " << int(etat);
    ui->telephone->setText(settings.value(SettingsKey::Tel).toString());
    ui->email->setText(settings.value(SettingsKey::Mail).toString());
    showLinkState();
    const bool registered = etat == ETAT_ENREGISTRE;
    // Only the first registration switches it on; a start keeps the entry naming this program.
    applyStartWithSession(settings, false);
    if (!registered) {
        qCDebug(lcSettings) << "show";
        show();
    }
    setRegistrationFieldsEnabled(!registered);
}

UserSettings::~UserSettings()
{
    // The link would otherwise report its loss from ~QWidget, after our members are gone.
    supervisor->disconnect(this);
}

void UserSettings::createTrayMenu()
{
    trayMenu = new TrayMenu(trayIcon, visitRecorder, storedLanguage(), this);
    connect(trayMenu, &TrayMenu::languageChosen, this, &UserSettings::changeLanguage);
    connect(trayMenu, &TrayMenu::quitChosen, this, &UserSettings::quit);
    connect(trayMenu, &TrayMenu::reconfigureChosen, informationWindow.get(), &QWidget::show);
    connect(trayMenu, &TrayMenu::microphoneTestChosen, multimediaTest.get(), &QWidget::show);
    connect(trayMenu, &TrayMenu::configurationChosen, configuration.get(), &QWidget::show);
    TrayVisits *trayVisits = trayMenu->visits();
    connect(trayVisits, &TrayVisits::missedVisitsChanged, connectionStatus, &ConnectionStatus::showMissedVisits);
    connect(trayVisits, &TrayVisits::doNotDisturbChanged, this, &UserSettings::showQuietState);
    trayVisits->updateCount();
    fillLanguageList();
    // Without a system tray the window is the way back in: it offers the same menu.
    if (!QSystemTrayIcon::isSystemTrayAvailable()) {
        setContextMenuPolicy(Qt::CustomContextMenu);
        connect(this, &QWidget::customContextMenuRequested, this,
                [this](const QPoint &position) { trayMenu->menu()->popup(mapToGlobal(position)); });
    }
    trayIcon->setVisible(true);
}

void UserSettings::fillLanguageList()
{
    for (const QString &code : languageCodes(translationFolder()))
        ui->list_lang->addItem(TrayMenu::flagIcon(code, false), languageName(code), code);
    // The combo box selects its first entry by itself: no entry is the current
    // language's unless one carries exactly its code.
    showLanguageInList(storedLanguage());
}

void UserSettings::showLanguageInList(const QString &code)
{
    ui->list_lang->setCurrentIndex(
        ui->list_lang->findData(code, Qt::UserRole, Qt::MatchExactly | Qt::MatchCaseSensitive));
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
    notices->settingsUnsaved(folder, etat == ETAT_ENREGISTRE || etat == ETAT_CONNECTE);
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
    qCDebug(lcSettings) << "situation"
                        << "ETAT  " << int(etat);

    // The installation identifier is created by the first message that carries it.
    const auto registration = [&] { return RegistrationData{tel, mail, deviceId(), systemLocaleName, code}; };
    switch (etat) {
    case ETAT_ENREGISTREMENT:
        writeActivityLog(QStringLiteral("saisie des informations de mail et tel"));
        if (supervisor->hasLink()) {
            writeActivityLog(QStringLiteral("Envoi des informations"));
            sendRequest(registerMessage(registration()));
        }
        break;
    case ETAT_ATTENTE_CODE:
        showCodePage();
        break;
    case ETAT_CODE_SAISI:
        if (supervisor->hasLink())
            sendRequest(registerCodeMessage(registration()));
        break;
    case ETAT_ENREGISTRE:
        // Also moves a code found only under "CODE" into "driver".
        settings.setValue(SettingsKey::Driver, cipher.encryptToText(code));
        if (supervisor->hasLink())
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
    if (supervisor->send(message) != 0)
        onLink.answerAwaited = true;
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
    if (onLink.answerAwaited || !entriesAccepted())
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
    if (onLink.answerAwaited)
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
        trayMenu->retranslate();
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
        onLink.answerAwaited = false;
    switch (action) {
    case IncomingAction::PingAnswer:
        supervisor->pingAnswered();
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
        notices->serverRefusal(answer);
        break;
    case IncomingAction::CodeAccepted:
        storeSituation(ETAT_ENREGISTRE);
        applyStartWithSession(settings, true);
        situation();
        break;
    case IncomingAction::CodeRefused:
        storeSituation(ETAT_ATTENTE_CODE);
        settings.setValue(SettingsKey::Code, QString());
        notices->serverRefusal(answer);
        situation();
        break;
    case IncomingAction::LoginAccepted:
        loginAccepted(answer);
        break;
    case IncomingAction::LoginRefused:
        loginRefused = true;
        notices->serverRefusal(answer);
        storeSituation(ETAT_SAISIE);
        settings.setValue(SettingsKey::Code, QString());
        situation();
        break;
    case IncomingAction::CallRequest:
        incomingCalls->callRequest(answer);
        break;
    case IncomingAction::Ignore:
        break;
    }
}

void UserSettings::loginAccepted(const QJsonObject &message)
{
    etat = ETAT_CONNECTE;
    onLink.loggedIn = true;
    loginRefused = false;
    notices->updateOnOffer(message);
    showLinkState();
    hideToTray();
}

void UserSettings::callCutByFault(const QString &visitId)
{
    writeActivityLog(QStringLiteral("Redemarrage apres une panne pendant un appel"));
    if (visitId.isEmpty())
        return;
    visitRecorder->cutByFault(visitId);
    notices->callCutByFault();
}

void UserSettings::onlineStateChanged(bool online)
{
    qCDebug(lcLink) << "onlineStateChanged";
    qCDebug(lcLink) << (online ? " On Line" : " Off Line");
    incomingCalls->setTestCallsOn(online);
}

void UserSettings::quit()
{
    trayIcon->hide();
    quitAfterCalls();
}

void UserSettings::quitAfterCalls()
{
    // Nothing new while the call windows go.
    if (incomingCalls->anyCallWindowOpen()) {
        supervisor->stop();
        incomingCalls->setTestCallsOn(false);
    }
    incomingCalls->closeAllThenQuit();
}

void UserSettings::linkConnected()
{
    // The pending request first: looking for a microphone takes tens of milliseconds.
    situation();
    notices->microphoneMissing();
}

void UserSettings::linkLost()
{
    onLink = LinkRegistration();
    showLinkState();
    // The stored situation stays as it is: the next connection acts on it, so a
    // registration cut short sends its pending request again.
    if (etat == ETAT_ERREUR_CONNEXION)
        showServerUnreachable();
}

void UserSettings::everyMinute()
{
    incomingCalls->closeOverdueCallWindow(QDateTime::currentSecsSinceEpoch());
    // The quiet hours begin and end by the clock, also across a suspended night.
    showQuietState();
}

void UserSettings::showLinkState()
{
    LinkFacts facts;
    facts.loggedIn = onLink.loggedIn;
    facts.serverUnreachable = supervisor->serverUnreachable();
    facts.loginRefused = loginRefused;
    facts.registered = etat == ETAT_ENREGISTRE || etat == ETAT_CONNECTE;
    connectionStatus->setState(trayState(facts), ui->telephone->text());
    ui->connectionNotice->setVisible(facts.serverUnreachable);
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

QString UserSettings::storedLanguage() const
{
    return settings.value(SettingsKey::Lang).toString();
}

void UserSettings::on_list_lang_activated(int index)
{
    changeLanguage(ui->list_lang->itemData(index, Qt::UserRole).toString());
}

void UserSettings::changeLanguage(const QString &code)
{
    QLocale::setDefault(QLocale(code));
    settings.setValue(SettingsKey::LangWritten, code);
    // At once: each window hears of the change and shows its texts anew. Only a
    // language file that cannot be read asks for a restart, which will not mend it.
    if (!applyApplicationLanguage(code))
        notices->window()->showMessage(tr("Quitter l'application pour prendre en compte les changements."),
                                       dialog_error::Kind::Information);
    // After the notice: a language that cannot be stored will not be there after quitting, which the warning says.
    saveSettings();
    loadToolkitTranslation(code);
    trayMenu->showCurrentLanguage(code);
    showLanguageInList(code);
    qCDebug(lcSettings) << "Current Language changed to " + code;
}

void UserSettings::loadToolkitTranslation(const QString &code)
{
    QCoreApplication::removeTranslator(&toolkitTranslator);
    if (toolkitTranslator.load(QStringLiteral("qt_") + code, translationFolder()))
        QCoreApplication::installTranslator(&toolkitTranslator);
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
