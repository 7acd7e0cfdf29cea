#pragma once

#include <QObject>
#include <QString>

#include <memory>

class QAction;
class QMenu;
class QSystemTrayIcon;
class VisitHistoryWindow;
class VisitRecorder;

// The tray's part in the visits: the "Visites" entry, which counts the missed
// visits since the last look and opens the history window, the "Ne pas déranger"
// switch, and the count in the tool tip.
class TrayVisits : public QObject
{
    Q_OBJECT

public:
    TrayVisits(VisitRecorder *visitRecorder, QSystemTrayIcon *icon, QObject *parent = nullptr);
    ~TrayVisits() override;

    // Adds the two entries to the tray menu.
    void addEntries(QMenu *menu);
    // Sets the tray's tool tip: this text, and the count of missed visits when there are any.
    void setToolTip(const QString &text);

    QAction *visitsEntry() const { return visits; }
    QAction *doNotDisturbEntry() const { return doNotDisturb; }
    VisitHistoryWindow *window() const { return historyWindow.get(); }

public slots:
    // Counts the missed visits again and shows the count.
    void updateCount();
    void showHistory();

private:
    void storeDoNotDisturb(bool on);

    VisitRecorder *recorder;
    QSystemTrayIcon *trayIcon;
    QAction *visits = nullptr;
    QAction *doNotDisturb = nullptr;
    std::unique_ptr<VisitHistoryWindow> historyWindow;
    QString toolTipText;
    int missed = 0;
};
