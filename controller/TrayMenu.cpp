/*
 * Builds the tray icon's context menu and turns the choices that need action into signals, which
 * UserSettings connects to its slots and windows. A choice is recognised by the type of its
 * action's data: a number for a fixed entry, text for a language, nothing for the entries that
 * TrayVisits adds and handles itself. Clicks in the language submenu reach SMenu too, since QMenu
 * passes them up to the parent menu.
 */
#include "controller/TrayMenu.h"

#include "controller/TrayVisits.h"
#include "core/LanguageList.h"

#include <QAction>
#include <QCoreApplication>
#include <QFile>
#include <QMenu>
#include <QSystemTrayIcon>
#include <QWidget>

TrayMenu::TrayMenu(QSystemTrayIcon *icon, VisitRecorder *visits, const QString &currentLanguage, QWidget *owner)
    : QObject(owner)
    , trayMenu(new QMenu(owner))
    , trayVisits(new TrayVisits(visits, this))
{
    addEntry(Version);
    languagesMenu = trayMenu->addMenu(QCoreApplication::translate("UserSettings", "Langues"));
    addLanguageEntries(currentLanguage);
    addEntry(Reconfigure);
    addEntry(MicrophoneTest);
    addEntry(Configuration);
    trayVisits->addEntries(trayMenu);
    addEntry(Quit);
    connect(trayMenu, &QMenu::triggered, this, &TrayMenu::SMenu);
    icon->setContextMenu(trayMenu);
}

QIcon TrayMenu::flagIcon(const QString &code, bool current)
{
    // For "fr" the path is :/img/img/fr_check.png when current and :/img/img/fr.png otherwise.
    const QString path = QStringLiteral(":/img/img/") + code + (current ? QLatin1String("_check") : QLatin1String(""))
                         + QLatin1String(".png");
    return QFile::exists(path) ? QIcon(path) : QIcon();
}

void TrayMenu::addEntry(Entry entry)
{
    auto *action = new QAction(entryText(entry), trayMenu);
    // Stored as an int so that the variant's type is QVariant::Int, which retranslate looks for
    // and which keeps SMenu from taking the entry for a language.
    action->setData(int(entry));
    trayMenu->addAction(action);
}

void TrayMenu::addLanguageEntries(const QString &current)
{
    for (const QString &code : languageCodes(translationFolder())) {
        auto *action = new QAction(languageName(code), languagesMenu);
        action->setCheckable(true);
        action->setData(code);
        languagesMenu->addAction(action);
    }
    showCurrentLanguage(current);
}

void TrayMenu::showCurrentLanguage(const QString &code)
{
    for (QAction *action : languagesMenu->actions()) {
        const bool isCurrent = action->data().toString() == code;
        // A click has already toggled the checkable action, so choosing the current language again
        // would leave it unmarked; setting every action from the comparison restores the mark.
        action->setChecked(isCurrent);
        action->setIcon(flagIcon(action->data().toString(), isCurrent));
    }
}

QString TrayMenu::entryText(int entry)
{
    switch (entry) {
    case Version:
        return QCoreApplication::translate("UserSettings", "Version : ") + QCoreApplication::applicationVersion();
    case Reconfigure:
        return QCoreApplication::translate("UserSettings", "Reconfigurer l'application");
    case MicrophoneTest:
        return QCoreApplication::translate("UserSettings", "Tester le microphone");
    case Configuration:
        return QCoreApplication::translate("UserSettings", "Configuration");
    case Quit:
        return QCoreApplication::translate("UserSettings", "Quitter");
    default:
        return QString();
    }
}

void TrayMenu::retranslate()
{
    languagesMenu->setTitle(QCoreApplication::translate("UserSettings", "Langues"));
    for (QAction *action : trayMenu->actions()) {
        // The language submenu and the visits entries carry no number, so they yield an empty text
        // and are skipped; both are renamed separately.
        const QString text = action->data().type() == QVariant::Int ? entryText(action->data().toInt()) : QString();
        if (!text.isEmpty())
            action->setText(text);
    }
    trayVisits->retranslate();
}

void TrayMenu::SMenu(QAction *action)
{
    // Language entries carry their code as text: one that reads as a number is still a language.
    if (action->data().type() == QVariant::String) {
        emit languageChosen(action->data().toString());
        return;
    }
    switch (action->data().toInt()) {
    case Quit:
        emit quitChosen();
        break;
    case Reconfigure:
        emit reconfigureChosen();
        break;
    case MicrophoneTest:
        emit microphoneTestChosen();
        break;
    case Configuration:
        emit configurationChosen();
        break;
    // The version entry ends here, and so do the visits entries, whose missing data reads as 0, a
    // value no Entry has.
    default:
        break;
    }
}
