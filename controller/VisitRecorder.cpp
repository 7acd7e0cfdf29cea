/*
 * Follows one call request from its ring to its end, and keeps the tally of missed visits. ring()
 * stores a visit and holds it in m_current; the later call events change that copy, and store()
 * writes it back and recounts it. m_missed mirrors the missed visits in the history, and
 * unseenMissed() filters it by the last look and by the visit still on offer. Without a current
 * visit the call events change nothing in the history.
 */
#include "controller/VisitRecorder.h"

#include "core/SettingsStore.h"

VisitRecorder::VisitRecorder(const QString &folder, QObject *parent)
    : QObject(parent)
    , m_history(folder)
{
}

void VisitRecorder::applyRetention(const QDateTime &now)
{
    QString error;
    if (!m_history.keepDays(storedHistoryDays(SettingsStore()), now, &error))
        emit problem(error);
    // Runs even when the clean-up failed, so the count matches what is really kept.
    reload();
}

void VisitRecorder::reload()
{
    m_missed.clear();
    const QVector<Visit> visits = m_history.load().visits;
    for (const Visit &visit : visits)
        count(visit);
    // This also emits missedChanged(), so reload() needs no signal of its own.
    reloadLastLook();
}

void VisitRecorder::reloadLastLook()
{
    m_lastLook = storedLastLook(SettingsStore());
    emit missedChanged();
}

void VisitRecorder::markSeen(const QDateTime &now)
{
    SettingsStore settings;
    markVisitsSeen(settings, now);
    // A failed write is told by the store's watch; the look counts in memory all the same.
    settings.sync();
    m_lastLook = now;
    emit missedChanged();
}

bool VisitRecorder::add(Visit &visit)
{
    QString error;
    if (!m_history.add(visit, &error)) {
        emit problem(error);
        return false;
    }
    count(visit);
    return true;
}

void VisitRecorder::ring(const QString &panel, const QDateTime &now, QuietReason quiet)
{
    // The former visit is let go before the retention check: with the history off, later call
    // events must not alter an older visit.
    m_current.reset();
    m_establishedAt = QDateTime();
    m_offered = false;
    m_ringTime = now;
    if (storedHistoryDays(SettingsStore()) == 0)
        return;
    Visit visit;
    visit.time = now;
    visit.panel = panel;
    visit.quiet = quiet;
    // Stored as missed from the start, so that a visit cut off by a crash stays one.
    if (!add(visit))
        return;
    m_current = visit;
    // Set before the signals, so that a listener calling unseenMissed() already leaves the ringing
    // visit out. A ring under quiet hours is not offered and counts at once.
    m_offered = quiet == QuietReason::None;
    emit visitsChanged();
    emit missedChanged();
}

void VisitRecorder::refused(const QString &panel, const QDateTime &now)
{
    if (storedHistoryDays(SettingsStore()) == 0)
        return;
    Visit visit;
    visit.time = now;
    visit.panel = panel;
    visit.outcome = VisitOutcome::Failed;
    if (add(visit))
        emit visitsChanged();
}

void VisitRecorder::answer(bool automatically)
{
    m_offered = false;
    if (m_current)
        setOutcome(automatically ? VisitOutcome::AnsweredAutomatically : VisitOutcome::Answered);
}

void VisitRecorder::decline()
{
    m_offered = false;
    // Only a visit still missed can be declined; an answered one keeps its outcome.
    if (m_current && m_current->outcome == VisitOutcome::Missed)
        setOutcome(VisitOutcome::Declined);
}

void VisitRecorder::unanswered()
{
    m_offered = false;
    // The popup's timeout emits decline() and then unanswered(), so the outcome goes from Missed
    // to Declined and back to Missed.
    if (m_current && m_current->outcome == VisitOutcome::Declined)
        setOutcome(VisitOutcome::Missed);
}

void VisitRecorder::setOutcome(VisitOutcome outcome)
{
    m_current->outcome = outcome;
    // Stored and recounted before the signals, so listeners read the new state.
    store();
    emit visitsChanged();
    emit missedChanged();
}

void VisitRecorder::established(const QDateTime &now)
{
    // Only the first call counts; a repeat does not shorten the talk time.
    if (m_current && !m_establishedAt.isValid())
        m_establishedAt = now;
}

void VisitRecorder::doorOpened(const QString &key)
{
    if (!m_current)
        return;
    m_current->doorKey = key;
    store();
}

void VisitRecorder::callFailed()
{
    // The visit stays current after this, so ended() can still add its talk time.
    if (!m_current || m_current->outcome == VisitOutcome::Missed || m_current->outcome == VisitOutcome::Failed)
        return;
    m_current->outcome = VisitOutcome::Failed;
    store();
}

void VisitRecorder::ended(bool failed, const QDateTime &now)
{
    // A visit still missed stays current here, so a later answer() can still change it.
    if (!m_current || m_current->outcome == VisitOutcome::Missed)
        return;
    if (failed)
        m_current->outcome = VisitOutcome::Failed;
    // Established at 10:00:05 and ended at 10:01:35 gives 90 seconds.
    if (m_establishedAt.isValid())
        m_current->talkSeconds = static_cast<int>(m_establishedAt.secsTo(now));
    store();
    // The library writes the still on a thread of its own, possibly after this.
    m_history.protectStill(m_current->id);
    m_current.reset();
    m_establishedAt = QDateTime();
}

QString VisitRecorder::stillPath() const
{
    const bool answered = m_current && m_current->outcome != VisitOutcome::Missed;
    return answered ? m_history.stillPath(m_current->id) : QString();
}

void VisitRecorder::stillSaved(const QString &path)
{
    VisitHistory::protectFile(path);
}

MissedVisits VisitRecorder::unseenMissed() const
{
    MissedVisits missed;
    for (auto it = m_missed.cbegin(); it != m_missed.cend(); ++it) {
        // m_offered implies a current visit: answer() and decline() clear it before the outcome
        // leaves Missed, and ended() keeps a missed visit current.
        const bool ringing = m_offered && it.key() == m_current->id;
        // A visit at the very time of the look counts as seen. With a look at 12:00, visits missed
        // at 11:50, 12:00 and 12:05 give a count of 1, last at 12:05.
        if (ringing || (m_lastLook.isValid() && it.value() <= m_lastLook))
            continue;
        ++missed.count;
        if (!missed.last.isValid() || it.value() > missed.last)
            missed.last = it.value();
    }
    return missed;
}

void VisitRecorder::count(const Visit &visit)
{
    // Keyed by id, so counting the same visit again after each update never doubles it.
    if (visit.outcome == VisitOutcome::Missed)
        m_missed.insert(visit.id, visit.time);
    else
        m_missed.remove(visit.id);
}

void VisitRecorder::store()
{
    QString error;
    // Recounted only once written: after a failed write the tally still follows the history, while
    // m_current keeps the change.
    if (m_history.update(*m_current, &error))
        count(*m_current);
    else
        emit problem(error);
}
