#pragma once

#include "controller/IncomingCalls.h"
#include "controller/LinkSupervisor.h"
#include "controller/RegistrationInput.h"
#include "controller/TrayMenu.h"
#include "core/SettingsStore.h"

#include <QJsonObject>
#include <QString>
#include <QTranslator>
#include <QWidget>

#include <memory>

class CallNotification;
class ConnectionStatus;
class Configuration;
class MultimediaTest;
class QAction;
class QNetworkConfigurationManager;
class QSystemTrayIcon;
class VisitRecorder;
class ControllerNotices;
class error_connexion;
class userInfo;
class usersettings_code;

namespace Ui {
class UserSettings;
}

// The program's controller: the registration window and its flow, the dispatch of
// the server's messages, and the owner of the parts that live as long as the
// program (the link's supervision, the ring road, the tray menu, the windows),
// wired together here.
class UserSettings : public QWidget
{
    Q_OBJECT

public:
    // The registration situation, stored under "ETAT" (5 only in memory).
    enum ETAT_SITUATION {
        ETAT_ERREUR_CONNEXION = -1,
        ETAT_SAISIE = 0,
        ETAT_ENREGISTREMENT = 1,
        ETAT_ATTENTE_CODE = 2,
        ETAT_CODE_SAISI = 3,
        ETAT_ENREGISTRE = 4,
        ETAT_CONNECTE = 5,
    };
    Q_ENUM(ETAT_SITUATION)

    explicit UserSettings(QWidget *parent = nullptr);
    ~UserSettings() override;

    // Reloads the stored registration and acts on the stored situation.
    void situation();
    // Opens a call window for the last call request.
    void call() { incomingCalls->call(); }
    // Opens a hidden call window for the periodic test call.
    void startTestCall() { incomingCalls->startTestCall(); }
    // This start follows a fault of the SIP libraries that cut the call of a visit
    // (empty: no answered visit): the visit is kept as failed and the resident told.
    void callCutByFault(const QString &visitId);

public slots:
    // The ring road's and the link's slots hand over to IncomingCalls and LinkSupervisor.
    // Quits as from the menu: every call hung up first.
    void quit();
    void onConnected() { supervisor->onConnected(); }
    void onWSTextMessageReceived(QString message);
    void onWSDisconnected() { supervisor->onDisconnected(); }
    void on_B_SUIVANT_clicked();
    void sB_CODE_NEXT(QString code);
    void sB_CODE_PREC();
    void finAppel(int code) { incomingCalls->finAppel(code); }
    void SMenu(QAction *action) { trayMenu->SMenu(action); }
    void state(int state) { incomingCalls->state(state); }
    void timer_test_call_timeout() { incomingCalls->timer_test_call_timeout(); }
    void mainappli_destroyed(QObject *window) { incomingCalls->mainappli_destroyed(window); }
    void onlineStateChanged(bool online);
    void tray_accept() { incomingCalls->tray_accept(); }
    void tray_decline() { incomingCalls->tray_decline(); }
    void timer_test_connexion_timeout() { supervisor->timer_test_connexion_timeout(); }
    void on_list_lang_activated(int index);
    void reconfigure();
    void messageClicked() { incomingCalls->messageClicked(); }
    // Answers the ring on offer, if one is (the menu entry's "Répondre", handed over
    // by a later start); nothing otherwise.
    void answerOfferedRing() { incomingCalls->answerOfferedRing(); }
    void initSocket() { supervisor->initSocket(); }
    void on_telephone_returnPressed();
    void on_email_returnPressed();
    // The tray's account of quiet time, anew.
    void showQuietState();
    // The settings file stopped taking writes.
    void showSettingsUnsaved(const QString &folder);

protected:
    void closeEvent(QCloseEvent *event) override;
    void changeEvent(QEvent *event) override;

private:
    ETAT_SITUATION storedSituation() const;
    void storeSituation(ETAT_SITUATION value);
    // Writes what is pending to the settings file, and tells the resident when it cannot.
    void saveSettings();
    void confirmRegistration();
    // Says on the page what is wrong with the entries, if anything.
    bool entriesAccepted();
    static QString inputProblemText(RegistrationInput input);
    void showCodePage();
    void showRegistrationPage();
    void setRegistrationFieldsEnabled(bool enabled);
    void showServerUnreachable();
    void loginAccepted(const QJsonObject &message);
    void linkConnected();
    void linkLost();
    void everyMinute();
    // The tray's and the page's account of the link, from the situation and the link.
    void showLinkState();
    // Sends a request of the registration road, whose answer is then awaited.
    void sendRequest(const QJsonObject &message);
    // Quits once every call window has hung up and gone, or when the wait runs out.
    void quitAfterCalls();
    void centreOnPrimaryScreen();
    void createTrayMenu();
    void fillLanguageList();
    void showLanguageInList(const QString &code);
    QString storedLanguage() const;
    void changeLanguage(const QString &code);
    void loadToolkitTranslation(const QString &code);
    void hideToTray();

    // What the registration knows of the current link; new for each link.
    struct LinkRegistration
    {
        bool loggedIn = false;
        // A register, registercode or login went out, unanswered so far: a second
        // one would have its answer taken for the first one's.
        bool answerAwaited = false;
    };

    std::unique_ptr<Ui::UserSettings> ui;
    ETAT_SITUATION etat = ETAT_SAISIE;
    SettingsStore settings;
    LinkSupervisor *supervisor = nullptr;
    LinkRegistration onLink;
    // The last login was refused, and no new registration was confirmed since.
    bool loginRefused = false;
    ConnectionStatus *connectionStatus = nullptr;
    // Owned by the controller; the windows are top-level, so held without a parent.
    QSystemTrayIcon *trayIcon = nullptr;
    QNetworkConfigurationManager *networkManager = nullptr;
    std::unique_ptr<userInfo> informationWindow;
    std::unique_ptr<Configuration> configuration;
    std::unique_ptr<MultimediaTest> multimediaTest;
    std::unique_ptr<ControllerNotices> notices;
    TrayMenu *trayMenu = nullptr;
    // Qt's own texts, in the stored language from the start and then at each language change.
    QTranslator toolkitTranslator;
    // Pages of the stack, owned by it.
    usersettings_code *codePage = nullptr;
    error_connexion *unreachablePage = nullptr;
    QString systemLocaleName;
    CallNotification *callNotification = nullptr;
    // The visits of the call requests, shown in the tray and kept by the ring road.
    VisitRecorder *visitRecorder = nullptr;
    IncomingCalls *incomingCalls = nullptr;
};
