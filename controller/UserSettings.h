#pragma once

#include "ConnectionStatus.h"
#include "QuietHours.h"
#include "RegistrationInput.h"
#include "ReconnectDelay.h"
#include "SettingsStore.h"

#include <QElapsedTimer>
#include <QJsonObject>
#include <QString>
#include <QTranslator>
#include <QWidget>

#include <memory>

class CallNotification;
class CallWindows;
struct CallRequest;
class Configuration;
class Mainappli;
class TLinphone;
class MultimediaTest;
class QAction;
class QMenu;
class QNetworkConfigurationManager;
class QSystemTrayIcon;
class QTimer;
class Ringtone;
class TrayVisits;
class VisitRecorder;
class d_trayinfo;
class dialog_error;
class error_connexion;
class userInfo;
class usersettings_code;
class websocket;

namespace Ui {
class UserSettings;
}

// The program's controller: the registration window, and the owner of the
// server link, its supervision and the windows that live as long as the program.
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
    void call();
    // Opens a hidden call window for the periodic test call.
    void startTestCall();
    // This start follows a fault of the SIP libraries that cut the call of a visit
    // (empty: no answered visit): the visit is kept as failed and the resident told.
    void callCutByFault(const QString &visitId);
    // The connection test's guard: a call stuck for a minute is closed, a conversation only past its limit.
    void closeOverdueCallWindow(qint64 nowSecs);

public slots:
    // Quits as from the menu: every call hung up first.
    void quit();
    void onConnected();
    void onWSTextMessageReceived(QString message);
    void onWSDisconnected();
    void on_B_SUIVANT_clicked();
    void sB_CODE_NEXT(QString code);
    void sB_CODE_PREC();
    void finAppel(int code);
    void SMenu(QAction *action);
    void state(int state);
    void timer_test_call_timeout();
    void mainappli_destroyed(QObject *window);
    void onlineStateChanged(bool online);
    void tray_accept();
    void tray_decline();
    void timer_test_connexion_timeout();
    void on_list_lang_activated(int index);
    void reconfigure();
    void messageClicked();
    void noticeClicked();
    void initSocket();
    void on_telephone_returnPressed();
    void on_email_returnPressed();
    void timer_quit_timeout();
    // The next attempt after a loss, at a growing pause.
    void timer_reconnect_timeout();
    // An attempt still opening after a few seconds: the server is said unreachable.
    void timer_opening_timeout();
    void popupUnanswered();
    // The tray's account of quiet time, anew.
    void showQuietState();
    // The settings file stopped taking writes.
    void showSettingsUnsaved(const QString &folder);

protected:
    void closeEvent(QCloseEvent *event) override;
    void changeEvent(QEvent *event) override;

private:
    enum class PingState { None, Sent, Answered };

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
    void showServerRefusal(const QJsonObject &message);
    void loginAccepted(const QJsonObject &message);
    void checkVersion(const QJsonObject &message);
    void callRequest(const QJsonObject &message);
    void refuseCallRequest(const CallRequest &call);
    void ringQuietly(QuietReason reason);
    // A timer of the time during which requests join the visit of the first.
    QTimer *joinTimer(const QString &name);
    void offerCall();
    // Opens the call window of the last request, answered by the resident or by itself.
    void answerCall(bool byResident);
    Mainappli *openCallWindow(TLinphone *startedEngine = nullptr);
    void showCallNotice(int state);
    void showCallFailure();
    void showEngineUnavailable();
    void releaseLink();
    void scheduleReconnect();
    // The tray's and the page's account of the link, from the situation and the link.
    void showLinkState();
    // Sends a request of the registration road, whose answer is then awaited.
    void sendRequest(const QJsonObject &message);
    // Quits once every call window has hung up and gone, or when the wait runs out.
    void quitAfterCalls();
    void centreOnPrimaryScreen();

    // Tray menu and languages.
    void createLanguageMenu();
    static QString menuEntryText(int entry);
    // The menu's texts in the language now installed.
    void retranslateMenu();
    void addLanguageEntries(QMenu *submenu);
    QString storedLanguage() const;
    void changeLanguage(const QString &code);
    void loadToolkitTranslation(const QString &code);
    void reloadTranslator(QTranslator *translator, const QString &fileName);
    void hideToTray();
    void warnIfNoMicrophone();

    std::unique_ptr<Ui::UserSettings> ui;
    ETAT_SITUATION etat = ETAT_SAISIE;
    SettingsStore settings;
    websocket *link = nullptr;
    PingState pingState = PingState::None;
    // The current link has connected.
    bool linkUp = false;
    // The last attempt failed, or is still opening after a few seconds.
    bool serverUnreachable = false;
    // Logged in on the current link.
    bool loggedIn = false;
    // The last login was refused, and no new registration was confirmed since.
    bool loginRefused = false;
    // A register, registercode or login went out on the current link, unanswered so
    // far: a second one would have its answer taken for the first one's.
    bool answerAwaited = false;
    ReconnectDelay reconnectDelay;
    // The steady clock of the reconnection pauses.
    QElapsedTimer linkClock;
    QTimer *timer_reconnect = nullptr;
    QTimer *timer_opening = nullptr;
    // Requests that come while these run join the silent ring, or the refused request, before them.
    QTimer *timer_quiet_ring = nullptr;
    QTimer *timer_refused_ring = nullptr;
    ConnectionStatus *connectionStatus = nullptr;
    bool updateNoticeShown = false;
    // Owned by the controller; the windows are top-level, so held without a parent.
    QSystemTrayIcon *trayIcon = nullptr;
    QTimer *timer_test_call = nullptr;
    QNetworkConfigurationManager *networkManager = nullptr;
    std::unique_ptr<userInfo> informationWindow;
    std::unique_ptr<Configuration> configuration;
    std::unique_ptr<MultimediaTest> multimediaTest;
    std::unique_ptr<dialog_error> warning;
    QMenu *trayMenu = nullptr;
    QMenu *languagesMenu = nullptr;
    // Qt's own texts, in the stored language from the start and then at each language change.
    QTranslator toolkitTranslator;
    bool microphoneWarningShown = false;
    // Pages of the stack, owned by it.
    usersettings_code *codePage = nullptr;
    error_connexion *unreachablePage = nullptr;
    QString systemLocaleName;
    QTimer *timer_test_connexion = nullptr;
    std::unique_ptr<d_trayinfo> trayInfo;
    Ringtone *player = nullptr;
    CallNotification *callNotification = nullptr;
    CallWindows *callWindows = nullptr;
    // The visits of the call requests and their part in the tray.
    VisitRecorder *visitRecorder = nullptr;
    TrayVisits *trayVisits = nullptr;
    // The call window that answers the latest visit (never the test call's), until it goes.
    QObject *visitWindow = nullptr;

    // The last call request.
    QString uriToCall;
    // Not 0 unless the last request carried "lv" 0: otherwise the call window waits for a click to talk.
    qint16 LV = 1;
    int nbcodes = 0;
    QString codes;
    QString ip_adress;
};
