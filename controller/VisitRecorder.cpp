/*
 * Follows one visit from its ring to the end of its call and hands each change to the stored
 * history. ring() makes the visit m_current; the later steps edit that copy and pass it on through
 * store(), until ended() adds the talk time and lets go of it. Without a current visit these steps
 * store nothing, and that is how a retention of 0 days keeps the history untouched.
 */
#include "VisitRecorder.h"

#include "SettingsStore.h"

#include <algorithm>

VisitRecorder::VisitRecorder(const QString &folder, QObject *parent) : QObject(parent), m_history(folder) {}

void VisitRecorder::applyRetention(const QDateTime &now)
{
    QString error;
    if (!m_history.keepDays(storedHistoryDays(SettingsStore()), now, &error))
        emit problem(error);
    emit missedChanged();
}

void VisitRecorder::ring(const QString &panel, const QDateTime &now, bool quiet)
{
    // The previous visit is dropped before the retention check, so that with the history off a
    // later answer() or ended() cannot change an older entry.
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
    QString error;
    if (m_history.add(visit, &error)) {
        m_current = visit;
        // A quiet visit is not on offer to anyone, so unseenMissed() does not hold it back.
        m_offered = !quiet;
    }
    else
        emit problem(error);
    emit missedChanged();
}

void VisitRecorder::answer(bool automatically)
{
    m_offered = false;
    if (!m_current)
        return;
    m_current->outcome = automatically ? VisitOutcome::AnsweredAutomatically : VisitOutcome::Answered;
    store();
    emit missedChanged();
}

void VisitRecorder::decline()
{
    m_offered = false;
    // Only a visit still missed can be declined: a decline after the answer leaves the outcome as
    // it is.
    if (!m_current || m_current->outcome != VisitOutcome::Missed)
        return;
    m_current->outcome = VisitOutcome::Declined;
    store();
    emit missedChanged();
}

void VisitRecorder::unanswered()
{
    m_offered = false;
    // Takes back just the decline that a timeout sends first: Missed, then Declined, then Missed
    // again.
    if (!m_current || m_current->outcome != VisitOutcome::Declined)
        return;
    m_current->outcome = VisitOutcome::Missed;
    store();
    emit missedChanged();
}

void VisitRecorder::established(const QDateTime &now)
{
    // The first report counts; a repeated one would shorten the talk time.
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
    if (!m_current || m_current->outcome == VisitOutcome::Missed || m_current->outcome == VisitOutcome::Failed)
        return;
    m_current->outcome = VisitOutcome::Failed;
    store();
}

void VisitRecorder::ended(bool failed, const QDateTime &now)
{
    // A visit still missed has no talk to record and stays the current one.
    if (!m_current || m_current->outcome == VisitOutcome::Missed)
        return;
    if (failed)
        m_current->outcome = VisitOutcome::Failed;
    // Established at 10:00:05 and ended at 10:01:10 gives 65 seconds; a call never established
    // leaves the field alone.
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
    QVector<Visit> visits = m_history.load().visits;
    // m_offered implies m_current: ring() sets both, and ended() resets the visit only once its
    // outcome has left Missed, which happens after m_offered was cleared.
    if (m_offered) {
        visits.erase(std::remove_if(visits.begin(), visits.end(), [this](const Visit &visit) { return visit.id == m_current->id; }),
                     visits.end());
    }
    return unseenMissedVisits(SettingsStore(), visits);
}

void VisitRecorder::store()
{
    // Needs a current visit, which each caller checks. After a failure m_current keeps its change,
    // so the next store() carries it too.
    QString error;
    if (!m_history.update(*m_current, &error))
        emit problem(error);
}
