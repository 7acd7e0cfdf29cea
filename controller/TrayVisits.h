#pragma once

#include "core/VisitHistory.h"

#include <QObject>
#include <QString>

#include <memory>

class QAction;
class QMenu;
class VisitHistoryWindow;
class VisitRecorder;

// The tray menu's part in the visits: the "Visites" entry, which counts the missed
// visits not looked at yet and opens the history, and the "Ne pas déranger" switch.
// The resident has looked at the missed visits once the history window or the tray
// menu (which shows the count) has been open.
class TrayVisits : public QObject
{
    Q_OBJECT

public:
    explicit TrayVisits(VisitRecorder *visitRecorder, QObject *parent = nullptr);
    ~TrayVisits() override;

    // Adds the two entries to the tray menu; its closing counts as a look.
    void addEntries(QMenu *menu);

    QAction *visitsEntry() const { return visits; }
    QAction *doNotDisturbEntry() const { return doNotDisturb; }
    VisitHistoryWindow *window() const { return historyWindow.get(); }

signals:
    // The count the entry shows, for the tool tip.
    void missedVisitsChanged(const MissedVisits &missed);
    // The resident switched "Ne pas déranger" on or off.
    void doNotDisturbChanged();

public slots:
    // Counts the missed visits again and shows the count.
    void updateCount();
    // The entries' texts in the language now installed.
    void retranslate();
    void showHistory();
    void markSeen();

private:
    void storeDoNotDisturb(bool on);

    VisitRecorder *recorder;
    QAction *visits = nullptr;
    QAction *doNotDisturb = nullptr;
    std::unique_ptr<VisitHistoryWindow> historyWindow;
};
