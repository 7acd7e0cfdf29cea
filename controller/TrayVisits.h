#pragma once

#include <QObject>
#include <QString>

#include <memory>

class QAction;
class QMenu;
class VisitHistoryWindow;
class VisitRecorder;

// The tray menu's part in the visits: the "Visites" entry, which counts the missed
// visits since the history window was last opened and opens it, and the
// "Ne pas déranger" switch. (The tool tip's missed visits are ConnectionStatus's.)
class TrayVisits : public QObject
{
    Q_OBJECT

public:
    explicit TrayVisits(VisitRecorder *visitRecorder, QObject *parent = nullptr);
    ~TrayVisits() override;

    // Adds the two entries to the tray menu.
    void addEntries(QMenu *menu);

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
    QAction *visits = nullptr;
    QAction *doNotDisturb = nullptr;
    std::unique_ptr<VisitHistoryWindow> historyWindow;
};
