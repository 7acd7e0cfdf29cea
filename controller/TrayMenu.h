#pragma once

#include <QIcon>
#include <QObject>
#include <QString>

class QAction;
class QMenu;
class QSystemTrayIcon;
class QWidget;
class TrayVisits;
class VisitRecorder;

// The tray icon's menu: the version, the languages with their flags, the windows
// it opens, the visits' entries and "Quitter". It decides nothing: each entry is a
// signal for the controller.
class TrayMenu : public QObject
{
    Q_OBJECT

public:
    // owner: the controller window, parent of the menu (a widget) and of this.
    TrayMenu(QSystemTrayIcon *icon, VisitRecorder *visits, const QString &currentLanguage, QWidget *owner);

    QMenu *menu() const { return trayMenu; }
    TrayVisits *visits() const { return trayVisits; }

    // A language's flag, with a check mark for the current one; none for a code without a flag.
    static QIcon flagIcon(const QString &code, bool current);
    // The check mark and flag of the language now chosen.
    void showCurrentLanguage(const QString &code);
    // The entries' texts in the language now installed.
    void retranslate();

public slots:
    void SMenu(QAction *action);

signals:
    void languageChosen(const QString &code);
    void quitChosen();
    void reconfigureChosen();
    void microphoneTestChosen();
    void configurationChosen();

private:
    // The data of the fixed entries; a language entry carries its code as text.
    enum Entry {
        Quit = 1,
        Reconfigure = 2,
        MicrophoneTest = 3,
        Version = 4,
        Configuration = 5
    };

    static QString entryText(int entry);
    void addEntry(Entry entry);
    void addLanguageEntries(const QString &current);

    QMenu *trayMenu = nullptr;
    QMenu *languagesMenu = nullptr;
    TrayVisits *trayVisits = nullptr;
};
