/*
 * Ties the visit recorder and the history window to two tray entries, a count of missed visits and
 * a stored switch. When the recorder reports a change in the missed visits, updateCount rewrites
 * the entry and passes the count on by signal. A look or a clearing in the window goes back to the
 * recorder, which reloads. Both entries stay null until addEntries is called.
 */
#include "controller/TrayVisits.h"

#include "controller/VisitRecorder.h"
#include "core/SettingsKeys.h"
#include "core/SettingsStore.h"
#include "windows/VisitHistoryWindow.h"

#include <QAction>
#include <QMenu>

TrayVisits::TrayVisits(VisitRecorder *visitRecorder, QObject *parent)
    : QObject(parent)
    , recorder(visitRecorder)
    , historyWindow(std::make_unique<VisitHistoryWindow>(visitRecorder->history().folder()))
{
    connect(recorder, &VisitRecorder::missedChanged, this, &TrayVisits::updateCount);
    connect(historyWindow.get(), &VisitHistoryWindow::seen, recorder, &VisitRecorder::reloadLastLook);
    connect(historyWindow.get(), &VisitHistoryWindow::cleared, recorder, &VisitRecorder::reload);
    connect(recorder, &VisitRecorder::visitsChanged, historyWindow.get(), [this] {
        if (historyWindow->isVisible())
            historyWindow->refresh();
    });
}

TrayVisits::~TrayVisits() = default;

void TrayVisits::addEntries(QMenu *menu)
{
    visits = menu->addAction(QString());
    visits->setObjectName(QStringLiteral("visits"));
    connect(visits, &QAction::triggered, this, &TrayVisits::showHistory);
    doNotDisturb = menu->addAction(tr("Ne pas déranger"));
    doNotDisturb->setObjectName(QStringLiteral("do_not_disturb"));
    doNotDisturb->setCheckable(true);
    // Set before the connection below, so that restoring the stored value neither writes it again
    // nor emits doNotDisturbChanged.
    doNotDisturb->setChecked(SettingsStore().value(SettingsKey::DoNotDisturb).toBool());
    connect(doNotDisturb, &QAction::toggled, this, &TrayVisits::storeDoNotDisturb);
    // Closed, not opened: the count is to be read in the menu first.
    connect(menu, &QMenu::aboutToHide, this, &TrayVisits::markSeen);
    updateCount();
}

void TrayVisits::updateCount()
{
    const MissedVisits missed = recorder->unseenMissed();
    // With 3 missed visits the untranslated text is "Visites (3 manquée(s))"; with none it is
    // "Visites".
    if (visits)
        visits->setText(missed.count > 0 ? tr("Visites (%n manquée(s))", nullptr, missed.count) : tr("Visites"));
    emit missedVisitsChanged(missed);
}

void TrayVisits::retranslate()
{
    if (doNotDisturb)
        doNotDisturb->setText(tr("Ne pas déranger"));
    updateCount();
}

void TrayVisits::markSeen()
{
    // Without this test each closing of the menu would record a new look, even with nothing
    // missed.
    if (recorder->unseenMissed().count > 0)
        recorder->markSeen(QDateTime::currentDateTimeUtc());
}

void TrayVisits::showHistory()
{
    historyWindow->show();
    historyWindow->raise();
    historyWindow->activateWindow();
}

void TrayVisits::storeDoNotDisturb(bool on)
{
    SettingsStore settings;
    settings.setValue(SettingsKey::DoNotDisturb, on);
    // A failed write is told by the store's watch; the switch holds in memory meanwhile.
    settings.sync();
    // Emitted once the value is stored, because UserSettings answers by working out the quiet
    // state from its settings.
    emit doNotDisturbChanged();
}
